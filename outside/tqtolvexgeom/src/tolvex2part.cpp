/*
 * Implements the planar part over its tables: it builds a record for each vertex and edge, hands
 * records out by index, and extracts or splits the part by renumbering table entries. The
 * constructors finish by rebuilding the records, because each record is made from this object's
 * own tables and from the object itself. A split makes three renumberings, turns them into new
 * tables, and only then replaces the tables of the three targets. The tolerance, primitive split,
 * chamfer and fillet calls just pass what they get to the recorder.
 */
#include "tqtolvexgeom/tolvex2part.h"

#include "tableedit.h"
#include "tablerecords2.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <deque>
#include <utility>

namespace {

// The record of an index of the list, empty outside it.
template <typename Record>
std::shared_ptr<Record> recordAt(const std::vector<std::shared_ptr<Record>>& records, int i)
{
    return i >= 0 && i < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(i)] : nullptr;
}

// The entities of one kind of the split: edges by keep, the vertices they end at or, with
// isolated, the vertices on no edge; regions kept when keepRegions, else the exterior.
tqtolvexgeom::Renumbering tolvex2partSplitPart(const tqtolvexgeom::PartTables& t, bool isolated, bool keepRegions,
                                               bool (*keep)(const tqtolvexgeom::PartTables::Edge&))
{
    tqtolvexgeom::Renumbering r;
    std::vector<bool> onEdge(t.vertices.size(), false), used(t.vertices.size(), false);
    std::vector<int> edges(t.edges.size(), -1);
    int nEdges = 0;
    for (std::size_t e = 0; e < t.edges.size(); ++e) {
        const auto& edge = t.edges[e];
        // Marked for dropped edges too, since an isolated vertex must touch no edge at all.
        onEdge[edge.start] = onEdge[edge.end] = true;
        if (!isolated && keep(edge)) {
            // Kept edges are numbered without gaps and dropped ones stay -1: keeping the first and
            // third of three edges gives {0, -1, 1}.
            edges[e] = nEdges++;
            used[edge.start] = used[edge.end] = true;
        }
    }
    std::vector<int> vertices(t.vertices.size(), -1);
    int nVertices = 0;
    // A vertex shared by a bounding edge and a free edge is used in both selections, so it ends up
    // in both resulting parts.
    for (std::size_t v = 0; v < t.vertices.size(); ++v)
        if (isolated ? !onEdge[v] : used[v])
            vertices[v] = nVertices++;
    r.entities = {vertices, edges};
    // Entry i stands for region i - numVoids. With two voids and one domain the four entries are
    // -2, -1, 0 and 1; without keepRegions they all stay 0.
    r.regions.resize(static_cast<std::size_t>(t.numDomains + t.numVoids + 1), 0);
    for (int i = 0; keepRegions && i < static_cast<int>(r.regions.size()); ++i)
        r.regions[i] = i - t.numVoids;
    return r;
}

// This test and the next are exact opposites, so an edge goes either to the domain part or to the
// curve part, not to both.
bool tolvex2partBoundsDomain(const tqtolvexgeom::PartTables::Edge& e) { return e.up != 0 || e.down != 0; }
bool tolvex2partIsFree(const tqtolvexgeom::PartTables::Edge& e) { return e.up == 0 && e.down == 0; }

// A null pointer fails the cast and throws as well. The reference lives only as long as the
// caller's pointer keeps the object.
Tolvex2Part& tolvex2partTarget(const std::shared_ptr<Geom>& geom)
{
    auto* part = dynamic_cast<Tolvex2Part*>(geom.get());
    if (!part)
        throw vnbase::Exception("tolvex2part", __LINE__, "Internal_geometry_error", "splitInto: not a stand-in 2D part");
    return *part;
}

}  // namespace

void Tolvex2Part::applyTolerance() { tqstub::record("Tolvex2Part::applyTolerance"); }

std::shared_ptr<Tolvex2Part> Tolvex2Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex2Part>(std::move(tables));
}

Tolvex2Part::Tolvex2Part() { resetEntityData(); }

Tolvex2Part::Tolvex2Part(tqtolvexgeom::PartTables tables) : TolvexTablePart<Geom2Part>(std::move(tables))
{
    resetEntityData();
}

Tolvex2Part::Tolvex2Part(const Tolvex2Part& other) : TolvexTablePart<Geom2Part>(other) { resetEntityData(); }

std::string Tolvex2Part::getClassID() const { return "TolvexPart2"; }

std::shared_ptr<Geom> Tolvex2Part::duplicate() const
{
    auto copy = std::make_shared<Tolvex2Part>(getTables());
    duplicateGeom(*copy);
    return copy;
}

// Deques, because appending at the end leaves earlier elements where they are. The part's lists
// point at single records while more are being added.
struct Tolvex2Part::Records {
    std::deque<tqtolvexgeom::TableVertex2> vertices;
    std::deque<tqtolvexgeom::TableEdge2> edges;
};

void Tolvex2Part::resetEntityData()
{
    tqtolvexgeom::PartTables& tables = editTables();
    std::vector<std::pair<bool, int>> isolation;
    tableVtxIsolDomExt(isolation);
    const auto records = std::make_shared<Records>();
    vertices_.clear();
    vertices_.reserve(tables.vertices.size());
    for (std::size_t v = 0; v < tables.vertices.size(); ++v) {
        records->vertices.emplace_back(tables.vertices[v], isolation[v].first, *this);
        // This pointer aims at one record but shares ownership of the whole set, so a caller
        // holding one vertex keeps its records alive after the part rebuilds its lists.
        vertices_.push_back(std::shared_ptr<Geom2Vtx>(records, &records->vertices.back()));
    }
    edges_.clear();
    edges_.reserve(tables.edges.size());
    for (auto& edge : tables.edges) {
        records->edges.emplace_back(edge, *this);
        edges_.push_back(std::shared_ptr<Geom2Edg>(records, &records->edges.back()));
    }
}

std::shared_ptr<Geom2Vtx> Tolvex2Part::getVtx(int vtx) const { return recordAt(vertices_, vtx); }

std::shared_ptr<Geom2Edg> Tolvex2Part::getEdg(int edg) const { return recordAt(edges_, edg); }

void Tolvex2Part::getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom2>& sub, std::vector<int>& edges,
                             std::vector<int>& vtxs) const
{
    std::vector<std::vector<int>> labels;
    // Labels are indexed by dimension, 1 for edges and 0 for vertices. The result is empty if the
    // extracted object is not a Geom2.
    sub = std::dynamic_pointer_cast<Geom2>(extractEntities(2, doms, labels));
    edges = labels[1];
    vtxs = labels[0];
}

void Tolvex2Part::splitInto(const std::shared_ptr<Geom>& g2, const std::shared_ptr<Geom>& g1,
                            const std::shared_ptr<Geom>& g0)
{
    tqstub::record("Tolvex2Part::splitInto");
    // All three targets are cast before anything is changed, so a wrong type throws with every
    // target still intact.
    Tolvex2Part& domains = tolvex2partTarget(g2);
    Tolvex2Part& curves = tolvex2partTarget(g1);
    Tolvex2Part& points = tolvex2partTarget(g0);
    const tqtolvexgeom::PartTables& t = getTables();
    // The three tables are finished before a target is touched, because t refers to this part's
    // live tables and a target could be this same part.
    tqtolvexgeom::PartTables domainTables =
        tqtolvexgeom::renumbered(t, tolvex2partSplitPart(t, false, true, tolvex2partBoundsDomain));
    tqtolvexgeom::PartTables curveTables =
        tqtolvexgeom::renumbered(t, tolvex2partSplitPart(t, false, false, tolvex2partIsFree));
    // With isolated set, the edge test is not called; the function passed here only fills the
    // parameter.
    tqtolvexgeom::PartTables pointTables =
        tqtolvexgeom::renumbered(t, tolvex2partSplitPart(t, true, false, tolvex2partIsFree));
    // Each target keeps its own type but takes over this part's two tolerances.
    for (Tolvex2Part* target : {&domains, &curves, &points})
        target->init(target->getType(), getGTol(), getResTol());
    domains.replaceTables(std::move(domainTables), nullptr);
    curves.replaceTables(std::move(curveTables), nullptr);
    points.replaceTables(std::move(pointTables), nullptr);
}

void Tolvex2Part::splitToPrim(vnbase::Prop&, vnbase::Prop&, std::vector<std::shared_ptr<Geom>>& geoms) const
{
    tqstub::record("Tolvex2Part::splitToPrim", geoms);
}

void Tolvex2Part::chamfer(vnbase::Prop& options, vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::chamfer", &options, &output);
}

void Tolvex2Part::fillet(vnbase::Prop& options, vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::fillet", &options, &output);
}

// The result shares ownership with the argument. A null pointer throws just like an object of
// another type.
std::shared_ptr<Tolvex2Part> tolvex2part_cast(const std::shared_ptr<Geom>& geom)
{
    auto part = std::dynamic_pointer_cast<Tolvex2Part>(geom);
    if (!part) throw vnbase::Exception("tolvex2part", __LINE__, "Internal_geometry_error", "Tolvex2Part object expected");
    return part;
}
