/*
 * Supplies behaviour common to three-dimensional geometry objects, built on queries such as
 * getNumFac, getEdgAdjFac and the isolated-domain tables. The largest piece, checkType, reads
 * those tables and throws at the first entity that does not fit the requested object type. Copy
 * mappings all end in getCopyMapping3d, with throwaway arguments where the caller supplies none.
 * Operations that have no meaning at this level throw, with the source line in the exception. The
 * casts at the end accept an object only when both its space dimension and its class match.
 */
#include "tqgeom/geom3.h"

#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/transform.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr const char* geom3Source = "geom3";
constexpr const char* geom3Expected = "Geom3 object expected";

[[noreturn]] void geom3RefuseUnsupported(int line)
{
    throw vnbase::Exception(geom3Source, line, "Unsupported_operation_on_this_type_of_object");
}

[[noreturn]] void geom3RefuseText(int line, const char* text)
{
    throw vnbase::Exception(geom3Source, line, "Internal_geometry_error", text);
}

[[noreturn]] void geom3RefuseIndex(int line, const std::string& name, int value)
{
    throw vnbase::Exception(geom3Source, line, "Internal_geometry_error", name, value);
}

// The first isolated entry, with its domain below 1 when outsideOnly; -1 when there is none.
int geom3FirstIsolated(const std::vector<std::pair<bool, int>>& isolation, bool outsideOnly)
{
    for (int k = 0; k < static_cast<int>(isolation.size()); ++k)
        if (isolation[k].first && (!outsideOnly || isolation[k].second < 1))
            return k;
    return -1;
}

// Looks at the domain number alone, not at the isolated flag: for {(false, 0), (true, 2)} the
// result is 1, and for entries that are all 0 or negative it is -1.
int geom3FirstInDomain(const std::vector<std::pair<bool, int>>& isolation)
{
    for (int k = 0; k < static_cast<int>(isolation.size()); ++k)
        if (isolation[k].second >= 1)
            return k;
    return -1;
}

}  // namespace

Geom3::Geom3() = default;

// Without an explicit tolerance the object gets 1e-10.
Geom3::Geom3(int type) : Geom(type, 1e-10) {}

Geom3::Geom3(int type, double tol) : Geom(type, tol) {}

Geom3::~Geom3() = default;

// A dimension outside 0 to 3 counts as having no entities and gives 0 instead of an exception.
int Geom3::getNumEnt(int dim) const
{
    switch (dim) {
    case 0:
        return getNumVtx();
    case 1:
        return getNumEdg();
    case 2:
        return getNumFac();
    case 3:
        return getNumDom();
    default:
        return 0;
    }
}

int Geom3::getNumParts() const
{
    geom3RefuseUnsupported(__LINE__);
}

bool Geom3::isSolid() const
{
    geom3RefuseUnsupported(__LINE__);
}

void Geom3::getSubMinMaxCoord(int, Array<double, 2>&, Array<double, 2>&, BoxType) const
{
    geom3RefuseUnsupported(__LINE__);
}

// The cached adjacency is dropped before the base class starts, so graphs of the earlier state
// cannot be read during or after the call.
void Geom3::canonize(vnbase::Prop& opts)
{
    resetAdjCache();
    Geom::canonize(opts);
}

// Type 0 is a point, 1 a curve, 2 a surface and 3 a solid object; -1 accepts any content, and
// other values are refused. Domain numbers of 1 and up are real domains, while 0 and below mean
// outside. The index put in the exception is zero-based.
void Geom3::checkType(int type) const
{
    if (type == -1)
        return;
    if (type < 0 || type > 3)
        geom3RefuseIndex(__LINE__, "Invalid geometry object type", type);
    std::vector<std::pair<bool, int>> vtxIsol;
    getVtxIsolDomExt(vtxIsol);
    if (type == 0) {
        if (getNumFac() >= 1)
            geom3RefuseText(__LINE__, "Point objects must not contain faces");
        if (getNumEdg() >= 1)
            geom3RefuseText(__LINE__, "Point objects must not contain edges");
        // Faces and edges are already ruled out here, so a vertex lying in a domain of 1 or more
        // is the remaining sign of a solid region.
        if (const int v = geom3FirstInDomain(vtxIsol); v >= 0)
            geom3RefuseIndex(__LINE__, "Point objects must not contain domains: Vertex", v);
        return;
    }
    std::vector<std::pair<bool, int>> edgIsol;
    if (type == 1) {
        if (getNumFac() >= 1)
            geom3RefuseText(__LINE__, "Curve objects must not contain faces");
        getEdgIsolDomExt(edgIsol);
        if (const int e = geom3FirstInDomain(edgIsol); e >= 0)
            geom3RefuseIndex(__LINE__, "Curve objects must not contain domains: Edge", e);
        // Passing false refuses an isolated vertex whatever its domain number is; in a curve
        // object each vertex has to belong to an edge.
        if (const int v = geom3FirstIsolated(vtxIsol, false); v >= 0)
            geom3RefuseIndex(__LINE__, "Curve objects must not contain isolated vertices: Vertex", v);
        return;
    }
    Array<int, 2> upDown;
    getUpDownExt(upDown);
    getEdgIsolDomExt(edgIsol);
    // The table has one column per face, with the up domain in row 0 and the down domain in row 1.
    const int faces = static_cast<int>(upDown.dim(1));
    if (type == 2) {
        for (int f = 0; f < faces; ++f)
            if (upDown(0, f) >= 1 || upDown(1, f) >= 1)
                geom3RefuseIndex(__LINE__, "Surface objects must not contain domains: Face", f);
        if (const int e = geom3FirstIsolated(edgIsol, false); e >= 0)
            geom3RefuseIndex(__LINE__, "Surface objects must not contain isolated edges: Edge", e);
        if (const int v = geom3FirstIsolated(vtxIsol, false); v >= 0)
            geom3RefuseIndex(__LINE__, "Surface objects must not contain isolated vertices: Vertex", v);
        return;
    }
    // One side in a real domain is enough: sides (1, 0) pass, as does an inner face with (1, 2),
    // while (0, 0) is refused.
    for (int f = 0; f < faces; ++f)
        if (upDown(0, f) < 1 && upDown(1, f) < 1)
            geom3RefuseIndex(__LINE__, "Solid objects must not contain isolated faces: Face", f);
    // Isolated edges and vertices are allowed inside a solid. An isolated edge with domain 2
    // passes, and one with domain 0 is refused, because outsideOnly is true.
    if (const int e = geom3FirstIsolated(edgIsol, true); e >= 0)
        geom3RefuseIndex(__LINE__, "Solid objects must not contain isolated edges: Edge", e);
    if (const int v = geom3FirstIsolated(vtxIsol, true); v >= 0)
        geom3RefuseIndex(__LINE__, "Solid objects must not contain isolated vertices: Vertex", v);
}

void Geom3::partitionEdges(const std::vector<int>&, vnbase::Prop&)
{
    geom3RefuseUnsupported(__LINE__);
}

void Geom3::getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const
{
    const int n = getNumEdg();
    // The result has exactly one set per edge, at the edge's own index. The maximum keeps a
    // negative count from turning into a huge unsigned size.
    edgFac.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int e = 0; e < n; ++e)
        getEdgAdjFac(e, edgFac[e]);
}

void Geom3::dumpToFile() const
{
    // saveTextFile takes shared pointers, which a const member cannot make from a plain this, so a
    // duplicate is written. The file name is relative and thus lands in the current working
    // directory.
    std::vector<std::shared_ptr<Geom>> geoms{duplicate()};
    Geom::saveTextFile(geoms, L"geomdebug.vna");
}

void Geom3::getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out) const
{
    // The null progress and the copy data live only for this call; a caller that needs the copy
    // data afterwards has to use the longer overload.
    std::shared_ptr<vnutil::SimpleProgress> progress;
    TnVnCopyData copyData;
    getCopyMapping3d(*this, opts, out, progress, copyData, false);
}

void Geom3::getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out, std::shared_ptr<vnutil::SimpleProgress>& progress,
                           TnVnCopyData& copyData, bool flag) const
{
    getCopyMapping3d(*this, opts, out, progress, copyData, flag);
}

// The mapping is made for the object passed in; the data of this object is not used.
void Geom3::getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                           std::shared_ptr<vnutil::SimpleProgress>& progress) const
{
    TnVnCopyData copyData;
    getCopyMapping3d(other, opts, out, progress, copyData, false);
}

void Geom3::getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                           std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                           bool flag) const
{
    getCopyMapping3d(other, opts, out, progress, copyData, flag);
}

// Only the presence of shape data decides; the data itself and the direction variable are dropped
// after the test.
bool Geom3::isCylindrical(int fac) const
{
    vngeom::Direction dir = vngeom::DirAlong;
    return getFaceShapeData(fac, dir, FaceShapeCylinder) != nullptr;
}

bool Geom3::isSpherical(int fac) const
{
    vngeom::Direction dir = vngeom::DirAlong;
    return getFaceShapeData(fac, dir, FaceShapeSphere) != nullptr;
}

// Places a primitive built along the z axis so that it points along axis and sits at pos, then
// applies M. The axis need not have unit length, since only ratios of its components enter the
// angles. For axis (0, 2, 0), theta is 0 and phi is pi/2, so z is tilted by pi/2 onto x and then
// turned onto y.
void Geom3::transformPrim(double* pos, double* axis, double rot, Array<double, 2> M)
{
    const int d = getSDim();
    const auto unitAxis = [d](int k) {
        Array<double, 2> e(d, 1);
        e.data()[k] = 1;
        return e;
    };
    const double theta = std::atan2(axis[2], std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]));
    // For an axis along z the turn is fixed at 0. Calling atan2 there could give pi for a negative
    // zero in axis[0] and turn the primitive half round.
    const double phi = axis[0] == 0 && axis[1] == 0 ? 0.0 : std::atan2(axis[1], axis[0]);
    vngeom::Transform t(d);
    // The spin by rot has to come first, while the primitive still stands along z; after the tilt
    // the same rotation would no longer be about its own axis.
    t.addRotation(rot, unitAxis(2));
    t.addRotation(std::numbers::pi / 2 - theta, unitAxis(1));
    t.addRotation(phi, unitAxis(2));
    t.addTranslation(vnvec::DVec3(pos[0], pos[1], pos[2]));
    t.leftMultiplication(vngeom::Transform(M, false));
    vnbase::Prop opts;
    vnbase::Prop out;
    transform(t, opts, out);
}

// An object reporting the class ID "mesh" is refused before the cast to Geom. That cast is to a
// reference, so it throws std::bad_cast for other objects that are not a Geom.
const Geom3& geom3_cast(const GeomMesh& object)
{
    if (object.hasClassID("mesh"))
        checkedcasts::refuse(geom3Source, __LINE__, geom3Expected);
    const Geom& geom = dynamic_cast<const Geom&>(object);
    const Geom3* geom3 = geom.getSDim() == 3 ? dynamic_cast<const Geom3*>(&geom) : nullptr;
    if (!geom3)
        checkedcasts::refuse(geom3Source, __LINE__, geom3Expected);
    return *geom3;
}

std::shared_ptr<Geom3> geom3_cast(const std::shared_ptr<Geom>& geom)
{
    // A null pointer takes the same path as a wrong dimension or class and is refused, so callers
    // never get null back. The result shares ownership with the argument.
    auto geom3 = geom && geom->getSDim() == 3 ? std::dynamic_pointer_cast<Geom3>(geom) : nullptr;
    if (!geom3)
        checkedcasts::refuse(geom3Source, __LINE__, geom3Expected);
    return geom3;
}

std::shared_ptr<const Geom3> geom3_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::dimCast<const Geom3>(geom, 3, geom3Source, __LINE__, geom3Expected);
}
