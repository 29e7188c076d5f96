/*
 * Answers evaluation and shape queries on a virtual geometry by translating its faces and edges
 * into those of realGeom and combining the answers. Derivative queries need a face that stands for
 * one real face, while the linearity, shape, box and angle queries gather over several real
 * entities. Angles between faces go through a shared template that walks the real edges of a
 * virtual edge and, at merged edges, looks for a missing face at a partner edge. Large angle
 * requests run in parallel on adjacency lists that are fetched beforehand and then just read.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/parallelfailure.h"
#include "tqarray/array.h"
#include "tqarray/numerics.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/parallel.h"
#include "tqutil/parallelexception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr const char* g3veSource = "geom3virtual";

void g3veCheckFace(const Geom3Virtual& g, int fac, int line)
{
    if (fac < 0 || fac >= g.getNumFac())
        throw vnbase::Exception(g3veSource, line, "Face_index_not_valid", "Index", fac);
}

// The six derivative vectors of the evaluation read past order 2.
void g3veCheckOrder(int order, int line)
{
    if (order < 0 || order > 2)
        throw vnbase::Exception(g3veSource, line, "Internal_geometry_error", "Derivative order", order);
}

// The real face of every entry; a composite face is refused.
Array<int, 1> g3veRealFaces(const Geom3Virtual& g, const Array<int, 1>& fac)
{
    Array<int, 1> real(fac.dim(0));
    for (std::size_t i = 0; i < fac.dim(0); ++i)
        real(i) = g.getRealFacIx(fac(i));
    return real;
}

}  // namespace

void Geom3Virtual::faceEval(int fac, double u, double v, int nDeriv, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu,
                            DVec3* xuv, DVec3* xvv) const
{
    g3veCheckOrder(nDeriv, __LINE__);
    g3veCheckFace(*this, fac, __LINE__);
    realGeom->faceEval(getRealFacIx(fac), u, v, nDeriv, x, xu, xv, xuu, xuv, xvv);
}

void Geom3Virtual::faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                             Array<double, 3>& out) const
{
    // Column j of par holds the two parameters of face fac(j), so the column count must equal the
    // number of faces and the row count must be 2.
    if (fac.dim(0) != par.dim(1))
        throw vnbase::Exception(g3veSource, __LINE__, "Number_of_faces_and_parameter_values_disagree");
    if (par.dim(0) != 2)
        throw vnbase::Exception(g3veSource, __LINE__, "There_must_be_two_rows_in_parameter_data");
    g3veCheckOrder(nDeriv, __LINE__);
    faceDerivFromEval(fac, par, nDeriv, out);
}

void Geom3Virtual::evalCoordFac(const vngeom::Param2d& p, DVec3& x) const { realGeom->evalCoordFac(p, x); }

void Geom3Virtual::evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const
{
    realGeom->evalNormal(g3veRealFaces(*this, fac), par, n);
}

void Geom3Virtual::faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2,
                           Array<double, 2>& out) const
{
    realGeom->faceFF2(g3veRealFaces(*this, fac), par, ff2, out);
}

void Geom3Virtual::faceNormal(int, const vngeom::Param2d& p, DVec3& n, bool flag) const
{
    // p.face goes to realGeom as it is, a real face number, so the first argument is not read. The
    // normal is negated where the real face lies against its virtual face, which keeps normals
    // consistent across a composite face.
    realGeom->faceNormal(p.face, p, n, flag);
    if (getRealFacDirection(p.face) == vngeom::DirAgainst)
        n = -n;
}

void Geom3Virtual::faceNormal(int fac, const std::vector<vngeom::Param2d>& ps, std::vector<DVec3>& ns) const
{
    ns.resize(ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i)
        faceNormal(fac, ps[i], ns[i], true);
}

namespace {

using G3veEdgeFaces = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;
using G3veRealList = vngeom::VirtualEnt::RealEntList;

// From this many edges on the angles are computed in parallel.
constexpr std::size_t g3veParallelEdges = 16;
// The work size that asks vnbase::Parallel for all available threads.
constexpr unsigned long g3veAngleWork = 10000;
constexpr double g3veHalfPi = 1.5707963267948966;
constexpr double g3veTwoPi = 6.283185307179586;
// Arc-length fractions of the points taken on each boundary edge of a composite face.
constexpr std::array<double, 3> g3veEdgeFractions{0.174, 0.487, 0.793};
// Unit directions closer than this are parallel for the shape comparison.
constexpr double g3veParallelCos = 0.9999;

DVec3 g3veColumn(const Array<double, 2>& a, std::size_t j) { return {a(0, j), a(1, j), a(2, j)}; }

// The sample points of real entity r's curve (dim 1) or surface as columns; false for an edge
// without curve.
bool g3veSamples(const Geom3Real& real, int dim, int r, Array<double, 2>& out)
{
    if (dim == 2) {
        real.getFac(r)->getSurf()->getCoordForSpannedDim(out);
        return true;
    }
    const std::shared_ptr<GeomCurve3> curve = real.getEdg(r)->getCurve();
    if (!curve)
        return false;
    curve->getCoordForSpannedDim(out);
    return true;
}

// The first face of faces that adjacent holds, -1 for none.
int g3veFirstIn(const G3veRealList& faces, const vnvec::SmallSet<std::pair<int, int>, 4>& adjacent)
{
    // The order of faces decides, not that of adjacent: with faces listed as 7, 3 and an edge
    // lying on both, the answer is 7.
    for (const auto& face : faces)
        if (std::any_of(adjacent.begin(), adjacent.end(), [&face](const auto& a) { return a.first == face.first; }))
            return face.first;
    return -1;
}

// The first face of adjacent (in order) that faces lists, -1 for none.
int g3veFirstOf(const vnvec::SmallSet<std::pair<int, int>, 4>& adjacent, const G3veRealList& faces)
{
    for (const auto& entry : adjacent)
        if (std::any_of(faces.begin(), faces.end(), [&entry](const auto& f) { return f.first == entry.first; }))
            return entry.first;
    return -1;
}

// The real edges and faces whose single angle is taken, and the second edge's direction.
struct G3veAnglePair {
    // Side 1 is e1 with g1 and side 2 is e2 with g2. Both edges start as the same real edge and
    // differ after a merged partner has supplied one side.
    int e1;
    int g1;
    int e2;
    int g2;
    vngeom::Direction dir = vngeom::DirAlong;
};

// Adds r to the sorted real edges already handled; false when it was there.
bool g3veMarkHandled(std::vector<int>& handled, int r)
{
    // Binary search relies on the list being sorted, and inserting at the found place keeps it so:
    // adding 5 to {2, 9} gives {2, 5, 9}, and adding 5 again returns false.
    const auto at = std::lower_bound(handled.begin(), handled.end(), r);
    if (at != handled.end() && *at == r)
        return false;
    handled.insert(at, r);
    return true;
}

// The missing face of pair from the first merged partner of its edge that meets faces (the
// list of the missing side); the partner replaces that side's edge and is marked handled. No
// such partner, also at an unmerged position, is refused with "Internal_geometry_error".
void g3veCompleteFromPartner(const vngeom::VirtualTopo& topo, const G3veEdgeFaces& realEdgFac,
                             const G3veRealList& faces, G3veAnglePair& pair, std::vector<int>& handled)
{
    // On entry exactly one of g1 and g2 is negative and e1 equals e2, so e1 serves as the edge for
    // either side.
    const int r = pair.e1;
    std::vector<std::pair<int, vngeom::Direction>> partners;
    topo.getEdgePositionMembers(r, partners);
    for (const auto& partner : partners) {
        if (partner.first == r)
            continue;
        const int g = g3veFirstOf(realEdgFac.at(static_cast<std::size_t>(partner.first)), faces);
        if (g < 0)
            continue;
        if (pair.g1 < 0) {
            pair.e1 = partner.first;
            pair.g1 = g;
        } else {
            pair.e2 = partner.first;
            pair.g2 = g;
        }
        // The direction belongs to the partner just taken, whichever side it fills. Marking the
        // partner as handled keeps the caller's loop from measuring the same joint again from the
        // partner's end.
        pair.dir = partner.second;
        g3veMarkHandled(handled, partner.first);
        return;
    }
    throw vnbase::Exception(g3veSource, __LINE__, "Internal_geometry_error");
}

// Without flag the larger angle; with it the new one when it lies nearer a right angle than the
// result lies to a full turn.
double g3veCombineAngles(double result, double a, bool flag)
{
    if (!flag)
        return std::max(result, a);
    // A result of 0 is 6.28 from a full turn, so a first angle of 3.0, which is 1.43 from a right
    // angle, replaces it. With a result of 6.0, just 0.28 from a full turn, the same 3.0 is
    // rejected.
    return std::abs(a - g3veHalfPi) < std::abs(result - g3veTwoPi) ? a : result;
}

void g3veCheckAngleTriples(const Geom3Virtual& g, const std::vector<int>& edg, const std::vector<int>& fac1,
                           const std::vector<int>& fac2)
{
    for (std::size_t k = 0; k < edg.size(); ++k) {
        if (edg[k] < 0 || edg[k] >= g.getNumEdg())
            throw vnbase::Exception(g3veSource, __LINE__, "Edge_index_not_valid", "Edge", edg[k] + 1);
        for (const int f : {fac1[k], fac2[k]})
            if (f < 0 || f >= g.getNumFac())
                throw vnbase::Exception(g3veSource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
    }
}

// Data of kind s (plane, cylinder or sphere) describes the same shape as first within t.
bool g3veSameShape(FaceShape s, const FaceShapeData& first, const FaceShapeData& other, double t)
{
    // The casts follow s without checking, so both records must be of kind s. The limit 0.9999 on
    // the cosine lets axes and normals differ by about 0.8 degrees.
    switch (s) {
    case FaceShapePlane: {
        const auto& a = static_cast<const PlaneData&>(first);
        const auto& b = static_cast<const PlaneData&>(other);
        // The absolute value accepts opposite normals, and the second test is the distance of b's
        // point from plane a, given a unit normal. Where on the plane the two points lie does not
        // matter.
        return std::abs(dot(a.normal, b.normal)) >= g3veParallelCos && std::abs(dot(a.point - b.point, a.normal)) <= t;
    }
    case FaceShapeCylinder: {
        const auto& a = static_cast<const CylinderData&>(first);
        const auto& b = static_cast<const CylinderData&>(other);
        const DVec3 d = a.axisPoint - b.axisPoint;
        // Removing the part of d along the unit axis leaves the offset between the two axis lines:
        // for axis (0, 0, 1) and d = (0, 0, 5) w is zero, so cylinders stacked on one axis match.
        const DVec3 w = d - dot(d, a.axis) * a.axis;
        return std::abs(a.radius - b.radius) <= t && std::abs(dot(a.axis, b.axis)) >= g3veParallelCos &&
               w.norm2() <= t * t;
    }
    case FaceShapeSphere: {
        const auto& a = static_cast<const SphereData&>(first);
        const auto& b = static_cast<const SphereData&>(other);
        return std::abs(a.radius - b.radius) <= t && (a.center - b.center).norm2() <= t * t;
    }
    default:
        throw vnbase::Exception(g3veSource, __LINE__, "Internal_geometry_error");
    }
}

// A new record of the shape of first, a plane's normal turned for a first face lying reversed.
std::shared_ptr<FaceShapeData> g3veShapeOf(const FaceShapeData& first, vngeom::Direction firstDir)
{
    switch (first.getShape()) {
    case FaceShapePlane: {
        const auto& p = static_cast<const PlaneData&>(first);
        return std::make_shared<PlaneData>(p.point, firstDir == vngeom::DirAgainst ? -p.normal : p.normal);
    }
    case FaceShapeCylinder: {
        const auto& c = static_cast<const CylinderData&>(first);
        return std::make_shared<CylinderData>(c.axisPoint, c.radius, c.axis);
    }
    case FaceShapeSphere: {
        const auto& c = static_cast<const SphereData&>(first);
        return std::make_shared<SphereData>(c.center, c.radius);
    }
    default:
        throw vnbase::Exception(g3veSource, __LINE__, "Internal_geometry_error");
    }
}

}  // namespace

// Sampled points of the kept real entities are gathered, and their differences from one origin
// form a matrix whose rank within gtol must equal dim. Two straight edges in one line give rank 1
// and pass for dim 1; two meeting at a corner give rank 2 and fail, though each is linear by
// itself. An entity shrunk to a point gives rank 0 and fails too. Dimensions other than 1 and 2
// count as linear, an index out of range does not.
bool Geom3Virtual::isEntityLinear(int dim, int ent) const
{
    if (dim != 1 && dim != 2)
        return true;
    if (ent < 0 || ent >= getNumEnt(dim))
        return false;
    std::vector<Array<double, 2>> samples;
    for (const auto& real : keptRealEnts(dim, ent)) {
        samples.emplace_back();
        if (!realGeom->isEntityLinear(dim, real.first) || !g3veSamples(*realGeom, dim, real.first, samples.back()))
            return false;
    }
    const auto first = std::find_if(samples.begin(), samples.end(), [](const auto& a) { return a.dim(1) > 0; });
    if (first == samples.end())
        return false;
    std::vector<DVec3> points;
    // A virtual entity must also fit at its boundary, so its vertices and, for a face, points
    // along its edges join the test.
    if (isVirtual(dim, ent))
        linearityBoundaryPoints(dim, ent, points);
    // Column 0 of the first array is the origin itself and would add a zero difference, so that
    // array starts at column 1.
    for (auto it = first; it != samples.end(); ++it)
        for (std::size_t j = it == first ? 1 : 0; j < it->dim(1); ++j)
            points.push_back(g3veColumn(*it, j));
    const DVec3 origin = g3veColumn(*first, 0);
    Array<double, 2> differences(std::size_t{3}, points.size());
    for (std::size_t j = 0; j < points.size(); ++j)
        for (int c = 0; c < 3; ++c)
            differences(static_cast<std::size_t>(c), j) = points[j][c] - origin[c];
    return vnarray::rank(differences, gtol) == dim;
}

void Geom3Virtual::linearityBoundaryPoints(int dim, int ent, std::vector<DVec3>& points) const
{
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const auto at = static_cast<std::size_t>(ent);
    const auto& vertices = adjacency->getAdjForDimPair(dim, 0, vngeom::MergeVoidRegions).at(at);
    // A virtual edge must have two distinct end vertices here; one with a single vertex, or none,
    // raises the exception.
    if (dim == 1 && vertices.size() != 2)
        throw vnbase::Exception(g3veSource, __LINE__, "TOLVEX_assertion_failure");
    Array<double, 1> x;
    for (const auto& vertex : vertices) {
        getVtxCoord(x, vertex.first);
        points.emplace_back(x(0), x(1), x(2));
    }
    if (dim == 1)
        return;
    for (const auto& edge : adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions).at(at)) {
        const EdgePolygon& polygon = *getEdgePolygon(edge.first, false);
        // checkError comes before the length is read, so a polygon that failed to build is
        // reported instead of measured. An edge of length 10 is then sampled at 1.74, 4.87 and
        // 7.93.
        polygon.checkError();
        const double length = polygon.getArcLength();
        std::array<double, 3> s{};
        for (std::size_t k = 0; k < s.size(); ++k)
            s[k] = g3veEdgeFractions[k] * length;
        std::array<DVec3, 3> x3{};
        polygon.edgeChainEval(3, s.data(), 0, x3.data(), nullptr, nullptr, nullptr);
        points.insert(points.end(), x3.begin(), x3.end());
    }
}

void Geom3Virtual::edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1,
                                    const std::vector<int>& fac2, std::vector<double>& angle, bool flag) const
{
    if (fac1.size() != edg.size() || fac2.size() != edg.size())
        throw vnbase::Exception(g3veSource, __LINE__, "Input_vectors_must_have_the_same_length");
    // The triples are checked before angle is resized or a thread starts, so a bad index leaves
    // the output as it was.
    g3veCheckAngleTriples(*this, edg, fac1, fac2);
    const std::size_t n = edg.size();
    angle.resize(n);
    // This pointer keeps the lists alive for as long as realEdgFac refers to them; the threads
    // just read them.
    const std::shared_ptr<vngeom::DomAdj> adjacency = realGeom->getDomAdj();
    const G3veEdgeFaces& realEdgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    if (n < g3veParallelEdges) {
        for (std::size_t k = 0; k < n; ++k)
            angle[k] = edgeMaxFacAngleCalc(edg[k], fac1[k], fac2[k], flag, realEdgFac);
        return;
    }
    vnbase::Parallel parallel;
    const bool inParallel = parallel.isParallelizable(g3veAngleWork);
    parallel.setNumberThreads(g3veAngleWork);
    const int threads = parallel.getNumberThreads();
    vnbase::ParallelException failure;
    const long count = static_cast<long>(n);
#pragma omp parallel num_threads(threads) if (inParallel)
    {
#pragma omp for schedule(static)
        for (long i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // An exception must not leave an OpenMP region, so a failure is kept here and thrown
            // after the threads have joined. Each pass writes its own angle[k], so no lock is
            // needed.
            parallelfailure::runKeepingFailure(failure, g3veSource, __LINE__, [&] {
                angle[k] = edgeMaxFacAngleCalc(edg[k], fac1[k], fac2[k], flag, realEdgFac);
            });
            vnutil::AttachThread::clear();
        }
    }
    failure.throwException();
}

namespace {

// The angle of edgeMaxFacAngleCalc, with firstIn(faces, r) the first face of faces that meets
// real edge r, -1 for none.
template <typename FirstIn>
double g3veMaxFacAngle(const vngeom::VirtualTopo& topo, const Geom3Real& real, int e, int f1, int f2, bool flag,
                       const G3veEdgeFaces& realEdgFac, const FirstIn& firstIn)
{
    G3veRealList edges, faces1, faces2;
    topo.getRealEnt(1, e, edges, false);
    topo.getRealEnt(2, f1, faces1, false);
    topo.getRealEnt(2, f2, faces2, false);
    std::vector<int> handled;
    double result = 0;
    for (const auto& edge : edges) {
        const int r = edge.first;
        // An edge already measured as the partner of an earlier one is skipped.
        if (!g3veMarkHandled(handled, r))
            continue;
        G3veAnglePair pair{r, firstIn(faces1, r), r, firstIn(faces2, r)};
        // A real edge on neither face adds nothing, and the result stays 0 if that holds for all
        // of them. With one side missing, the face is looked for at the edges merged into the same
        // position.
        if (pair.g1 < 0 && pair.g2 < 0)
            continue;
        if (pair.g1 < 0 || pair.g2 < 0)
            g3veCompleteFromPartner(topo, realEdgFac, pair.g1 < 0 ? faces1 : faces2, pair, handled);
        const double a =
            real.edgeMaxFaceAngleSingleCached(pair.e1, pair.g1, pair.e2, pair.g2, flag, pair.dir, realEdgFac);
        result = g3veCombineAngles(result, a, flag);
    }
    return result;
}

}  // namespace

double Geom3Virtual::edgeMaxFacAngleCalc(int e, int f1, int f2, bool flag, const G3veEdgeFaces& realEdgFac) const
{
    const auto firstIn = [&realEdgFac](const G3veRealList& faces, int r) {
        return g3veFirstIn(faces, realEdgFac.at(static_cast<std::size_t>(r)));
    };
    return g3veMaxFacAngle(*topo, *realGeom, e, f1, f2, flag, realEdgFac, firstIn);
}

// Gives the same result as the overload without a cache. The faces of a real edge are put in a set
// on first use and reused by later calls, so a cache must not be passed on to a call with
// different adjacency lists, nor shared by threads without a lock, since lookups insert into it.
double Geom3Virtual::edgeMaxFacAngleCalc(int e, int f1, int f2, bool flag, const G3veEdgeFaces& realEdgFac,
                                         std::map<int, std::set<int>>& cache) const
{
    const auto firstIn = [&](const G3veRealList& faces, int r) {
        const auto [entry, added] = cache.try_emplace(r);
        if (added)
            for (const auto& adjacent : realEdgFac.at(static_cast<std::size_t>(r)))
                entry->second.insert(adjacent.first);
        for (const auto& face : faces)
            if (entry->second.count(face.first) != 0)
                return face.first;
        return -1;
    };
    return g3veMaxFacAngle(*topo, *realGeom, e, f1, f2, flag, realEdgFac, firstIn);
}

// A composite face has shape data if its kept real faces are all of one kind of shape and match
// the first one within tolerance. Otherwise the answer is a plain record when any shape was
// allowed and null when a particular one was asked for; dir then keeps the caller's value.
std::shared_ptr<FaceShapeData> Geom3Virtual::getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const
{
    if (!isVirtual(2, fac))
        return realGeom->getFaceShapeData(getRealEntIx(2, fac), dir, shape);
    const std::shared_ptr<FaceShapeData> fallback = shape == FaceShapeAny ? makePlainFaceShapeData() : nullptr;
    const G3veRealList kept = keptRealEnts(2, fac);
    std::vector<std::shared_ptr<FaceShapeData>> data;
    vngeom::Direction firstDir = vngeom::DirAlong;
    for (const auto& real : kept) {
        vngeom::Direction d = vngeom::DirAlong;
        data.push_back(realGeom->getFaceShapeData(real.first, d, shape));
        if (!data.back())
            return fallback;
        if (data.size() == 1)
            firstDir = d;
    }
    if (data.empty())
        return fallback;
    FaceShape s = data[0]->getShape();
    // Mixed kinds, such as a plane next to a cylinder, turn s into FaceShapeAny, which the next
    // test rejects; the casts in g3veSameShape depend on that.
    if (std::any_of(data.begin(), data.end(), [s](const auto& d) { return d->getShape() != s; }))
        s = FaceShapeAny;
    if ((shape != FaceShapeAny && shape != s) || s == FaceShapeAny)
        return fallback;
    // The length tolerance grows with the size of the geometry: scale 2 and resolution 1e-6 give
    // 2e-5.
    const double t = 10 * getGScale(FirstBox) * getResTol();
    for (std::size_t k = 1; k < data.size(); ++k)
        if (!g3veSameShape(s, *data[0], *data[k], t))
            return fallback;
    std::shared_ptr<FaceShapeData> result = g3veShapeOf(*data[0], kept[0].second);
    dir = kept[0].second == vngeom::DirAgainst ? vngeom::DirAgainst : firstDir;
    return result;
}

std::shared_ptr<CircularEdgeData> Geom3Virtual::getCircularData(int edg, double tol) const
{
    vngeom::Direction dir = vngeom::DirAlong;
    return getCircularDataVirtual(edg, dir, tol);
}

std::shared_ptr<vngeom::Box> Geom3Virtual::getFacBox(int fac) const
{
    g3veCheckFace(*this, fac, __LINE__);
    G3veRealList faces;
    topo->getRealEnt(2, fac, faces, true);
    std::shared_ptr<vngeom::Box> box;
    // The boxes of the real faces are united. The first is copied, because extending it in place
    // would change the box handed out by realGeom; a face without real faces gives null.
    for (const auto& face : faces) {
        const std::shared_ptr<vngeom::Box> real = realGeom->getFacBox(face.first);
        if (box)
            box->extend(*real);
        else
            box = std::make_shared<vngeom::Box>(*real);
    }
    return box;
}

void Geom3Virtual::getFacParBox(Array<double, 2>& box, int fac) const
{
    realGeom->getFacParBox(box, getRealFacIx(fac));
}
