/*
 * Answers the topology queries of a 1D geometry from its vertices and the domain numbers above
 * (up) and below (down) each of them. The adjacency graphs and the domain ends are built from one
 * UpDown table per call, while coordinates, type checks and isolated vertices go through getVtx.
 * Domains count from 1, and a number below 1 means there is no domain on that side.
 */
#include "tqgeom/geom1.h"

#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/dom2adj.h"
#include "tqgeom/geom1vtx.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr const char* geom1Source = "geom1";
constexpr const char* geom1Expected = "Geom1 object expected";
constexpr double resolution = 1e-10;

using Graph = AdjacencyGraph<int>;
using Entry = Graph::Entry;

[[noreturn]] void internalError(int line) { throw vnbase::Exception(geom1Source, line, "Internal_geometry_error"); }

[[noreturn]] void unsupported(int line)
{
    throw vnbase::Exception(geom1Source, line, "Unsupported_operation_on_this_type_of_object");
}

bool isolated(const Geom1Vtx& v) { return v.up < 1 && v.down < 1; }

// The up/down table read as flat pairs: vertex i has up at 2i and down at 2i + 1.
struct UpDown {
    Array<int, 2> table;
    int n;

    UpDown(const Geom& g, bool ext)
    {
        g.getUpDown(table, ext);
        n = static_cast<int>(table.dim(1));
    }
    int up(int i) const { return table.data()[2 * i]; }
    int down(int i) const { return table.data()[2 * i + 1]; }
};

std::shared_ptr<Graph> sortedUnique(std::vector<Entry>& entries)
{
    // Sorting brings equal entries together, which std::unique needs to remove them. Duplicates
    // arise, for example, when two vertices separate the same pair of domains.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    auto graph = std::make_shared<Graph>();
    graph->entries = std::move(entries);
    return graph;
}

std::shared_ptr<Graph> vertexVertex(const UpDown& t)
{
    std::vector<Entry> entries;
    // Only consecutive vertices are compared, so the table must list them in order along the axis.
    // Two neighbours are adjacent when a domain lies between them, and the pair is entered in both
    // directions. Writing the bound as j + 1 < n gives no entries for zero or one vertex.
    for (int j = 0; j + 1 < t.n; ++j)
        if (t.up(j) >= 1 && t.down(j + 1) >= 1) {
            entries.push_back({j, j + 1, 1});
            entries.push_back({j + 1, j, 1});
        }
    return sortedUnique(entries);
}

std::shared_ptr<Graph> domainDomain(const UpDown& t)
{
    std::vector<Entry> entries;
    // A vertex with the same domain on both sides separates nothing and is skipped; otherwise it
    // would make that domain its own neighbour.
    for (int i = 0; i < t.n; ++i)
        if (t.up(i) != t.down(i)) {
            entries.push_back({t.up(i), t.down(i), 1});
            entries.push_back({t.down(i), t.up(i), 1});
        }
    return sortedUnique(entries);
}

// Every vertex has one up and one down pair, so each block is already in sorted order.
std::shared_ptr<Graph> vertexDomain(const UpDown& t, bool transpose)
{
    // The value tells the side: 1 for the domain above, -1 for the one below, 2 for a vertex
    // inside a single domain. One domain between two vertices, with up/down 1/0 and 0/1, gives
    // (0,1,1), (1,0,1), (0,0,-1), (1,1,-1). Transposing swaps the first two numbers of each entry.
    auto graph = std::make_shared<Graph>();
    graph->entries.reserve(2 * static_cast<std::size_t>(t.n));
    const auto add = [&](int v, int d, int value) {
        graph->entries.push_back(transpose ? Entry{d, v, value} : Entry{v, d, value});
    };
    for (int i = 0; i < t.n; ++i)
        if (t.up(i) != t.down(i))
            add(i, t.up(i), 1);
    for (int i = 0; i < t.n; ++i)
        if (t.up(i) != t.down(i))
            add(i, t.down(i), -1);
    for (int i = 0; i < t.n; ++i)
        if (t.up(i) == t.down(i))
            add(i, t.up(i), 2);
    return graph;
}

}  // namespace

Geom1::Geom1() { resTol = resolution; }

Geom1::Geom1(int type) : Geom(type, 1e-10) { resTol = resolution; }

Geom1::~Geom1() = default;

int Geom1::getSDim() const { return 1; }

bool Geom1::isEntityLinear(int, int) const { return true; }

void Geom1::getLinearEntityData(int, int, LinearEntityData&) const { internalError(__LINE__); }

// unsupported is declared noreturn, so no reference has to be returned here.
const std::shared_ptr<EdgePolygon>& Geom1::getEdgePolygon(int, bool) const { unsupported(__LINE__); }

void Geom1::computeEdgePolygons() const { unsupported(__LINE__); }

void Geom1::computeEdgePolygon(int) const { unsupported(__LINE__); }

void Geom1::getVtxCoord(Array<double, 2>& coords) const
{
    const int n = getNumVtx();
    // Resized only when the shape differs, so a caller's array of the right size is filled in
    // place.
    if (coords.dim(0) != 1 || coords.dim(1) != static_cast<std::size_t>(n))
        coords.resize(1, n);
    double* x = coords.data();
    for (int i = 0; i < n; ++i)
        x[i] = getVtx(i)->coordinate;
}

int Geom1::getNumEnt(int edim) const
{
    if (edim == 0)
        return getNumVtx();
    // In 1D the domains are the entities of dimension 1; every other dimension, negative ones
    // included, counts as empty.
    return edim == 1 ? getNumDom() : 0;
}

// Each column of the first two rows is a pair of dimensions: vertex to vertex, vertex to domain
// and domain to domain. adj does not read the third row, which goes on to Dom2Adj with the rest.
std::shared_ptr<vngeom::DomAdj> Geom1::getDomAdj() const { return getDomAdjPartial({{0, 0, 1}, {0, 1, 1}, {0, 0, 0}}); }

std::shared_ptr<vngeom::DomAdj> Geom1::getDomAdjPartial(const std::vector<std::vector<int>>& sel) const
{
    const int sdim = getSDim();
    std::vector<int> counts;
    for (int i = 0; i <= sdim; ++i)
        counts.push_back(getNumEnt(i));
    std::vector<std::shared_ptr<Graph>> graphs;
    // adj returns one graph per column of sel, in column order, so the graphs and sel passed on
    // below match by position.
    adj(sel, graphs, true);
    return std::make_shared<vngeom::Dom2Adj>(sdim, counts, sel, graphs, getNumFiniteVoids());
}

void Geom1::adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<Graph>>& graphs,
                bool ext) const
{
    // The output is cleared before the checks, so a caller gets no old graphs back after an
    // exception, though it may hold those built before an illegal pair.
    graphs.clear();
    if (dimPairs.size() < 2 || dimPairs[0].size() != dimPairs[1].size())
        throw vnbase::Exception(geom1Source, __LINE__, "Input_parameters_has_incompatible_sizes");
    const UpDown table(*this, ext);
    for (std::size_t k = 0; k < dimPairs[0].size(); ++k) {
        const int from = dimPairs[0][k], to = dimPairs[1][k];
        if (from == 0 && to == 0)
            graphs.push_back(vertexVertex(table));
        else if (from == 1 && to == 1)
            graphs.push_back(domainDomain(table));
        else if (from == 0 && to == 1)
            graphs.push_back(vertexDomain(table, false));
        else if (from == 1 && to == 0)
            graphs.push_back(vertexDomain(table, true));
        else
            throw vnbase::Exception(geom1Source, __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
    }
}

bool Geom1::isVirtualGeom() const { return false; }

bool Geom1::isVirtual(int, int) const { return false; }

int Geom1::getNumEdg() const { return 0; }

void Geom1::getVtxIsolDomExt(std::vector<std::pair<bool, int>>&) const { internalError(__LINE__); }

void Geom1::getEdgVtx(Array<int, 2>& out) const
{
    const int domains = getNumDom();
    // Column d - 1 holds the start and end vertex of domain d: the start has the domain above it,
    // the end has it below. Three vertices with up/down 1/0, 2/1 and 0/2 give the columns (0,1)
    // and (1,2). An end that no vertex supplies stays -1.
    const UpDown table(*this, true);
    out.resize(2, domains);
    int* ends = out.data();
    std::fill(ends, ends + out.numel(), -1);
    for (int v = 0; v < table.n; ++v) {
        // Numbers outside 1 .. domains have no column in out; without this test they would be
        // written outside the array.
        if (table.up(v) >= 1 && table.up(v) <= domains)
            ends[2 * (table.up(v) - 1)] = v;
        if (table.down(v) >= 1 && table.down(v) <= domains)
            ends[2 * (table.down(v) - 1) + 1] = v;
    }
}

int Geom1::getEdgCrvSense(int) const { return 1; }

int Geom1::getBndMfdSense(int) const { return 1; }

void Geom1::getEdgParam(Array<double, 2>&) const {}

void Geom1::checkType(int type) const
{
    // Type 0 allows only isolated vertices and type 1 allows none, so a geometry without vertices
    // passes as either. Type -1 accepts any mix. The exception carries the index of the first
    // vertex that breaks the rule.
    const int n = getNumVtx();
    if (type == 0) {
        for (int i = 0; i < n; ++i)
            if (!isolated(*getVtx(i)))
                throw vnbase::Exception(geom1Source, __LINE__, "Internal_geometry_error",
                                        "Point objects must not contain domains: Vertex", i);
    } else if (type == 1) {
        for (int i = 0; i < n; ++i)
            if (isolated(*getVtx(i)))
                throw vnbase::Exception(geom1Source, __LINE__, "Internal_geometry_error",
                                        "Solid objects must not contain isolated vertices: Vertex", i);
    } else if (type != -1) {
        throw vnbase::Exception(geom1Source, __LINE__, "Internal_geometry_error", "Invalid geometry object type", type);
    }
}

int Geom1::getNumIsolEnt(int d) const
{
    // Only vertices can be isolated here, so other dimensions give 0.
    if (d != 0)
        return 0;
    const int n = getNumVtx();
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += isolated(*getVtx(i)) ? 1 : 0;
    return count;
}

std::shared_ptr<Geom1> geom1_cast(const std::shared_ptr<Geom>& geom)
{
    // An empty pointer is refused with the same error as a wrong dimension, a virtual geometry or
    // another class, so the result is never null.
    return checkedcasts::realCast<Geom1>(geom, 1, geom1Source, __LINE__, geom1Expected);
}

const Geom1& geom1_cast(const Geom& geom)
{
    // Refers to the caller's own object, so the reference is valid only as long as that object
    // lives.
    return checkedcasts::realCast<const Geom1>(geom, 1, geom1Source, __LINE__, geom1Expected);
}

std::shared_ptr<const Geom1> geom1_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::realCast<const Geom1>(geom, 1, geom1Source, __LINE__, geom1Expected);
}
