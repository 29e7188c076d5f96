#include "geom2virtual.h"

#include "assochistory.h"
#include "domadj.h"
#include "exception.h"
#include "geom2assembly.h"
#include "geom2real.h"
#include "prop.h"
#include "virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using DelBits = std::vector<vnvec::TqBoolVector>;

[[noreturn]] void geom2virtualdelFail(int line, const char* key) { throw vnbase::Exception("geom2virtual", line, key); }

bool bitAt(const vnvec::TqBoolVector& bits, int k) { return k >= 0 && k < bits.size() && bits.test(k); }

// The list of an entity of the adjacency, empty for one beyond it.
const vngeom::DomAdj::AdjList& listOrEmpty(const vngeom::DomAdj::AdjLists& lists, int k)
{
    static const vngeom::DomAdj::AdjList empty;
    return k >= 0 && static_cast<std::size_t>(k) < lists.size() ? lists[static_cast<std::size_t>(k)] : empty;
}

// The state of one deletion: the marks per dimension, the edges and vertices to ignore, the
// current up/down table (domains from 1, 0 outside) and vertex-to-edge lists.
struct DelSelection {
    DelBits del;
    DelBits ignore;
    Array<int, 2> upDown;
    const vngeom::DomAdj::AdjLists* vtxEdges = nullptr;

    // The sides of edge e, a side whose domain is marked counted as 0; an edge beyond the table
    // has none.
    std::pair<int, int> keptSides(int e) const
    {
        if (e < 0 || static_cast<std::size_t>(e) >= upDown.dim(1))
            return {0, 0};
        const auto kept = [this](int side) { return side > 0 && bitAt(del[2], side - 1) ? 0 : side; };
        return {kept(upDown(0, e)), kept(upDown(1, e))};
    }
};

struct DelOptions {
    int delAdjEnt = 1;
    int delAdjVtx = 1;
};

DelOptions readDelOptions(vnbase::Prop& in)
{
    for (const char* key : {"subdomain", "edge", "point"}) {
        in.check(key, true);
        if (!in.got(key))
            in.set(key, std::string("none"));
    }
    in.assertChecked();
    DelOptions options;
    if (in.got("deladjent"))
        options.delAdjEnt = in.getInt("deladjent");
    if (in.got("deladjvtx"))
        options.delAdjVtx = in.getInt("deladjvtx");
    return options;
}

// "Edge_index_not_valid" for an entry outside the mesh edges, before anything is marked.
void checkEdgeList(const std::vector<int>& edges, int numEdges)
{
    for (int e : edges)
        if (e < 0 || e >= numEdges)
            geom2virtualdelFail(__LINE__, "Edge_index_not_valid");
}

void markDomains(const vnbase::Prop& in, DelSelection& s)
{
    vnvec::TqBoolVector& doms = s.del[2];
    if (!in.isVectorInt("subdomain")) {
        if (in.getString("subdomain") == "all")
            doms.setAll();
        return;
    }
    for (int x : in.getVectorInt("subdomain")) {
        if (x - 1 < 0 || x - 1 >= doms.size())
            geom2virtualdelFail(__LINE__, "Domain_index_out_of_range");
        doms.set(x - 1);
    }
}

// Passes over the listed edges until no domain is marked any more: an edge with equal sides
// goes, one with the outside on one side takes the domain of the other side with it; the
// remaining ones lie between two kept domains, which will join across them.
void markEdges(const std::vector<int>& edges, DelSelection& s)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int e : edges) {
            if (s.del[1].test(e))
                continue;
            const auto [up, down] = s.keptSides(e);
            if (up == down) {
                s.del[1].set(e);
            } else if (up == 0 || down == 0) {
                s.del[1].set(e);
                s.del[2].set((up == 0 ? down : up) - 1);
                changed = true;
            }
        }
    }
    for (int e : edges) {
        if (s.del[1].test(e))
            continue;
        const auto [up, down] = s.keptSides(e);
        if (up == 0 || down == 0 || up == down)
            geom2virtualdelFail(__LINE__, "TOLVEX_assertion_failure");
        s.ignore[1].set(e);
    }
}

// Every edge with a domain on both sides goes to the ignore set.
void ignoreInnerEdges(DelSelection& s)
{
    for (int e = 0; e < static_cast<int>(s.upDown.dim(1)); ++e)
        if (s.upDown(0, e) > 0 && s.upDown(1, e) > 0)
            s.ignore[1].set(e);
}

// The edges that border only domains marked by "subdomain" (doms0) go too.
void markAdjacentEdges(const vnvec::TqBoolVector& doms0, DelSelection& s)
{
    for (int e = 0; e < static_cast<int>(s.upDown.dim(1)); ++e) {
        const int up = s.upDown(0, e), down = s.upDown(1, e);
        const bool anyDomain = up > 0 || down > 0;
        if (anyDomain && (up <= 0 || bitAt(doms0, up - 1)) && (down <= 0 || bitAt(doms0, down - 1)))
            s.del[1].set(e);
    }
}

// The edges at vertex v: how many are deleted, and how many of the others are ignored.
std::pair<int, int> deletedAndIgnoredEdges(const DelSelection& s, int v, int& total)
{
    const vngeom::DomAdj::AdjList& edges = listOrEmpty(*s.vtxEdges, v);
    total = edges.size();
    int deleted = 0, ignored = 0;
    for (const auto& edge : edges) {
        if (bitAt(s.del[1], edge.first))
            ++deleted;
        else if (bitAt(s.ignore[1], edge.first))
            ++ignored;
    }
    return {deleted, ignored};
}

// Each listed vertex goes when all its edges go, is ignored when 0 or 2 of its remaining edges
// stay, and is reported otherwise.
std::vector<int> markVertices(const vnbase::Prop& in, DelSelection& s)
{
    std::vector<int> warnings;
    if (!in.isVectorInt("point")) {
        if (in.getString("point") == "all")
            geom2virtualdelFail(__LINE__, "Internal_geometry_error");
        return warnings;
    }
    const std::vector<int> points = in.getVectorInt("point");
    for (int v : points)
        if (v < 0 || v >= s.del[0].size())
            geom2virtualdelFail(__LINE__, "Vertex_index_out_of_range");
    for (int v : points) {
        int total = 0;
        const auto [deleted, ignored] = deletedAndIgnoredEdges(s, v, total);
        const int staying = total - deleted - ignored;
        if (deleted == total)
            s.del[0].set(v);
        else if (staying == 0 || staying == 2)
            s.ignore[0].set(v);
        else
            warnings.push_back(v);
    }
    return warnings;
}

// Every vertex with edges goes when they all go and is ignored when they all go or are ignored.
void markAdjacentVertices(int numVertices, DelSelection& s)
{
    for (int v = 0; v < numVertices; ++v) {
        int total = 0;
        const auto [deleted, ignored] = deletedAndIgnoredEdges(s, v, total);
        if (total == 0)
            continue;
        if (deleted == total)
            s.del[0].set(v);
        else if (deleted + ignored == total)
            s.ignore[0].set(v);
    }
}

std::vector<int> allIndices(int n)
{
    std::vector<int> out(static_cast<std::size_t>(n));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

// The entities of dimension d whose (d, sdim) list, void regions merged, holds one entry, the
// outside.
std::vector<int> outsideEntities(const vngeom::DomAdj& adj, int d, int sdim)
{
    std::vector<int> out;
    const vngeom::DomAdj::AdjLists& lists = adj.getAdjForDimPair(d, sdim, vngeom::MergeVoidRegions);
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (lists[k].size() == 1 && lists[k][0].first < 1)
            out.push_back(static_cast<int>(k));
    return out;
}

}  // namespace

void Geom2Virtual::del(vnbase::Prop& in, vnbase::Prop& out)
{
    const DelOptions options = readDelOptions(in);
    std::vector<int> mesh, current;
    getNEntMesh(mesh);
    getNEnt(current);
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    DelSelection s;
    s.del = {vnvec::TqBoolVector(mesh[0]), vnvec::TqBoolVector(mesh[1]), vnvec::TqBoolVector(mesh[2])};
    s.ignore = {vnvec::TqBoolVector(mesh[0]), vnvec::TqBoolVector(mesh[1])};
    s.vtxEdges = &adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    markDomains(in, s);
    const vnvec::TqBoolVector doms0 = s.del[2];
    getUpDown(s.upDown, false);
    if (in.isVectorInt("edge")) {
        const std::vector<int> edges = in.getVectorInt("edge");
        checkEdgeList(edges, mesh[1]);
        markEdges(edges, s);
    } else if (in.getString("edge") == "all") {
        ignoreInnerEdges(s);
    }
    if (options.delAdjEnt != 0)
        markAdjacentEdges(doms0, s);
    out.set("warningvertices", markVertices(in, s));
    if (options.delAdjVtx != 0)
        markAdjacentVertices(current[0], s);
    deleteEntitiesVirtual(s.del, s.ignore);
}

void Geom2Virtual::coerce(int dim, vnbase::Prop& /*in*/, vnbase::Prop& out)
{
    if (dim < -1 || dim > 2)
        throw vnbase::Exception("geom2virtual", __LINE__, "Internal_error_geometry_decomposition",
                                "Invalid from/to range in coercion");
    vnbase::Prop p;
    p.set("deladjent", 0);
    p.set("deladjvtx", 0);
    std::shared_ptr<AssocHistory> solidified;
    if (dim == 0) {
        p.set("subdomain", std::string("all"));
        p.set("edge", allIndices(getNumEdg()));
    } else if (dim == 1) {
        p.set("subdomain", std::string("all"));
        std::vector<int> isolated;
        const vngeom::DomAdj::AdjLists& vtxEdges = getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
        for (std::size_t v = 0; v < vtxEdges.size(); ++v)
            if (vtxEdges[v].empty())
                isolated.push_back(static_cast<int>(v));
        p.set("point", isolated);
    } else {
        solidify();
        solidified = getAssocHistory();
        const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
        p.set("point", outsideEntities(*adj, 0, 2));
        p.set("edge", outsideEntities(*adj, 1, 2));
    }
    del(p, out);
    if (!solidified)
        return;
    auto history = std::make_shared<AssocHistory>(*getAssocHistory());
    history->preCompose(*solidified);
    setAssocHistory(history);
}

std::shared_ptr<Geom> Geom2Virtual::extractPart(int part, std::vector<std::vector<int>>& maps) const
{
    const Geom& real = geomRealConstRef().geomReal();
    if (!real.isAssembly())
        geom2virtualdelFail(__LINE__, "Internal_geometry_error");
    const Geom2Assembly& assembly = geom2assembly_cast(real);
    std::vector<std::vector<int>> realMaps;
    std::shared_ptr<Geom> realPart = assembly.extractPart(part, realMaps);
    std::shared_ptr<vngeom::VirtualTopo> topo =
        virtualTopoConstRef().extractPart(part, real.getNumFiniteVoids(), assembly.getAss2PartIxRef(), maps);
    auto result = std::make_shared<Geom2Virtual>(-1);
    result->setGeomReal(geomreal_cast(realPart));
    result->setVirtualTopo(topo);
    result->useFullMeshGeometry(false);
    result->updateType();
    result->setupArcLengthParameters();
    return result;
}

std::shared_ptr<Geom2Virtual> Geom2Virtual::extractWithArcLengthFlags(int dim, const std::vector<int>& sel,
                                                                      bool fullMesh,
                                                                      std::vector<std::vector<int>>& maps) const
{
    const std::shared_ptr<GeomVirtual> extracted = extractEntitiesVirtual(dim, sel, fullMesh, maps);
    std::shared_ptr<Geom2Virtual> result = geom2virtual_cast(std::shared_ptr<Geom>(extracted, &extracted->geomVirtual()));
    const std::vector<int>& sources = maps[1];
    result->arcLengthFlags.assign(static_cast<std::size_t>(std::max(result->topo->getNumMeshEnt(1), 0)), 0);
    for (std::size_t i = 0; i < result->arcLengthFlags.size() && i < sources.size(); ++i)
        result->arcLengthFlags[i] = useArcLengthParameters(sources[i]) ? 1 : 0;
    return result;
}

std::shared_ptr<Geom> Geom2Virtual::extractEntities(int dim, const std::vector<int>& entities,
                                                    std::vector<std::vector<int>>& maps) const
{
    return extractWithArcLengthFlags(dim, entities, true, maps);
}

void Geom2Virtual::getSubReps(const std::vector<int>& domains, std::shared_ptr<Geom2>& sub, std::vector<int>& edgeMap,
                              std::vector<int>& vtxMap) const
{
    std::vector<std::vector<int>> maps;
    sub = extractWithArcLengthFlags(2, domains, false, maps);
    vtxMap = maps[0];
    edgeMap = maps[1];
}
