/*
 * Implements the solid part over its tables, with a record for each vertex, edge and face and an
 * index from each edge to the faces that list it. The records and the index are derived from the
 * tables and rebuilt together whenever the part is constructed. Turning an edge or face edits the
 * tables in place, and the direction codes in the face lists are changed along with it. The angle
 * between two faces combines those codes with normals sampled at three points of the shared edge.
 */
#include "tqtolvexgeom/tolvex3part.h"


#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqgeom/istraight.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tablerecords3.h"
#include "tqtolvexgeom/geometrytessellation.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <span>
#include <string>

// Deques keep the address of an element when more are appended. The edge and face lists hold plain
// pointers into them, so the records must live as long as those lists.
struct Tolvex3Part::Records {
    std::deque<tqtolvexgeom::TableVertex3> vertices;
    std::deque<tqtolvexgeom::TableEdge3> edges;
    std::deque<tqtolvexgeom::TableFace3> faces;
};

std::shared_ptr<Tolvex3Part> Tolvex3Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex3Part>(std::move(tables));
}

std::string Tolvex3Part::getClassID() const { return "TolvexPart3"; }

std::shared_ptr<Tolvex3Part> Tolvex3Part::copyWithCad(bool cad) const
{
    // Works on a copy of the tables, so only the new part's flag changes; its constructor then
    // builds records of its own.
    tqtolvexgeom::PartTables tables = getTables();
    tables.cad = cad;
    auto copy = std::make_shared<Tolvex3Part>(std::move(tables));
    duplicateGeom(*copy);
    return copy;
}

std::shared_ptr<Geom> Tolvex3Part::duplicate() const { return copyWithCad(hasCadRep()); }

void Tolvex3Part::getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const
{
    // edgeFaceSlots does no range check itself, so edgeAt has to see the index first.
    edgeAt(edge);
    out.clear();
    const auto& faces = getTables().faces;
    for (const auto& [f, slot] : edgeFaceSlots(edge)) out.push_back({f, faces[f].edges[slot].second});
}

// Each result pairs a face with the position of the edge in that face's list. The span looks into
// the stored index and is invalid after the next indexEdgeFaces.
std::span<const std::pair<int, int>> Tolvex3Part::edgeFaceSlots(int edge) const
{
    const auto e = static_cast<std::size_t>(edge);
    return std::span(edgeFaceSlots_).subspan(edgeFaceStart_[e], edgeFaceStart_[e + 1] - edgeFaceStart_[e]);
}

// Counts the listings of each edge, sums the counts to start offsets, then fills the slots. If
// face 0 lists edges 0 and 1 and face 1 lists edge 1, the offsets are {0, 1, 3} and the slots (0,
// 0), (0, 1), (1, 0); edge 1 owns the last two.
void Tolvex3Part::indexEdgeFaces()
{
    const tqtolvexgeom::PartTables& tables = getTables();
    // Both passes must skip the same invalid edge numbers, or the slots filled would not match the
    // slots counted.
    const auto edgeNamed = [&](int e) { return e >= 0 && e < static_cast<int>(tables.edges.size()); };
    // The extra entry lets the last edge find its end the same way as the others, and an edge on
    // no face gets an empty range.
    edgeFaceStart_.assign(tables.edges.size() + 1, 0);
    for (const auto& face : tables.faces)
        for (const auto& entry : face.edges)
            if (edgeNamed(entry.first)) ++edgeFaceStart_[static_cast<std::size_t>(entry.first) + 1];
    for (std::size_t e = 1; e < edgeFaceStart_.size(); ++e) edgeFaceStart_[e] += edgeFaceStart_[e - 1];
    edgeFaceSlots_.resize(edgeFaceStart_.back());
    // A separate cursor for each edge, so that filling doesn't shift the start offsets.
    std::vector<std::size_t> next(edgeFaceStart_.begin(), edgeFaceStart_.end() - 1);
    for (std::size_t f = 0; f < tables.faces.size(); ++f) {
        const auto& entries = tables.faces[f].edges;
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (edgeNamed(entries[k].first))
                edgeFaceSlots_[next[static_cast<std::size_t>(entries[k].first)]++] = {static_cast<int>(f),
                                                                                 static_cast<int>(k)};
    }
}

std::shared_ptr<Geom> Tolvex3Part::convertToTolvex() const
{
    if (!hasCadRep())
        throw vnbase::Exception("tolvex3part", __LINE__, "Unsupported_operation_on_this_type_of_object");
    return copyWithCad(false);
}

std::string Tolvex3Part::getBodyID() const
{
    if (!hasCadRep())
        return Geom3Part::getBodyID();
    return getTables().bodyId;
}

std::shared_ptr<AssocHistory> Tolvex3Part::calcCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                            bool flag) const
{
    if (!hasCadRep() || !getTables().cadLink)
        return Geom3Part::calcCADLinkAssoc(geoms, flag);
    // Hands out a new copy, so changes to the result don't reach the stored link.
    return std::make_shared<AssocHistory>(*getTables().cadLink);
}

Tolvex3Part::Tolvex3Part() { resetEntityData(); }

Tolvex3Part::Tolvex3Part(tqtolvexgeom::PartTables tables) : TolvexTablePart<Geom3Part>(std::move(tables))
{
    resetEntityData();
}

// The record lists are not copied, because the other part's plain pointers lead into its own
// records.
Tolvex3Part::Tolvex3Part(const Tolvex3Part& other)
    : TolvexTablePart<Geom3Part>(other), kernelArrays_(other.kernelArrays_)
{
    resetEntityData();
}

void Tolvex3Part::resetEntityData()
{
    const tqtolvexgeom::PartTables& tables = getTables();
    std::vector<std::pair<bool, int>> isolation;
    tableVtxIsolDomExt(isolation);
    auto records = std::make_shared<Records>();
    vertices_.clear();
    vertices_.reserve(tables.vertices.size());
    for (std::size_t v = 0; v < tables.vertices.size(); ++v) {
        records->vertices.emplace_back(tables.vertices[v], isolation[v].first, *this);
        vertices_.push_back(std::shared_ptr<Geom3Vtx>(records, &records->vertices.back()));
    }
    // Must run before the edges are built, since each edge record is told whether a face lists it.
    // The vertices come earlier still, because edge records are given the vertex list.
    indexEdgeFaces();
    edges_.clear();
    edges_.reserve(tables.edges.size());
    for (std::size_t e = 0; e < tables.edges.size(); ++e) {
        const bool onFace = !edgeFaceSlots(static_cast<int>(e)).empty();
        edges_.push_back(&records->edges.emplace_back(tables.edges[e], onFace, vertices_, *this));
    }
    faces_.clear();
    faces_.reserve(tables.faces.size());
    for (const auto& face : tables.faces)
        faces_.push_back(&records->faces.emplace_back(face, records));
    // Stored last, so the old records stay in place until the plain pointers to them have been
    // cleared.
    records_ = std::move(records);
}

namespace {

// The record of an index of the list, null outside it.
template <typename Record>
const auto* tolvex3partRecordAt(const std::vector<Record>& records, int i)
{
    // Dereferencing and taking the address again gives a plain pointer for both shared and plain
    // list entries.
    return i >= 0 && i < static_cast<int>(records.size()) ? &*records[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The part keeps ownership here and in the two getters below; callers must not delete the result
// or rely on it after the records are rebuilt.
const Geom3Vtx* Tolvex3Part::getVtx(int vtx) const { return tolvex3partRecordAt(vertices_, vtx); }

const Geom3Edg* Tolvex3Part::getEdg(int edg) const { return tolvex3partRecordAt(edges_, edg); }

const Geom3Fac* Tolvex3Part::getFac(int fac) const { return tolvex3partRecordAt(faces_, fac); }

namespace {

// Code 2 stands for both directions at once and has no opposite, while 1 and -1 change places.
int tolvex3partNegatedCode(int code) { return code == 2 ? 2 : -code; }

}  // namespace

void Tolvex3Part::swapEdgOrient(int edg)
{
    auto& tables = editTables();
    if (edg < 0 || edg >= static_cast<int>(tables.edges.size()))
        throw vnbase::Exception("tolvex3part", __LINE__, "Edge_index_not_valid", "Edge", edg);
    auto& edge = tables.edges[edg];
    // Ends and parameters are swapped together, so t0 still belongs to the start vertex. It may
    // now be larger than t1.
    std::swap(edge.start, edge.end);
    std::swap(edge.t0, edge.t1);
    // The codes are relative to the edge's direction, so each listing is negated to keep the face
    // boundaries running as before. The index stays valid because no listing moves.
    for (const auto& [f, slot] : edgeFaceSlots(edg)) {
        int& code = tables.faces[f].edges[slot].second;
        code = tolvex3partNegatedCode(code);
    }
    // The polygon follows the edge's direction, so it is reset once the ends have changed.
    edges_[static_cast<std::size_t>(edg)]->resetEdgePolygon();
}

void Tolvex3Part::swapFacOrient(int fac)
{
    auto& tables = editTables();
    if (fac < 0 || fac >= static_cast<int>(tables.faces.size()))
        throw vnbase::Exception("tolvex3part", __LINE__, "Internal_geometry_error", "Face", fac);
    auto& face = tables.faces[fac];
    // Sides, sense and edge codes have to change together: the normal is scaled by sense, and the
    // codes describe the boundary as seen from that normal. The surface itself is left alone.
    std::swap(face.up, face.down);
    face.sense = -face.sense;
    for (auto& entry : face.edges)
        entry.second = tolvex3partNegatedCode(entry.second);
}

void Tolvex3Part::getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const
{
    const auto& vertices = getTables().vertices;
    checkVertexIndex(vtx, __LINE__);
    double dist = 0;
    faceAt(fac).surface->surfProjectOne(vertices[vtx].coord, par, dist, getAbsTol(),
                                        std::numeric_limits<double>::infinity(), true, false);
}

void Tolvex3Part::getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const
{
    if (!dynamic_cast<const TolvexPlane*>(faceAt(fac).surface.get())) {
        Geom3Real::getFacNormalInVtx(fac, vtx, n);
        return;
    }
    // A plane's normal doesn't depend on the vertex, yet a wrong index is still rejected. The
    // parameters (0, 0) then serve for any vertex.
    checkVertexIndex(vtx, __LINE__);
    Geom3::faceNormal(fac, vngeom::Param2d{0.0, 0.0, fac}, n);
}

// The caller's line is passed in so that the exception points there and not to this helper.
void Tolvex3Part::checkVertexIndex(int vtx, int line) const
{
    if (vtx < 0 || vtx >= static_cast<int>(getTables().vertices.size()))
        throw vnbase::Exception("tolvex3part", line, "Internal_geometry_error", "Vertex", vtx);
}

namespace {

// Gives the code of the first listing if the face lists the edge twice, and 0 if it doesn't list
// it.
int tolvex3partEdgeCode(const tqtolvexgeom::PartTables::Face& face, int edge)
{
    for (const auto& [e, code] : face.edges)
        if (e == edge)
            return code;
    return 0;
}

}  // namespace

vnvec::DVec3 Tolvex3Part::orientedNormalAt(int fac, const vnvec::DVec3& x) const
{
    const auto& face = faceAt(fac);
    // A plane's derivatives are the same at every parameter: its normal needs no projection.
    vnvec::DVec2 par(0.0, 0.0);
    if (!dynamic_cast<const TolvexPlane*>(face.surface.get())) {
        double dist = 0;
        face.surface->surfProjectOne(x, par, dist, getAbsTol(), std::numeric_limits<double>::infinity(), true,
                                     false);
    }
    vnvec::DVec3 point, xu, xv;
    face.surface->evalDeriv(1, &point, &xu, &xv, nullptr, nullptr, nullptr, par[0], par[1]);
    const vnvec::DVec3 normal = vnvec::cross(xu, xv);
    // One factor both normalises and orients: a cross product (0, 0, 4) with sense -1 is
    // multiplied by -0.25 and gives (0, 0, -1).
    return normal * (face.sense / normal.norm());
}

std::array<vnvec::DVec3, 3> Tolvex3Part::edgeSamples(int edge) const
{
    std::array<vnvec::DVec3, 3> samples;
    const auto& e = edgeAt(edge);
    if (e.curve3) {
        // Start, middle and end by parameter. Without a curve, the middle is taken at half the arc
        // length of the edge's polygon instead.
        const double at[3] = {e.t0, 0.5 * (e.t0 + e.t1), e.t1};
        for (int k = 0; k < 3; ++k)
            e.curve3->evalDeriv(0, &samples[k][0], nullptr, nullptr, nullptr, at[k]);
        return samples;
    }
    const EdgePolygon& polygon = *getEdgePolygon(edge, false);
    const double length = polygon.getArcLength();
    const double at[3] = {0, 0.5 * length, length};
    polygon.edgeChainEval(3, at, 0, samples.data(), nullptr, nullptr, nullptr);
    return samples;
}

double Tolvex3Part::faceAngle(int edge, int fac1, int fac2) const
{
    // Neighbouring faces with matching orientation run along their shared edge in opposite
    // directions. Equal codes mean that one normal points to the other side, so the second is
    // flipped: coplanar faces with normals (0, 0, 1) and (0, 0, -1) then give angle 0.
    const bool sameWay = tolvex3partEdgeCode(faceAt(fac1), edge) == tolvex3partEdgeCode(faceAt(fac2), edge);
    double angle = 0;
    for (const vnvec::DVec3& x : edgeSamples(edge)) {
        const vnvec::DVec3 n1 = orientedNormalAt(fac1, x);
        const vnvec::DVec3 n2 = orientedNormalAt(fac2, x) * (sameWay ? -1.0 : 1.0);
        // Rounding can push the product of two unit vectors slightly past 1, where acos returns
        // NaN. The largest of the three angles wins, in radians from 0 to pi.
        angle = std::max(angle, std::acos(std::clamp(dot(n1, n2), -1.0, 1.0)));
    }
    return angle;
}

double Tolvex3Part::edgeMaxFaceAngleSingle(int e1, int f1, int, int f2, bool, vngeom::Direction,
                                           const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>&) const
{
    // An atomic increment, so concurrent calls of this const method are all counted.
    angleSingleCalls_.fetch_add(1);
    return faceAngle(e1, f1, f2);
}

std::shared_ptr<vndatacarrier::RenderDrawGeom> Tolvex3Part::generateRenderDraw(
    const std::shared_ptr<GeomMesh>& geometry, int) const
{
    // Works from the geometry argument alone; this part's own tables are not read.
    return tqtolvexgeom::tessellateGeometry(geometry.get());
}

void Tolvex3Part::createNativeSurf(std::shared_ptr<TolvexSurf>& surface, double tol)
{
    tqstub::record("Tolvex3Part::createNativeSurf", surface, tol);
}

// A null pointer throws too, so the result is never empty.
std::shared_ptr<Tolvex3Part> tolvex3part_cast(const std::shared_ptr<Geom>& geom)
{
    auto part = std::dynamic_pointer_cast<Tolvex3Part>(geom);
    if (!part) throw vnbase::Exception("tolvex3part", __LINE__, "Internal_geometry_error", "Tolvex3Part object expected");
    return part;
}
