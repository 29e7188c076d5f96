#pragma once

#include "geom3.h"
#include "geomreal.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

class GeomCurve3;
class GeomSurf;
namespace vngeom {
class Transform;
}

// Real (not virtual) 3D geometry.
class TQGEOM_API Geom3Real : public Geom3, public GeomReal {
public:
    Geom3Real();
    // Geom(type, 1e-10).
    explicit Geom3Real(int type);
    Geom3Real(int type, double gtol);
    ~Geom3Real() override = 0;

    Geom& geomReal() override { return *this; }
    const Geom& geomReal() const override { return *this; }
    // Forwards to partitionEdgeFromParam.
    void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    bool isVirtualGeom() const override { return false; }
    bool isVirtual(int, int) const override { return false; }
    using Geom3::edgProjectFac;
    using Geom3::faceNormal;
    using Geom3::getVtxCoord;
    using Geom3::isSingularFac;
    // "Unsupported_operation_on_this_type_of_object" until defined for real geometry.
    void faceEval(int fac, double u, double v, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu, vnvec::DVec3* xuv, vnvec::DVec3* xvv) const override;
    void faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv, Array<double, 3>& out) const override;
    void evalCoordFac(const vngeom::Param2d& p, vnvec::DVec3& x) const override;
    void faceNormal(int fac, const vngeom::Param2d& p, vnvec::DVec3& n, bool flag) const override;
    void faceNormal(int fac, const std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& n) const override;
    void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const override;
    void evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const override;
    void faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2, Array<double, 2>& out) const override;
    double pointProjectFac(int fac, const vngeom::Param2d& guess, const vnvec::DVec3& x, vngeom::Param2d& p) const override;
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, std::vector<vngeom::Param2d>& p) const override;
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, bool startSingular, bool endSingular, const vnvec::DVec2& startPar, const vnvec::DVec2& endPar, std::vector<vnvec::DVec2>& par) const override;
    void graphProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, const std::vector<vnvec::SmallSet<int, 8>>& graph, std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& x) const override;
    void getVtxCoord(Array<double, 1>& x, int vtx) const override;
    int getEdgNumMeshResPoints(int edg) const override;
    std::shared_ptr<GeomSurf> getFacMfd(int fac) const override;
    bool isSingularFac(int fac) const override;
    bool isSingularFac(const vngeom::Param2d& p) const override;
    vngeom::SingularVertexType singularParamFac(const vngeom::Param2d& p) const override;
    std::shared_ptr<vngeom::Box> getFacBox(int fac) const override;
    void getFacParBox(Array<double, 2>& box, int fac) const override;
    std::shared_ptr<FaceShapeData> getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const override;
    std::shared_ptr<CircularEdgeData> getCircularData(int edg, double tol) const override;
    Array<double, 2> faceParallelWorkPlane(int fac, const std::string& name, bool flag) const override;
    std::vector<int> getEdgeSpannedDimension() const override;
    Array<double, 2> planarEdgeWorkPlane(int edg, bool flag) const override;
    bool getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool flag) const override;
    Array<double, 2> edgeFaceWorkPlane(int edg, int fac, double value, bool flag) const override;
    void getRealToVirtualMap(const std::vector<std::vector<int>>& real, std::vector<std::vector<int>>& virt) const override;
    void getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const override;

    virtual void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual std::shared_ptr<GeomCurve3> getEdgeCurve(int edge) const = 0;

    // Records the transformation from the parent geometry onto this object, as a new shared
    // constant copy of t.
    void setTransformFromParentGeom(const vngeom::Transform& t) const;

    // Empty until recorded.
    mutable std::shared_ptr<const vngeom::Transform> transformFromParent;
};

// A non-virtual 3D object as Geom3Real; "Internal_geometry_error" with "Geom3Real object
// expected" otherwise. The shared form shares ownership.
TQGEOM_API const Geom3Real& geom3real_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom);
