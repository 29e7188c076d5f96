/*
 * Implements a 3D geometry as a thin layer over a real one: the topology object says which real
 * entities make up each virtual entity, and coordinates, boxes and surfaces come from the real
 * geometry. Counts are read from the topology, so they follow its changes at once. Adjacency and
 * edge polygons are cached beside it, which means that code changing the topology has to drop them
 * as well. Adjacency queries use the cache if it is filled and otherwise gather the answer from
 * the real members.
 */
#include "tqgeom/geom3virtual.h"

#include "adjcache.h"
#include "adjpairs.h"
#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/virtualfactopo.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"
#include "virtualedgepolygon.h"

#include <algorithm>


namespace {
constexpr const char* g3vCoreSource = "geom3virtual";
constexpr const char* g3vCoreExpected = "Geom3Virtual object expected";

// A 3D virtual object of this class; another object claiming to be virtual is refused too.
template <typename T, typename G>
T& g3vCoreAccepted(G& geom)
{
    T* cast = geom.getSDim() == 3 && geom.isVirtualGeom() ? dynamic_cast<T*>(&geom) : nullptr;
    if (!cast)
        checkedcasts::refuse(g3vCoreSource, __LINE__, g3vCoreExpected);
    return *cast;
}

using G3vCoreFaces = vnvec::SmallSet<std::pair<int, int>, 4>;

// The (virtual face, side) entries of an edge with real members reals, each once: the faces of
// every real member that faceOf(real face) maps to a virtual face, the side turned for a member
// run backwards and again where flipped(real face, virtual face). realFaces is scratch.
template <typename FaceOf, typename Flipped>
void g3vCoreEdgeFaces(const Geom3Real& real, const vngeom::VirtualEnt::RealEntList& reals, const FaceOf& faceOf,
                      const Flipped& flipped, G3vCoreFaces& realFaces, G3vCoreFaces& out)
{
    out.clear();
    for (const auto& [r, dir] : reals) {
        // A negative index has no real edge behind it and contributes no faces.
        if (r < 0)
            continue;
        realFaces.clear();
        real.getEdgAdjFac(r, realFaces);
        for (const auto& [realFace, realSide] : realFaces) {
            const int face = faceOf(realFace);
            if (face < 0)
                continue;
            // The two turns can cancel: realSide 1 on a member run backwards gives -1, and a
            // reversed face brings it back to 1. Side 2 means the face lies on both sides of the
            // edge, so it has no orientation to turn.
            int side = realSide != 2 && dir == vngeom::DirAgainst ? -realSide : realSide;
            if (side != 2 && flipped(realFace, face))
                side = -side;
            const std::pair<int, int> entry{face, side};
            // Several real members of one edge usually border the same virtual faces, hence the
            // search. Face and side are compared together, so one face may appear once with side 1
            // and once with side -1.
            if (std::find(out.begin(), out.end(), entry) == out.end())
                out.push_back(entry);
        }
    }
}

}  // namespace

Geom3Virtual& geom3virtual_cast(Geom& geom) { return g3vCoreAccepted<Geom3Virtual>(geom); }

const Geom3Virtual& geom3virtual_cast(const Geom& geom) { return g3vCoreAccepted<const Geom3Virtual>(geom); }

std::shared_ptr<Geom3Virtual> geom3virtual_cast(const std::shared_ptr<Geom>& geom)
{
    if (!geom)
        checkedcasts::refuse(g3vCoreSource, __LINE__, g3vCoreExpected);
    // The new pointer shares ownership with geom while pointing at the cast object, so it keeps
    // the geometry alive. Null is refused first because the cast dereferences it.
    return {geom, &geom3virtual_cast(*geom)};
}

std::shared_ptr<const Geom3Virtual> geom3virtual_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    if (!geom)
        checkedcasts::refuse(g3vCoreSource, __LINE__, g3vCoreExpected);
    return {geom, &geom3virtual_cast(*geom)};
}

const Geom3Virtual& geom3virtual_cast(const GeomVirtual& geom)
{
    const Geom& object = geom.geomVirtual();
    if (object.getSDim() != 3)
        checkedcasts::refuse(g3vCoreSource, __LINE__, "3D geometry expected");
    return static_cast<const Geom3Virtual&>(object);
}

Geom3Virtual::Geom3Virtual() { voidsLabeled = false; }

Geom3Virtual::Geom3Virtual(int type) : Geom3(type) { voidsLabeled = false; }

Geom3Virtual::~Geom3Virtual()
{
    // What is derived from the real geometry is released first and the real geometry last. Only
    // this object's hold on it ends; others that share it keep it.
    renderCache.reset();
    edgePolygons.clear();
    topo.reset();
    realGeom.reset();
}

Geom3Virtual& Geom3Virtual::operator=(const Geom3Virtual& other)
{
    // Assigning an object to itself must stop here, before restoreGeom starts to overwrite it.
    if (this == &other) return *this;
    restoreGeom(other);
    virtFacTopo = other.virtFacTopo;
    adjCache = other.adjCache;
    // The real geometry is shared with other after this, not copied; copyGeomReal has to be called
    // before it is changed for one of them alone.
    realGeom = other.realGeom;
    topo = other.topo;
    edgePolygons = other.edgePolygons;
    renderCache = other.renderCache;
    resetBoxes();
    return *this;
}

std::shared_ptr<Geom> Geom3Virtual::duplicate() const
{
    auto copy = std::make_shared<Geom3Virtual>();
    duplicateTo(*copy, false);
    return copy;
}

std::shared_ptr<Geom> Geom3Virtual::duplicateVirt() const
{
    auto copy = std::make_shared<Geom3Virtual>();
    duplicateTo(*copy, true);
    return copy;
}

// Gives this object a real geometry of its own, so later changes to it do not reach the objects
// that shared the former one.
void Geom3Virtual::copyGeomReal() { realGeom = geom3real_cast(realGeom->duplicate()); }

bool Geom3Virtual::isVirtual(int dim, int ent) const
{
    // An index out of range answers false and never reaches the topology. The two queries below
    // pass their index on unchecked.
    return ent >= 0 && ent < getNumEnt(dim) && topo->isVirtualEnt(dim, ent);
}

bool Geom3Virtual::isRemoved(int dim, int r) const { return topo->isRemoved(dim, r); }

bool Geom3Virtual::isIgnored(int dim, int r) const { return topo->isIgnored(dim, r); }

// The counts are not stored here, so a caller that needs the old numbers has to read them before a
// topology change.
int Geom3Virtual::getNumVtx() const { return topo->getNumEnt(0); }

int Geom3Virtual::getNumEdg() const { return topo->getNumEnt(1); }

int Geom3Virtual::getNumFac() const { return topo->getNumEnt(2); }

int Geom3Virtual::getNumDom() const { return topo->getNumEnt(3); }

bool Geom3Virtual::isAssembly() const { return realGeom->isAssembly(); }

bool Geom3Virtual::hasCadRep() const { return realGeom->hasCadRep(); }

void Geom3Virtual::checkValidityImpl(double tol) const { realGeom->checkValidityImpl(tol); }

void Geom3Virtual::preSwapOrient() { realGeom->preSwapOrient(); }

void Geom3Virtual::postSwapOrient(bool oriented) { realGeom->postSwapOrient(oriented); }

void Geom3Virtual::clearEdgePolygons() { edgePolygons.clear(); }

vngeom::VirtualEnt::RealEntList Geom3Virtual::keptRealEnts(int dim, int i) const
{
    vngeom::VirtualEnt::RealEntList list;
    topo->getKeptRealEnt(dim, i, list, false);
    return list;
}

const std::shared_ptr<EdgePolygon>& Geom3Virtual::getEdgePolygon(int edge, bool mayComputeInParallel) const
{
    return cachedVirtualEdgePolygon(edgePolygons, edge, getNumEdg(), mayComputeInParallel, g3vCoreSource,
                                    [this](int e) { return newEdgePolygon(e); });
}

void Geom3Virtual::computeEdgePolygons() const
{
    // The real polygons stand while the real geometry does: only the missing ones are built,
    // since other virtual geometries over the same real one may read them at the same time.
    realGeom->completeEdgePolygons();
    // The maximum keeps a negative count from turning into a huge unsigned size.
    edgePolygons.reserve(static_cast<std::size_t>(std::max(getNumEdg(), 0)));
    Geom::computeEdgePolygons();
}

void Geom3Virtual::computeEdgePolygon(int edge) const
{
    fillVirtualEdgePolygon(edgePolygons, edge, [this](int e) { return newEdgePolygon(e); });
}

std::shared_ptr<EdgePolygon> Geom3Virtual::newEdgePolygon(int edge) const
{
    // The tolerances are relative and are scaled to the size of the geometry: at a scale of 200, a
    // tolerance of 1e-6 becomes 2e-4.
    const double scale = getGScale(FirstBox);
    return virtualEdgePolygon(*realGeom, keptRealEnts(1, edge), resTol * scale, gtol * scale, g3vCoreSource);
}

void Geom3Virtual::swapEdgOrient(int edg)
{
    // Turning an edge changes the sides in the adjacency lists and the sense of this edge's own
    // polygon; the other polygons remain valid. The test for a negative index guards the
    // conversion to an unsigned one.
    topo->swapEdgOrient(edg, *realGeom);
    resetAdjCache();
    if (edg >= 0)
        edgePolygons.reset(static_cast<std::size_t>(edg));
}

void Geom3Virtual::swapFacOrient(int fac)
{
    // Edges keep their direction when a face is turned, so only the adjacency is dropped and the
    // edge polygons stay.
    topo->swapFacOrient(fac, *realGeom);
    resetAdjCache();
}

void Geom3Virtual::getVtxCoord(Array<double, 2>& coords) const
{
    const int n = getNumVtx();
    coords.resize(3, n);
    for (int v = 0; v < n; ++v) {
        const int r = topo->getRealVtxIx(v);
        // A vertex without a real counterpart gets NaN in all three rows. Its column is kept, so
        // column v is vertex v throughout.
        const Geom3Vtx* record = r < 0 ? nullptr : realGeom->getVtx(r);
        for (int j = 0; j < 3; ++j)
            coords(j, v) = record ? record->getCoord(j) : vnGetNaN();
    }
}

void Geom3Virtual::getEdgAdjFac(int edg, vnvec::SmallSet<std::pair<int, int>, 4>& out) const
{
    // A filled cache is used, but an empty one is not filled here: a single edge is answered from
    // its real members without building the whole adjacency. An edge outside the cached list makes
    // at() throw.
    if (const std::shared_ptr<vngeom::DomAdj> cached = adjcache::read(adjCache)) {
        out = cached->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions).at(static_cast<std::size_t>(edg));
        return;
    }
    vngeom::VirtualEnt::RealEntList reals;
    topo->getRealEnt(1, edg, reals, false);
    const auto faceOf = [this](int realFace) { return topo->getVirtualEntIx(2, realFace); };
    const auto flipped = [this](int realFace, int face) {
        // A face that is not virtual has the orientation of its real face, so only members of a
        // virtual face can lie reversed.
        return topo->isVirtualEnt(2, face) && topo->getRealFacDirection(realFace) == vngeom::DirAgainst;
    };
    G3vCoreFaces realFaces;
    g3vCoreEdgeFaces(*realGeom, reals, faceOf, flipped, realFaces, out);
}

void Geom3Virtual::getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const
{
    const int n = getNumEdg();
    edgFac.resize(static_cast<std::size_t>(std::max(n, 0)));
    if (const std::shared_ptr<vngeom::DomAdj> cached = adjcache::read(adjCache)) {
        const vngeom::DomAdj::AdjLists& lists = cached->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
        for (int e = 0; e < n; ++e)
            edgFac[static_cast<std::size_t>(e)] = lists.at(static_cast<std::size_t>(e));
        return;
    }
    // The same result as getEdgAdjFac for every edge, but the real-to-virtual table is fetched
    // once instead of asking the topology for each face.
    const std::vector<int> faceOf = topo->getRealToVirtualIndices(2, false);
    // Per real face whether it lies reversed in its virtual face; -1 until asked.
    std::vector<signed char> reversed(faceOf.size(), -1);
    const auto flipped = [&](int realFace, int face) {
        signed char& known = reversed.at(static_cast<std::size_t>(realFace));
        // One value per real face is enough, because the table assigns each real face to a single
        // virtual one.
        if (known < 0)
            known = topo->isVirtualEnt(2, face) && topo->getRealFacDirection(realFace) == vngeom::DirAgainst;
        return known == 1;
    };
    const auto virtualFace = [&](int realFace) { return faceOf.at(static_cast<std::size_t>(realFace)); };
    vngeom::VirtualEnt::RealEntList reals;
    G3vCoreFaces realFaces;
    for (int e = 0; e < n; ++e) {
        // The list is reused for all edges to save allocations, so it has to be emptied before
        // each one.
        reals.clear();
        topo->getRealEnt(1, e, reals, false);
        g3vCoreEdgeFaces(*realGeom, reals, virtualFace, flipped, realFaces, edgFac[static_cast<std::size_t>(e)]);
    }
}

void Geom3Virtual::fillParRepData(VirtualFacFac& rec, const std::vector<int>& vtx) const
{
    const std::size_t n = rec.vertices.size();
    rec.vertexParams.resize(n);
    // The entries of vtx go with rec.vertices by position; a shorter vtx makes at() throw. The
    // parameters have to be complete before the singular edge test below, which reads them.
    for (std::size_t i = 0; i < n; ++i)
        getVtxParFac(rec.realFac, vtx.at(i), rec.vertexParams[i]);
    // Every vertex starts as not singular, so the test below only has to mark the exceptions. Its
    // first tolerance grows with the size of the geometry.
    rec.singular.assign(n, vngeom::SingularNone);
    realGeom->getFacMfd(rec.realFac)->singularEdge(rec.vertexParams, getGScale(FirstBox) * 1e-8, 1e-4, rec.singular);
    realGeom->getFacParBox(rec.parBox, rec.realFac);
}

void Geom3Virtual::virtualize(vnbase::Prop& in, vnbase::Prop& out) { virtualizeVirtual(in, out); }

void Geom3Virtual::getUpDownExt(Array<int, 2>& out) const
{
    Array<int, 2> real;
    realGeom->getUpDown(real, false);
    const std::vector<int> domainOf = topo->getRealToVirtualIndices(3, false);
    const int n = getNumFac();
    out.resize(2, n);
    vngeom::VirtualEnt::RealEntList kept;
    for (int f = 0; f < n; ++f) {
        kept.clear();
        topo->getKeptRealEnt(2, f, kept, false);
        // The first kept real face speaks for the whole virtual face. Without one, both sides are
        // set to 0.
        const int r = kept.empty() ? -1 : kept.front().first;
        if (r < 0) {
            adjpairs::rowAt(out, 0, f) = adjpairs::rowAt(out, 1, f) = 0;
            continue;
        }
        const vngeom::Direction dir = kept.front().second;
        // If the real face lies against the virtual one, its two rows trade places: row ^ 1 turns
        // 0 into 1 and 1 into 0.
        const int swap = dir == vngeom::DirAgainst ? 1 : 0;
        for (int row = 0; row < 2; ++row) {
            const int d = adjpairs::rowAt(real, row, r);
            // Domains count from 1 here and 0 is the exterior, while domainOf counts from 0. If d
            // is 3 and domainOf[2] is 1, the result is 2; an entry of -1 becomes 0, the exterior.
            adjpairs::rowAt(out, row ^ swap, f) = d > 0 ? domainOf.at(static_cast<std::size_t>(d - 1)) + 1 : 0;
        }
    }
}

// The boxes are those of the real geometry, so entities the topology has removed or ignored still
// count towards them. They are also shared with every object over the same real geometry.
std::shared_ptr<vngeom::Box> Geom3Virtual::getCoordBox(BoxType type) const { return realGeom->getCoordBox(type); }

std::shared_ptr<vngeom::Box> Geom3Virtual::makeBox(BoxType type) const { return realGeom->getCoordBox(type); }

std::shared_ptr<vngeom::Box>& Geom3Virtual::getBox(BoxType type) const { return realGeom->getBox(type); }

// Anything that is not an assembly counts as a single part.
int Geom3Virtual::getNumParts() const { return realGeom->isAssembly() ? realGeom->getNumParts() : 1; }

void Geom3Virtual::getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                                     BoxType type) const
{
    getSubMinMaxCoordVirtual(dom, minCoord, maxCoord, type);
}
