/*
 * Answers queries on a 3D object from its face, edge and vertex records: surfaces, curves,
 * coordinates, tolerances, parameter boxes, singular points and checksums. Indices count from
 * zero. An edge may lack a curve, and the queries that need one then turn to a polygon, an
 * approximate curve or a default value. Two kinds of result are kept between calls, the edge
 * angles in a map owned by the object and the memory size in an atomic. The casts at the end lead
 * from the base types back to this one.
 */
#include "tqgeom/geom3real.h"

#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
constexpr const char* geom3realExpected = "Geom3Real object expected";

[[noreturn]] void geom3realRefuseUnsupported(int line)
{
    throw vnbase::Exception("geom3real", line, "Unsupported_operation_on_this_type_of_object");
}

// Tuples (e1, e2, f1, f2 signed by the flag), one angle each.
std::shared_ptr<VnIntHashMap<double>> newEdgeAngleCache()
{
    return std::make_shared<VnIntHashMap<double>>(4, 1, 10000000, 16, true, false);
}

}  // namespace

Geom3Real::Geom3Real() : edgeAngleCache(newEdgeAngleCache()) {}

Geom3Real::Geom3Real(int type) : Geom3(type, 1e-10), edgeAngleCache(newEdgeAngleCache()) {}

Geom3Real::Geom3Real(int type, double gtol) : Geom3(type, gtol), edgeAngleCache(newEdgeAngleCache()) {}

// The copy gets an empty angle cache of its own, since sharing the pointer would let two objects
// that can change separately read each other's angles. The transform can be shared because it is
// held as const and replaced as a whole.
Geom3Real::Geom3Real(const Geom3Real& other)
    : Geom3(other), GeomReal(other), transformFromParent(other.transformFromParent), edgeAngleCache(newEdgeAngleCache())
{
}

Geom3Real::~Geom3Real() = default;

// Edge numbers need no translation here, as getRealToVirtualMap is the identity for this type.
void Geom3Real::partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParam(edge, params, flag, newVertices, newEdges);
}

void Geom3Real::makeManifoldBodies(std::vector<std::shared_ptr<Geom3>>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::generateRenderDrawGeom(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>&, bool,
                                       std::vector<std::vector<int>>&, int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

// With a CAD representation the stored absolute tolerance is returned and factor is ignored.
// Otherwise factor scales the relative tolerance, or gtol where that is NaN: factor 10 and gtol
// 1e-10 then give 1e-9.
double Geom3Real::getVtxAbsTol(int vtx, double factor) const
{
    const Geom3Vtx* record = getVtx(vtx);
    if (hasCadRep())
        return record->getAbsTol();
    const double relTol = record->getRelTol();
    return factor * (std::isnan(relTol) ? gtol : relTol);
}

std::shared_ptr<GeomSurf> Geom3Real::getFaceSurface(int fac) const { return getFac(fac)->getSurface(); }

std::shared_ptr<GeomSurf> Geom3Real::getFacMfd(int fac) const { return getFac(fac)->getSurface(); }

// A face here has one surface, so the former contents give way to a single entry.
void Geom3Real::getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const
{
    surf.assign(1, getFacMfd(fac));
}

std::shared_ptr<GeomCurve3> Geom3Real::getEdgeCurve(int edg) const { return getEdg(edg)->getCurve(); }

void Geom3Real::getVtxCoord(Array<double, 1>& x, int vtx) const
{
    // The message counts from 1, so index 7 is reported as 8, and 1LL keeps the largest int from
    // overflowing.
    if (vtx < 0 || vtx >= getNumVtx())
        throw vnbase::Exception("geom3real", __LINE__, "Vertex_index_is_not_valid", "Point", std::to_string(vtx + 1LL));
    if (x.numel() != 3)
        x.resize(3);
    const Geom3Vtx* record = getVtx(vtx);
    for (int i = 0; i < 3; ++i)
        x(i) = record->getCoord(i);
}

int Geom3Real::getEdgNumMeshResPoints(int edg) const { return getEdg(edg)->getNumMeshResPoints(); }

// Bounds the surface over the face's parameter box without regard to trimming, so the result can
// be larger than the face.
std::shared_ptr<vngeom::Box> Geom3Real::getFacBox(int fac) const
{
    const Geom3Fac* face = getFac(fac);
    return face->getRawSurface()->getCoordBoxForParBox(*face->getParBox());
}

void Geom3Real::getFacParBox(Array<double, 2>& box, int fac) const
{
    if (fac < 0 || fac >= getNumFac())
        throw vnbase::Exception("geom3real", __LINE__, "Face_index_not_valid", "Face", fac);
    const std::shared_ptr<vngeom::Box> parBox = getFac(fac)->getParBox();
    if (!parBox || parBox->getDim() < 2)
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "Empty parameter box");
    // Row 0 holds the lower and row 1 the upper limits, with one column per parameter: u in 0..2
    // and v in 1..3 give the rows (0,1) and (2,3).
    box.resize(2, 2);
    for (int j = 0; j < 2; ++j) {
        box(0, j) = parBox->getMinCoord().data()[j];
        box(1, j) = parBox->getMaxCoord().data()[j];
    }
}

// Tests the parameter points of the face's vertices and stops at the first singular one. A face
// without vertices yields false.
bool Geom3Real::isSingularFac(int fac) const
{
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const auto& faceVertices = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[fac];
    const double tol = getAbsTol();
    const std::shared_ptr<GeomSurf> surface = getFacMfd(fac);
    std::vector<vnvec::DVec2> par(1);
    std::vector<vngeom::SingularVertexType> types;
    for (int k = 0; k < faceVertices.size(); ++k) {
        getVtxParFac(fac, faceVertices[k].first, par[0]);
        surface->singularEdge(par, tol, 1e-4, types);
        if (types[0] != vngeom::SingularNone)
            return true;
    }
    return false;
}

bool Geom3Real::isSingularFac(const vngeom::Param2d& p) const
{
    return getFacMfd(p.face)->isSingular(vnvec::DVec2(p.u, p.v), getAbsTol());
}

// The tolerance is 1e-8 of the object's scale, not getAbsTol() as in the tests above. One point
// goes in, so types[0] is its answer.
vngeom::SingularVertexType Geom3Real::singularParamFac(const vngeom::Param2d& p) const
{
    std::vector<vngeom::SingularVertexType> types;
    getFacMfd(p.face)->singularEdge({vnvec::DVec2(p.u, p.v)}, getGScale(FirstBox) * 1e-8, 1e-4, types);
    return types[0];
}

void Geom3Real::getSingularFaces(vnvec::TqBoolVector& flags) const
{
    // Shrinking to nothing first drops the bits of an earlier use, which a plain resize could
    // keep.
    flags.resize(0);
    flags.resize(getNumFac());
    for (int f = 0; f < getNumFac(); ++f)
        if (isSingularFac(f))
            flags.set(f);
}

// Sorts vertices by coordinate d, then sorts runs of nearly equal ones by the next coordinate, so
// that rounding in x does not decide the order of vertices that differ clearly in y or z.
void Geom3Real::sortTolerant(std::vector<int>::iterator first, std::vector<int>::iterator last, int d,
                             double tol) const
{
    const auto coord = [&](int v) { return getVtx(v)->getCoord(d); };
    std::sort(first, last, [&](int a, int b) { return coord(a) < coord(b); });
    if (d == 2)
        return;
    while (first != last) {
        const double x = coord(*first);
        // A run is measured from its first member, not from neighbour to neighbour: with tol 0.1,
        // the values 1.00 and 1.05 go together while 1.12 opens a new run. Starting at the second
        // element makes the outer loop advance even if nothing matches.
        auto end = std::next(first);
        while (end != last && std::abs(coord(*end) - x) < tol)
            ++end;
        if (std::distance(first, end) > 1)
            sortTolerant(first, end, d + 1, tol);
        first = end;
    }
}

// Edge checksums are simply added, so their order has no effect. The vertex part multiplies by 23
// at each step and does depend on order (from 1, taking 2 then 3 gives 578, 3 then 2 gives 600),
// which is why the vertices are sorted first. Unsigned arithmetic makes an overflow wrap around.
std::int64_t Geom3Real::calculateFaceChecksum(int fac) const
{
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const auto& edges = adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[fac];
    const auto& vertexList = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[fac];
    const Geom3Fac* face = getFac(fac);
    std::uint64_t c = face->getRawSurface()->getCheckSum() + (face->getSense() == -1 ? 673 : 1982);
    c = 23 * c + static_cast<std::uint64_t>(edges.size());
    for (int k = 0; k < edges.size(); ++k)
        c += getEdg(edges[k].first)->calculateChecksum();
    std::vector<int> vertices(static_cast<std::size_t>(vertexList.size()));
    for (int k = 0; k < vertexList.size(); ++k)
        vertices[static_cast<std::size_t>(k)] = vertexList[k].first;
    sortTolerant(vertices.begin(), vertices.end(), 0, getAbsTol());
    c = 23 * c + static_cast<std::uint64_t>(vertices.size());
    for (int v : vertices)
        c = 23 * c + static_cast<std::uint64_t>(getVtx(v)->calculateChecksum());
    return static_cast<std::int64_t>(c);
}

void Geom3Real::edgeProject(int edg, const std::vector<vnvec::DVec3>& pts, std::vector<double>& par,
                            std::vector<double>& dist) const
{
    if (edg < 0 || edg >= getNumEdg())
        throw vnbase::Exception("geom3real", __LINE__, "Edge_index_not_valid", "Edge", edg);
    const int n = static_cast<int>(pts.size());
    // One parameter and one distance per point; an empty list gives empty results.
    par.resize(pts.size());
    dist.resize(pts.size());
    if (const GeomCurve3* curve = getEdg(edg)->getRawCurve())
        curve->curveProjectMany(n, pts.data(), par.data(), dist.data(), gtol,
                                std::numeric_limits<double>::infinity(), true, false);
    else
        getEdgePolygon(edg, false)->edgeProject(n, pts.data(), par.data(), dist.data(), gtol);
}

// The returned curve belongs to the edge record or to holder, so holder has to live as long as the
// pointer is used. The callers check for null and then keep their default.
const GeomCurve3* Geom3Real::curveOrApprox(int edg, std::shared_ptr<GeomCurve3>& holder) const
{
    const Geom3Edg* edge = getEdg(edg);
    if (const GeomCurve3* curve = edge->getRawCurve())
        return curve;
    holder = edge->getApproxCurve(1e-6, getGScale(FirstBox));
    return holder.get();
}

// An edge with neither a curve nor an approximation keeps 0, the same value as a noncircular one.
std::vector<int> Geom3Real::isEdgeCircular() const
{
    std::vector<int> circular(static_cast<std::size_t>(getNumEdg()), 0);
    for (int e = 0; e < getNumEdg(); ++e) {
        std::shared_ptr<GeomCurve3> holder;
        if (const GeomCurve3* curve = curveOrApprox(e, holder))
            circular[static_cast<std::size_t>(e)] = curve->getCircularData(vngeom::getCircularEdgeRelTol()) ? 1 : 0;
    }
    return circular;
}

std::vector<int> Geom3Real::getEdgeSpannedDimension() const
{
    std::vector<int> dims(static_cast<std::size_t>(getNumEdg()), 0);
    for (int e = 0; e < getNumEdg(); ++e) {
        std::shared_ptr<GeomCurve3> holder;
        if (const GeomCurve3* curve = curveOrApprox(e, holder))
            dims[static_cast<std::size_t>(e)] = curve->getSpannedDimension(1e-6);
    }
    return dims;
}

// Zero stands for not yet computed. Relaxed order is enough: threads that arrive together sum the
// same data and store the same number, and no other data is published through it. A surface shared
// by several faces counts once for each of them.
std::uint64_t Geom3Real::getSizeInMemory() const
{
    if (const std::uint64_t known = sizeInMemory.load(std::memory_order_relaxed))
        return known;
    std::uint64_t s = Geom::getSizeInMemory();
    for (int f = 0; f < getNumFac(); ++f)
        s += static_cast<std::uint64_t>(getFacMfd(f)->getSizeInMemory());
    for (int e = 0; e < getNumEdg(); ++e)
        if (const GeomCurve3* curve = getEdg(e)->getRawCurve())
            s += static_cast<std::uint64_t>(curve->getSizeInMemory());
    sizeInMemory.store(s, std::memory_order_relaxed);
    return s;
}

// Each of the four dimensions maps to itself, so three vertices give 0, 1, 2. The first argument
// is not read.
void Geom3Real::getRealToVirtualMap(const std::vector<std::vector<int>>&, std::vector<std::vector<int>>& virt) const
{
    virt.resize(4);
    for (int d = 0; d < 4; ++d) {
        virt[static_cast<std::size_t>(d)].resize(static_cast<std::size_t>(getNumEnt(d)));
        std::iota(virt[static_cast<std::size_t>(d)].begin(), virt[static_cast<std::size_t>(d)].end(), 0);
    }
}

// A new copy replaces the old pointer, so other objects that share the previous transform keep it.
void Geom3Real::setTransformFromParentGeom(const vngeom::Transform& t) const
{
    transformFromParent = std::make_shared<const vngeom::Transform>(t);
}

const Geom3Real& geom3real_cast(const Geom& geom)
{
    return checkedcasts::realCast<const Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

Geom3Real& geom3real_cast(Geom& geom)
{
    return checkedcasts::realCast<Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::realCast<Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom3>& geom)
{
    return checkedcasts::nonVirtualCast<Geom3Real>(geom, "geom3real", __LINE__, geom3realExpected);
}

// GeomReal is a second base beside Geom3, hence the separate helper.
std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<GeomReal>& geom)
{
    return checkedcasts::mixinCast<Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

std::shared_ptr<const Geom3Real> geom3real_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::realCast<const Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}
