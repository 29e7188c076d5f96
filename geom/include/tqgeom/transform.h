#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/serializable.h"
#include "tqutil/vnvec.h"

#include <ostream>
#include <string>

namespace vngeom {

// The affine map p -> A p + t of d-dimensional space as a homogeneous (d + 1) x (d + 1)
// matrix M, with two flags that classify the linear part A. The add operations compose an
// elementary map E after the existing one (M becomes E M) and return the transformation.
// Refusals raise "Bad_transformation_inputs" before anything changes, except where noted.
class TQGEOM_API Transform : public vnbase::Serializable {
public:
    // Relative tolerance of the singular-value and scale-factor tests: 100 machine epsilons.
    static constexpr double tol = 2.220446049250313e-14;
    static constexpr int VERSION = 0;

    // Construction, record, application: transform.cpp.
    // Dimension 0, no matrix, both flags false: a placeholder to be given content.
    Transform();
    // The identity of dimension d.
    explicit Transform(int d);
    // From a homogeneous matrix; a singular or nearly singular linear part is refused unless
    // allowSingular.
    Transform(const Array<double, 2>& M, bool allowSingular);
    // From a d x d linear part and a translation of d elements (any shape).
    Transform(const Array<double, 2>& A, const Array<double, 2>& t, bool allowSingular);
    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;
    ~Transform() override;

    // Version, d, identity flag, then (unless the identity) M row by row and both flags.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // "Incompatible_native_file_version" for another version, after reading only it.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    void reset();
    // The determinant of A (d 0 to 3).
    double getDet() const;
    int getDim() const { return dim_; }
    const Array<double, 2>& getMatrix() const { return matrix_; }
    bool isOrientationPreserving() const { return orientationPreserving_; }
    bool isConformal() const { return conformal_; }

    // Application, in place. The array forms hold one point or vector per column in d rows.
    void transformPoints(Array<double, 2>& points) const;
    void transformVectors(Array<double, 2>& vectors) const;
    // Mapped by A, negated when the map reverses orientation.
    void transformPseudoVectors(Array<double, 2>& vectors) const;
    // The first d components (d at most 3, not tested); the others are kept.
    void transformPoint(vnvec::DVec3& p) const;
    void transformVector(vnvec::DVec3& v) const;
    void transformPseudoVector(vnvec::DVec3& v) const;
    // d = 2, not tested.
    void transformVector(vnvec::DVec2& v) const;
    void transformPoints(int n, vnvec::DVec2* points) const;
    void transformPoints(int n, vnvec::DVec3* points) const;
    void transformVectors(int n, vnvec::DVec3* vectors) const;
    // Homogeneous points (x, y, w) for d = 2 and (x, y, z, w) for d = 3; w is kept.
    void transformHomCoords(int n, vnvec::DVec3* points) const;
    void transformHomCoords(int n, vnvec::DVec4* points) const;
    // Kept by an orientation-preserving map, reversed by any other.
    void transformRevolutionDirection(bool& sense) const;

    // Composition: transformcompose.cpp.
    Transform& addTranslation(const Array<double, 2>& v);
    Transform& addTranslation(const vnvec::DVec2& v);
    Transform& addTranslation(const vnvec::DVec3& v);
    Transform& addNegTranslation(const Array<double, 2>& v);
    Transform& addScale(double s);
    // Per-axis factors; the factor test runs after the product, so a refused scaling leaves
    // the scaled matrix and partly updated flags.
    Transform& addScale(const Array<double, 2>& s);
    Transform& addScale(const vnvec::DVec3& s);
    // d = 2: counter-clockwise, the axis is not used; d = 3: about an axis of 3 elements or
    // given by the spherical angles (theta, phi).
    Transform& addRotation(double angle, const Array<double, 2>& axis);
    Transform& addRotation(double angle, const vnvec::DVec3& axis);
    // Maps the z axis onto z and the x axis onto x (unit and perpendicular, not tested); the y
    // axis goes to z x x, or to its opposite with mirrorY.
    Transform& addRotation(const Array<double, 2>& x, const Array<double, 2>& z, bool mirrorY);
    Transform& addRotation(const vnvec::DVec3& x, const vnvec::DVec3& z, bool mirrorY);
    // Reflection in the hyperplane through the origin normal to n.
    Transform& addMirror(const Array<double, 2>& n);
    Transform& addMirror(const vnvec::DVec2& n);
    Transform& addMirror(const vnvec::DVec3& n);
    // Composes other after this transformation.
    Transform& leftMultiplication(const Transform& other);
    // A zero determinant is refused.
    Transform& invert();
    // A 2D transformation as the 3D one that keeps z.
    Transform& embed();
    // scale: the singular values of A; rotation (of dimension d): the right singular vectors.
    void decompose(Array<double, 1>& scale, Transform& rotation) const;

    // Output: transform.cpp.
    std::ostream& toStream(std::ostream& os) const;

private:
    // Classification: transform.cpp.
    // The flags from the matrix: orientation from the determinant, singular values for the
    // singularity test and conformality.
    void classify(bool allowSingular);
    // Composition: transformcompose.cpp.
    // M = E M.
    void compose(const Array<double, 2>& elementary);
    Array<double, 2> identityOfDim() const;
    Transform& addRotation(double angle, double x, double y, double z);
    // Checks: transform.cpp.
    void checkDim(int d) const;
    // Composition: transformcompose.cpp.
    // Translation by sign * v.
    Transform& addTranslation(const double* v, double sign);
    Transform& addMirror(const double* n);
    Transform& addScale(const double* s);

    int dim_ = 0;
    Array<double, 2> matrix_;
    bool orientationPreserving_ = false;
    bool conformal_ = false;
};

}  // namespace vngeom
