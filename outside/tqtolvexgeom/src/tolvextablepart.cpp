/*
 * Holds a 2D or 3D geometry part as tables of vertices, edges and faces that refer to each other
 * by index, and answers queries on them. Tables read from a stream pass checkPartTables before
 * they replace the old ones, and the other methods index the tables on the strength of those
 * checks. Adjacency, isolated entities and boxes are worked out from tables_ on request. Splitting
 * an edge turns positions into curve parameters and points first and changes the tables last;
 * after a change of tables_, resetDerived has to run.
 */
#include "tqtolvexgeom/tolvextablepart.h"

#include "tableedit.h"
#include "tableprefetch.h"
#include "tablepartrecord.h"

#include "tqgeom/box.h"
#include "tqgeom/csgparam.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"
#include "tqtolvexgeom/arclengthapprox.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

using tqtolvexgeom::PartTables;

namespace {

constexpr const char* SOURCE = "tolvextablepart";

// The record version written; newer ones are refused.
constexpr unsigned int recordVersion = 1;

// Declared noreturn, as badTable is, so code after a call may rely on the condition just tested.
[[noreturn]] void refuse(int line) { throw vnbase::Exception(SOURCE, line, "Unsupported_operation_on_this_type_of_object"); }

[[noreturn]] void badTable(int line, const std::string& detail)
{
    throw vnbase::Exception(SOURCE, line, "Internal_geometry_error", detail);
}

// Domains are numbered from 1 up, voids from -1 down, and 0 is neither. With 2 domains and 1 void
// the valid regions are -1 to 2.
bool isRegion(int region, const PartTables& t) { return region >= -t.numVoids && region <= t.numDomains; }

// The pointer does not own the curve and lives as long as the edge holds it. In 3D it may be null,
// for an edge given by a polyline.
template <int D>
const tqtolvexgeom::Curve<D>* curveOf(const PartTables::Edge& e)
{
    if constexpr (D == 2)
        return e.curve2.get();
    else
        return e.curve3.get();
}

// The edge must have a curve. In 2D the third coordinate stays 0, so the point can be compared
// directly with a vertex.
template <int D>
vnvec::DVec3 curvePoint(const PartTables::Edge& e, double t)
{
    double x[3] = {0, 0, 0};
    curveOf<D>(e)->evalDeriv(0, x, nullptr, nullptr, nullptr, t);
    return {x[0], x[1], x[2]};
}

// The box of the point in D coordinates.
template <int D>
vngeom::Box pointBox(const vnvec::DVec3& p)
{
    if constexpr (D == 2)
        return vngeom::Box(vnvec::DVec2(p.x(), p.y()), vnvec::DVec2(p.x(), p.y()));
    else
        return vngeom::Box(p, p);
}

template <int D>
vngeom::Box edgeBox(const PartTables::Edge& e)
{
    if (!curveOf<D>(e)) {
        // Its polyline; the vertices add the ends.
        vngeom::Box box;
        for (const auto& p : e.polyline)
            box.extend(pointBox<D>(p));
        return box;
    }
    // An edge may run against its curve with t0 > t1, but the parameter box needs its bounds in
    // ascending order.
    const auto box = curveOf<D>(e)->getCoordBoxForParBox(vngeom::Box(std::min(e.t0, e.t1), std::max(e.t0, e.t1)));
    return box ? *box : vngeom::Box();
}

// Covers the face's whole parameter rectangle and not just the part inside its edges, so the box
// can be larger than the face. The surface must be present.
vngeom::Box faceBox(const PartTables::Face& f)
{
    const auto box = f.surface->getCoordBoxForParBox(
        vngeom::Box(vnvec::DVec2(f.umin, f.vmin), vnvec::DVec2(f.umax, f.vmax)));
    return box ? *box : vngeom::Box();
}

// The scale of the vertex coordinates, 1 when they are all 0.
double vertexScale(const PartTables& t)
{
    // Largest absolute coordinate: (0, 0, 0) and (3, -8, 0) give 8. Tolerances are multiplied by
    // it, and the fallback 1 keeps them from becoming 0.
    double scale = 0;
    for (const auto& v : t.vertices)
        scale = std::max({scale, std::abs(v.coord.x()), std::abs(v.coord.y()), std::abs(v.coord.z())});
    return scale == 0 ? 1.0 : scale;
}

// The vertices some edge ends at; indices outside the tables (not yet checked) are skipped.
std::vector<bool> onEdge(const PartTables& t)
{
    std::vector<bool> used(t.vertices.size(), false);
    for (const auto& e : t.edges)
        for (const int v : {e.start, e.end})
            if (v >= 0 && v < static_cast<int>(used.size()))
                used[v] = true;
    return used;
}

// The edges some face's list holds (none in 2D); indices outside the tables (not yet checked)
// are skipped.
std::vector<bool> onFace(const PartTables& t)
{
    std::vector<bool> used(t.edges.size(), false);
    for (const auto& f : t.faces)
        for (const auto& [e, code] : f.edges)
            if (e >= 0 && e < static_cast<int>(used.size()))
                used[e] = true;
    return used;
}

// The vertices lying isolated in a region: on no edge and, in 3D, inside no face.
std::vector<bool> isolatedVertices(const PartTables& t)
{
    // Starts from the vertices on edges and inverts the flags in place. In 2D the face test has no
    // effect, because checkVertices insists on -1 there.
    std::vector<bool> isolated = onEdge(t);
    for (std::size_t v = 0; v < isolated.size(); ++v)
        isolated[v] = !isolated[v] && t.vertices[v].face < 0;
    return isolated;
}

// The largest distance of an edge's curve end from its vertex.
template <int D>
double endpointMiss(const PartTables& t, const PartTables::Edge& e)
{
    // Indexes the vertices without a check and evaluates the curve, so call it only for an edge
    // with valid vertex indices and a curve. t0 belongs to the start vertex and t1 to the end
    // vertex.
    return std::max((curvePoint<D>(e, e.t0) - t.vertices[e.start].coord).norm(),
                    (curvePoint<D>(e, e.t1) - t.vertices[e.end].coord).norm());
}

// The up and down regions of the boundary entities.
template <int D>
std::vector<std::pair<int, int>> upDownOf(const PartTables& t)
{
    // Entry k belongs to edge k in 2D and to face k in 3D; getSubMinMaxCoord relies on this
    // numbering.
    std::vector<std::pair<int, int>> out;
    if constexpr (D == 2)
        for (const auto& e : t.edges)
            out.emplace_back(e.up, e.down);
    else
        for (const auto& f : t.faces)
            out.emplace_back(f.up, f.down);
    return out;
}

template <int D>
void checkVertices(const PartTables& t)
{
    const int nF = static_cast<int>(t.faces.size());
    for (std::size_t v = 0; v < t.vertices.size(); ++v) {
        const auto& vertex = t.vertices[v];
        // Built only for a refusal.
        const auto name = [v] { return "vertex " + std::to_string(v); };
        // Comes first, as checkEdges derives its tolerance from these coordinates.
        if (!std::isfinite(vertex.coord.x()) || !std::isfinite(vertex.coord.y()) || !std::isfinite(vertex.coord.z()))
            badTable(__LINE__, name() + ": coordinates not finite");
        // A 2D part has no faces, so a vertex that names one is refused here too.
        if (!isRegion(vertex.region, t) || (D == 2 && vertex.face != -1))
            badTable(__LINE__, name() + ": region out of range");
        // -1 stands for no face and is the one negative value allowed.
        if (vertex.face < -1 || vertex.face >= nF)
            badTable(__LINE__, name() + ": face out of range");
    }
}

template <int D>
void checkEdges(const PartTables& t)
{
    const int nV = static_cast<int>(t.vertices.size());
    // Relative to the size of the part: with a largest coordinate of 100, a curve end may lie a
    // hundred times farther from its vertex than with 1.
    const double tol = vngeom::CsgParam::defaultGTol * vertexScale(t);
    for (std::size_t k = 0; k < t.edges.size(); ++k) {
        tqtolvexgeom::prefetchAhead(t.edges, k, curveOf<D>);
        const auto& edge = t.edges[k];
        const auto name = [k] { return "edge " + std::to_string(k); };
        // Must precede endpointMiss, which uses both indices unchecked.
        if (edge.start < 0 || edge.start >= nV || edge.end < 0 || edge.end >= nV)
            badTable(__LINE__, name() + ": vertex out of range");
        const auto* curve = curveOf<D>(edge);
        if (!curve && D == 2)
            badTable(__LINE__, name() + ": no curve");
        if (!isRegion(edge.up, t) || !isRegion(edge.down, t) || !isRegion(edge.region, t))
            badTable(__LINE__, name() + ": region out of range");
        // Reached only in 3D. Such an edge consists of its polyline, which may be empty, and has
        // no parameters or curve ends to check.
        if (!curve) {
            for (const auto& p : edge.polyline)
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
                    badTable(__LINE__, name() + ": polyline point not finite");
            continue;
        }
        // The two descriptions exclude each other, so code that finds a curve need not look at the
        // polyline.
        if (!edge.polyline.empty())
            badTable(__LINE__, name() + ": polyline beside a curve");
        const double lo = curve->getParMin(0), hi = curve->getParMax(0);
        // The negated form refuses a NaN parameter too, before the curve is evaluated at it. The
        // tolerance lets rounded parameters lie slightly outside the curve's range.
        for (double p : {edge.t0, edge.t1})
            if (!(p >= lo - tol && p <= hi + tol))
                badTable(__LINE__, name() + ": parameter outside the curve");
        if (endpointMiss<D>(t, edge) > tol)
            badTable(__LINE__, name() + ": curve misses an end vertex");
    }
}

// Does nothing in 2D, where checkPartTables has already made sure that there are no faces.
void checkFaces(const PartTables& t)
{
    const int nE = static_cast<int>(t.edges.size());
    for (std::size_t k = 0; k < t.faces.size(); ++k) {
        tqtolvexgeom::prefetchAhead(t.faces, k, [](const PartTables::Face& f) { return f.surface.get(); });
        tqtolvexgeom::prefetchAhead(t.faces, k, [](const PartTables::Face& f) { return f.edges.data(); });
        const auto& face = t.faces[k];
        const auto name = [k] { return "face " + std::to_string(k); };
        if (!isRegion(face.up, t) || !isRegion(face.down, t))
            badTable(__LINE__, name() + ": region out of range");
        if (!face.surface)
            badTable(__LINE__, name() + ": no surface");
        if (face.sense != 1 && face.sense != -1)
            badTable(__LINE__, name() + ": sense not +1 or -1");
        const auto& s = *face.surface;
        // Strict where the edge check is lenient: the rectangle must have positive extent in both
        // directions and lie within the surface's range without tolerance.
        if (!(face.umin < face.umax && face.vmin < face.vmax && face.umin >= s.getParMin(0) &&
              face.umax <= s.getParMax(0) && face.vmin >= s.getParMin(1) && face.vmax <= s.getParMax(1)))
            badTable(__LINE__, name() + ": parameter box outside the surface");
        for (const auto& [e, code] : face.edges) {
            if (e < 0 || e >= nE)
                badTable(__LINE__, name() + ": edge out of range");
            if (code != 1 && code != -1 && code != 2)
                badTable(__LINE__, name() + ": edge code not +1, -1 or 2");
        }
    }
}

// The region references the tables hold: two per boundary entity, one per isolated entity.
template <int D>
std::int64_t regionReferences(const PartTables& t)
{
    // Example in 2D: a square of 4 edges without isolated vertices has 2 * 4 = 8 references, so
    // its domains and voids may number 8 at most. In 3D an edge on no face counts once.
    const std::vector<bool> isolated = isolatedVertices(t);
    std::int64_t n = std::count(isolated.begin(), isolated.end(), true);
    if constexpr (D == 2) {
        n += 2 * static_cast<std::int64_t>(t.edges.size());
    } else {
        const std::vector<bool> onFaces = onFace(t);
        n += 2 * static_cast<std::int64_t>(t.faces.size()) + std::count(onFaces.begin(), onFaces.end(), false);
    }
    return n;
}

// The order matters: the dimension decides which curve pointer counts, the region counts must not
// be negative before isRegion uses them, and vertices are checked before the edges that refer to
// them. The first violation throws.
template <int D>
void checkPartTables(const PartTables& t)
{
    if (t.sdim != D || (D == 2 && !t.faces.empty()))
        badTable(__LINE__, "tables: not " + std::to_string(D) + "D");
    if (t.numDomains < 0 || t.numVoids < 0)
        badTable(__LINE__, "domains: negative count");
    checkVertices<D>(t);
    checkEdges<D>(t);
    checkFaces(t);
    // Ties the two counts to the size of the tables, so a large number in a stream cannot pass on
    // its own. The sum is taken in 64 bits because two large int values could overflow.
    if (static_cast<std::int64_t>(t.numDomains) + t.numVoids > regionReferences<D>(t))
        badTable(__LINE__, "domains: more domains and voids than the entities name");
}

// Drops the pointers of the list in order, asking a few places ahead for their objects.
template <typename T>
void releaseAhead(std::vector<std::shared_ptr<T>>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        tqtolvexgeom::prefetchAhead(list, i, [](const std::shared_ptr<T>& p) { return p.get(); });
        list[i].reset();
    }
}

// Drops the curves and surfaces of the tables and the edge lists of their faces in order, asking
// a few places ahead likewise.
void releaseManifolds(PartTables& t)
{
    for (std::size_t e = 0; e < t.edges.size(); ++e) {
        tqtolvexgeom::prefetchAhead(t.edges, e, [](const PartTables::Edge& edge) {
            // Both pointers are brought to one type for the conditional; the address alone is
            // wanted here, not the type.
            return edge.curve3 ? static_cast<const void*>(edge.curve3.get()) : edge.curve2.get();
        });
        t.edges[e].curve2.reset();
        t.edges[e].curve3.reset();
    }
    for (std::size_t f = 0; f < t.faces.size(); ++f) {
        tqtolvexgeom::prefetchAhead(t.faces, f, [](const PartTables::Face& face) { return face.surface.get(); });
        tqtolvexgeom::prefetchAhead(t.faces, f, [](const PartTables::Face& face) { return face.edges.data(); });
        t.faces[f].surface.reset();
        // Swapping with an empty vector gives the memory back at once, whereas clear would keep
        // the capacity.
        std::vector<std::pair<int, int>>().swap(t.faces[f].edges);
    }
}

PartTables emptyTables(int sdim)
{
    PartTables t;
    t.sdim = sdim;
    return t;
}

}  // namespace

template <class Base>
TolvexTablePart<Base>::TolvexTablePart() : TolvexTablePart(emptyTables(SDIM))
{
}

// Takes the tables over as they are; checkTables is the separate step that refuses inconsistent
// ones. The default constructor passes empty tables of the right dimension.
template <class Base>
TolvexTablePart<Base>::TolvexTablePart(PartTables tables) : tables_(std::move(tables))
{
    indexManifolds();
}

// The tables hold shared pointers, so the copy shares its curves and surfaces with other, while
// indices, coordinates and polylines are its own. The index of manifolds is built anew from the
// copied tables.
template <class Base>
TolvexTablePart<Base>::TolvexTablePart(const TolvexTablePart& other)
    : Base(other), tables_(other.tables_)
{
    indexManifolds();
}

template <class Base>
TolvexTablePart<Base>::~TolvexTablePart()
{
    // What the members' destructors would drop, in an order whose cache misses overlap.
    releaseAhead(surfaceList_);
    releaseAhead(curveList_);
    releaseManifolds(tables_);
}

template <class Base>
void TolvexTablePart<Base>::checkTables() const
{
    checkPartTables<SDIM>(tables_);
}

// Writes version, type, both tolerances, the void flag, tables and attributes; deserializeRaw
// reads in just this order. A change of the format needs a higher recordVersion, so that older
// readers refuse the data instead of misreading it.
template <class Base>
void TolvexTablePart<Base>::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    out << recordVersion;
    out.writeComment("version");
    out << this->type;
    out.writeComment("type");
    out << this->gtol;
    out.writeComment("gtol");
    out << this->resTol;
    out.writeComment("resTol");
    out << this->voidsLabeled;
    out.writeComment("voidsLabeled");
    tqtolvexgeom::writeTables(out, tables_);
    this->serializeAttributes(out, options);
}

// Reads everything into locals and checks it before the part changes, so a failure up to and
// including the attributes leaves the old tables and attributes in place.
template <class Base>
void TolvexTablePart<Base>::deserializeRaw(ISerialStream& in)
{
    unsigned int version;
    in >> version;
    if (version > recordVersion)
        throw vnbase::Exception(SOURCE, __LINE__, "Incompatible_native_file_version");
    int type;
    double gtol, resTol;
    bool voidsLabeled;
    in >> type >> gtol >> resTol >> voidsLabeled;
    // The types of a part; the save refuses any other.
    if (type < -1 || type > SDIM)
        throw vnbase::Exception(SOURCE, __LINE__, "Internal_geometry_error", "Invalid geometry object type:", type);
    // The version goes along because older versions are accepted.
    PartTables tables = tqtolvexgeom::readTables(in, SDIM, version);
    checkPartTables<SDIM>(tables);
    std::vector<std::shared_ptr<vnbase::Attribute>> kept;
    // Sets the old attributes aside and leaves an empty list to read into, so old and new ones do
    // not mix.
    kept.swap(this->attributes);
    try {
        this->deserializeAttributes(in);
    } catch (...) {
        // Puts the old attributes back; those read before the failure are destroyed together with
        // kept.
        this->attributes.swap(kept);
        throw;
    }
    tables_ = std::move(tables);
    resetDerived();
    this->init(type, gtol, resTol);
    this->voidsLabeled = voidsLabeled;
}

// The reference points into tables_ and must not be used after the tables have changed. Numbers
// start at 0.
template <class Base>
const PartTables::Edge& TolvexTablePart<Base>::edgeAt(int edge) const
{
    if (edge < 0 || edge >= getNumEdg())
        badTable(__LINE__, "edge " + std::to_string(edge) + ": no such edge");
    return tables_.edges[edge];
}

template <class Base>
const PartTables::Face& TolvexTablePart<Base>::faceAt(int face) const
{
    if (face < 0 || face >= static_cast<int>(tables_.faces.size()))
        badTable(__LINE__, "face " + std::to_string(face) + ": no such face");
    return tables_.faces[face];
}

// Call this after each change of tables_, as deserializeRaw and splitEdge do; otherwise the
// manifold index, entity data, boxes and adjacency would still describe the old tables.
template <class Base>
void TolvexTablePart<Base>::resetDerived()
{
    indexManifolds();
    resetEntityData();
    this->resetBoxes();
    this->resetAdjCache();
}

// Counts the entities of one dimension that touch no domain, where a region below 1 means a void
// or 0. An edge in 2D with up 0 and down -1 counts, one with up 1 and down 0 does not. The full
// dimension gives the number of domains, and the edges of a 3D part give 0.
template <class Base>
int TolvexTablePart<Base>::tableNumFreeIsolEnt(int dim) const
{
    int n = 0;
    if (dim == 0) {
        const std::vector<bool> isolated = isolatedVertices(tables_);
        for (std::size_t v = 0; v < isolated.size(); ++v)
            n += isolated[v] && tables_.vertices[v].region < 1;
    } else if (dim == SDIM - 1) {
        for (const auto& [up, down] : upDownOf<SDIM>(tables_))
            n += up < 1 && down < 1;
    } else if (dim == SDIM) {
        n = getNumDom();
    }
    return n;
}

// Solid means at least one domain and nothing free in any lower dimension; one stray vertex
// outside the domains is enough to make it false.
template <class Base>
bool TolvexTablePart<Base>::isSolid() const
{
    bool solid = getNumDom() >= 1;
    for (int d = 0; d < SDIM; ++d)
        solid = solid && this->getNumFreeIsolEnt(d) == 0;
    return solid;
}

// One pair per vertex: whether it is isolated, and its region if so. The region is as stored,
// negative for a void; other vertices get 0, so test the flag before reading it.
template <class Base>
void TolvexTablePart<Base>::tableVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    const std::vector<bool> isolated = isolatedVertices(tables_);
    out.resize(isolated.size());
    for (std::size_t v = 0; v < isolated.size(); ++v)
        out[v] = isolated[v] ? std::pair(true, tables_.vertices[v].region) : std::pair(false, 0);
}

template <class Base>
void TolvexTablePart<Base>::tableEdgVtx(Array<int, 2>& out) const
{
    out.resize(2, getNumEdg());
    for (int e = 0; e < getNumEdg(); ++e) {
        out(0, e) = tables_.edges[e].start;
        out(1, e) = tables_.edges[e].end;
    }
}

// Column k holds the up region in row 0 and the down region in row 1 of edge k in 2D or face k in
// 3D. Voids keep their negative numbers.
template <class Base>
void TolvexTablePart<Base>::tableUpDownExt(Array<int, 2>& out) const
{
    const auto upDown = upDownOf<SDIM>(tables_);
    out.resize(2, upDown.size());
    for (std::size_t k = 0; k < upDown.size(); ++k) {
        out(0, k) = upDown[k].first;
        out(1, k) = upDown[k].second;
    }
}

// Vertices are added too because edges without a curve may have an empty polyline and isolated
// vertices lie on no edge. Face boxes cover whole parameter rectangles, so the result can be
// larger than the part.
template <class Base>
std::shared_ptr<vngeom::Box> TolvexTablePart<Base>::makeBox(GeomMesh::BoxType) const
{
    auto box = std::make_shared<vngeom::Box>();
    for (const auto& v : tables_.vertices)
        box->extend(pointBox<SDIM>(v.coord));
    for (const auto& e : tables_.edges)
        box->extend(edgeBox<SDIM>(e));
    for (const auto& f : tables_.faces)
        box->extend(faceBox(f));
    return box;
}

// Unites the boxes of what borders or lies in region dom: boundary entities with it on either
// side, then in 3D edges on no face, then isolated vertices. dom may be 0 or a negative void
// number as well.
template <class Base>
void TolvexTablePart<Base>::getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                                              GeomMesh::BoxType) const
{
    vngeom::Box box;
    const auto upDown = upDownOf<SDIM>(tables_);
    for (std::size_t k = 0; k < upDown.size(); ++k)
        if (upDown[k].first == dom || upDown[k].second == dom)
            box.extend(SDIM == 2 ? edgeBox<SDIM>(tables_.edges[k]) : faceBox(tables_.faces[k]));
    const std::vector<bool> bounded = onFace(tables_);
    // The dimension is part of the loop condition because in 2D no edge is on a face, and the
    // edges have already been handled through their up and down regions.
    for (std::size_t e = 0; SDIM == 3 && e < bounded.size(); ++e)
        if (!bounded[e] && tables_.edges[e].region == dom)
            box.extend(edgeBox<SDIM>(tables_.edges[e]));
    const std::vector<bool> isolated = isolatedVertices(tables_);
    for (std::size_t v = 0; v < isolated.size(); ++v)
        if (isolated[v] && tables_.vertices[v].region == dom)
            box.extend(pointBox<SDIM>(tables_.vertices[v].coord));
    minCoord = box.getMinCoord();
    maxCoord = box.getMaxCoord();
}

// Curves come first in edge order, then surfaces in face order. In 3D edges without a curve leave
// no gap: if the second of three has none, the curves of the first and third are neighbours, so a
// position is not an edge number.
template <class Base>
std::vector<std::shared_ptr<GeomMfd>> TolvexTablePart<Base>::getManifolds() const
{
    std::vector<std::shared_ptr<GeomMfd>> manifolds;
    for (const auto& e : tables_.edges)
        if constexpr (SDIM == 2)
            manifolds.push_back(e.curve2);
        else if (e.curve3)
            manifolds.push_back(e.curve3);
    for (const auto& f : tables_.faces)
        manifolds.push_back(f.surface);
    return manifolds;
}

// tol is relative: with 1e-6 and a largest coordinate of 100, a curve end may miss its vertex by
// 1e-4. Edges without a curve are passed over.
template <class Base>
void TolvexTablePart<Base>::checkValidityImpl(double tol) const
{
    const double limit = tol * vertexScale(tables_);
    for (const auto& e : tables_.edges)
        if (curveOf<SDIM>(e) && endpointMiss<SDIM>(tables_, e) > limit)
            throw vnbase::Exception(SOURCE, __LINE__, "The_checked_geometry_is_invalid");
}

// The values are fractions of the edge's arc length between 0 and 1, not parameters of its curve,
// and must ascend.
template <class Base>
void TolvexTablePart<Base>::partitionEdgeFromParam(int edge, const std::vector<double>& params, bool,
                                                   std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    splitEdge(edge, params, newVertices, newEdges);
}

template <class Base>
void TolvexTablePart<Base>::partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool,
                                                   std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    splitEdge(edge, footPositions(edge, coords), newVertices, newEdges);
}

template <class Base>
std::vector<double> TolvexTablePart<Base>::footPositions(int edge, const std::vector<double>& coords) const
{
    using Point = std::conditional_t<SDIM == 2, vnvec::DVec2, vnvec::DVec3>;
    // Called for its range check alone, before the edge number is used any further.
    edgeAt(edge);
    if (coords.size() % SDIM != 0)
        badTable(__LINE__, "edge " + std::to_string(edge) + ": coordinates not a whole number of points");
    const std::size_t n = coords.size() / SDIM;
    std::vector<Point> points(n);
    for (std::size_t k = 0; k < n; ++k)
        for (int c = 0; c < SDIM; ++c)
            points[k][c] = coords[k * SDIM + c];
    const EdgePolygon& polygon = *this->getEdgePolygon(edge, false);
    std::vector<double> s(n), dist(n);
    polygon.edgeProject(static_cast<int>(n), points.data(), s.data(), dist.data(), this->getAbsTol());
    const double length = polygon.getArcLength();
    // Turns arc lengths into fractions, the unit splitEdge expects: a foot at 3 on an edge of
    // length 12 becomes 0.25.
    for (double& position : s)
        position /= length;
    // splitEdge needs ascending positions, while the caller's points may come in any order. New
    // vertices thus follow the edge, not the input.
    std::sort(s.begin(), s.end());
    return s;
}

template <class Base>
void TolvexTablePart<Base>::splitEdge(int edge, const std::vector<double>& positions, std::vector<int>& newVertices,
                                      std::vector<int>& newEdges)
{
    // The copy shares ownership of the curve, so the reference taken below stays valid through the
    // call, including the change of tables_.
    const PartTables::Edge whole = edgeAt(edge);
    if (!curveOf<SDIM>(whole))
        refuse(__LINE__);
    const auto& curve = *curveOf<SDIM>(whole);
    const double tol = this->getAbsTol();
    const double length = tqtolvexgeom::curveLength<SDIM>(curve, whole.t0, whole.t1, tol);
    std::vector<double> cuts;
    double last = 0;
    for (double p : positions) {
        // With last starting at 0, the same test keeps the first cut away from the start and later
        // cuts away from each other. For length 10 and tolerance 0.01, positions 0.5 and 0.5005
        // are only 0.005 apart and are refused. Unsorted or repeated positions and NaN fail as
        // well.
        if (!(p > 0 && p < 1 && (p - last) * length > tol && (1 - p) * length > tol))
            badTable(__LINE__, "edge " + std::to_string(edge) + ": partition position outside the edge or too close "
                                                                "to an end or another position");
        // A curve's parameter need not be proportional to length; on an ellipse it is an angle.
        // Hence the conversion from length to parameter.
        cuts.push_back(tqtolvexgeom::curveParamAtLength<SDIM>(curve, whole.t0, whole.t1, p * length, tol));
        last = p;
    }

    std::vector<vnvec::DVec3> points;
    for (double c : cuts)
        points.push_back(curvePoint<SDIM>(whole, c));
    // First change to the part: a refused position throws before this line and leaves the tables
    // as they were.
    tqtolvexgeom::splitTableEdge(tables_, edge, cuts, points, newVertices, newEdges);
    resetDerived();
}

// The member definitions are in this source file, so the bases the class can be used with are
// those instantiated here.
template class TolvexTablePart<Geom2Part>;
template class TolvexTablePart<Geom3Part>;
