#include "tqgeom/geomassembly.h"

#include "edgesplit.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geompart.h"
#include "tqgeom/geomreal.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* GEOMASSEMBLYOPS_SOURCE = "geomassembly";

using vngeom::GeomAssoc;

[[noreturn]] void fail(int line, const std::string& key, const std::string& detail = "")
{
    throw vnbase::Exception(GEOMASSEMBLYOPS_SOURCE, line, key, detail);
}

[[noreturn]] void geomassemblyopsAssertionFailure(int line) { fail(line, "TOLVEX_assertion_failure"); }

int sizeOf(const auto& list) { return static_cast<int>(list.size()); }

// The stored entries of a matrix as (column, signed row label) pairs.
std::vector<std::pair<int, int>> entryList(const Sparse& m)
{
    std::vector<std::pair<int, int>> entries;
    m.getSignedEntries(entries);
    return entries;
}

// The association history an operation must have left on g.
std::shared_ptr<AssocHistory> geomassemblyopsCarriedHistory(const Geom& g)
{
    std::shared_ptr<AssocHistory> history = g.getAssocHistory();
    if (!history)
        geomassemblyopsAssertionFailure(__LINE__);
    return history;
}

// The part's list in assembly numbering: every part number x of list (shifted by the part's
// finite voids at the domain dimension) through the part's row of part2assIx.
std::vector<int> inAssembly(const std::vector<int>& row, const std::vector<int>& list, int shift)
{
    std::vector<int> out(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int position = list[k] + shift;
        if (position < 0 || position >= sizeOf(row))
            geomassemblyopsAssertionFailure(__LINE__);
        out[k] = row[position];
    }
    return out;
}

// Triplet lists of one matrix.
struct Triplets {
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;

    void add(int row, int col, double value)
    {
        rows.push_back(static_cast<unsigned long>(row));
        cols.push_back(static_cast<unsigned long>(col));
        values.push_back(value);
    }
    // The row of the label, +1 kept and -1 reversed.
    void addLabel(int label, int col) { add(GeomAssoc::decode(label), col, GeomAssoc::signOf(label)); }
};

// The (part, part entity number) of assembly entity x of dimension d (domains by their assembly
// number); "Invalid_entity_number" for an entity the assembly does not have.
std::pair<int, int> locate(const GeomAssembly& a, int d, int x)
{
    const auto& maps = a.getAss2PartIxRef();
    const int s = a.geomAssembly().getSDim();
    if (d < 0 || d > s || d >= sizeOf(maps))
        fail(__LINE__, "Invalid_entity_number");
    const int position = x + (d == s ? a.geomAssembly().getNumFiniteVoids() : 0);
    if (position < 0 || position >= sizeOf(maps[d]))
        fail(__LINE__, "Invalid_entity_number");
    return maps[d][position];
}

}  // namespace

void GeomAssembly::canonizeParts()
{
    Geom& A = geomAssembly();
    A.resetAdjCache();
    const int P = A.getNumParts(), s = A.getSDim();

    // renum[i][d][n]: the part entity number before canonizing of part i's new entity n (at the
    // domain dimension part domain numbers, 0 the exterior). A canonizing that changes a count
    // or leaves a new entity without an old one is refused before the maps change.
    std::vector<std::vector<std::vector<int>>> renum(P);
    for (int i = 0; i < P; ++i) {
        Geom& g = getPart(i)->geomPart();
        std::vector<int> before, after;
        g.getNEnt(before);
        const int voidsBefore = g.getNumFiniteVoids();
        vnbase::Prop none;
        g.canonize(none);
        g.getNEnt(after);
        if (after != before || g.getNumFiniteVoids() != voidsBefore || sizeOf(before) != s + 1)
            geomassemblyopsAssertionFailure(__LINE__);
        const vngeom::GeomAssoc& m = *geomassemblyopsCarriedHistory(g)->getParentMap(0);
        renum[i].resize(s + 1);
        for (int d = 0; d <= s; ++d) {
            std::vector<int>& r = renum[i][d];
            r.assign(before[d] + (d == s ? 1 : 0), -1);
            if (d == s)
                r[0] = 0;
            for (const auto& [c, l] : entryList(m.maps[d][d])) {
                if (GeomAssoc::decode(l) >= sizeOf(r))
                    geomassemblyopsAssertionFailure(__LINE__);
                r[GeomAssoc::decode(l)] = c;
            }
            // Every new entity comes from an old one, or the numberings do not correspond.
            if (std::find(r.begin(), r.end(), -1) != r.end())
                geomassemblyopsAssertionFailure(__LINE__);
        }
    }

    const Part2AssIx old = getPart2AssIxRef();
    for (int d = 0; d <= s; ++d)
        updateAssemIndexMaps(d);

    const auto& a2p = getAss2PartIxRef();
    const auto& fvPart = getNFiniteVoidsPartRef();
    const int N = getNFiniteVoidsRef();
    auto M = std::make_shared<vngeom::GeomAssoc>(s);
    for (int d = 0; d <= s; ++d) {
        const int start = d == s ? N : 0;
        const int len = sizeOf(a2p[d]) - start;
        std::vector<int> v(len, 0);
        for (int k = start, r = 0; k < sizeOf(a2p[d]); ++k, ++r) {
            const auto [i, e] = a2p[d][k];
            const int w = old[d][i][renum[i][d][e] + (d == s ? fvPart[i] : 0)];
            v[w] = r;
        }
        M->setAssocMap(d, v, len);
    }
    A.setAssocHistory(std::make_shared<AssocHistory>(M));
}

std::shared_ptr<Geom> GeomAssembly::extractEntitiesAssembly(int d, const std::vector<int>& ents,
                                                            std::vector<std::vector<int>>& maps) const
{
    if (ents.empty())
        fail(__LINE__, "Internal_geometry_error", "No entity given.");
    const int part = locate(*this, d, ents[0]).first;
    std::vector<int> local;
    for (int x : ents) {
        const auto [i, k] = locate(*this, d, x);
        if (i != part)
            fail(__LINE__, "Entities_belong_to_different_parts");
        local.push_back(k);
    }

    const Geom& g = getPart(part)->geomPart();
    std::vector<std::vector<int>> partMaps;
    std::shared_ptr<Geom> result = g.extractEntities(d, local, partMaps);
    const int s = geomAssembly().getSDim();
    const auto& p2a = getPart2AssIxRef();
    maps.assign(s + 1, {});
    for (int j = 0; j <= s && j < sizeOf(partMaps); ++j)
        maps[j] = inAssembly(p2a[j][part], partMaps[j], j == s ? g.getNumFiniteVoids() : 0);
    return result;
}

std::shared_ptr<Geom> GeomAssembly::extractEntitiesExplicitAssembly(const std::vector<std::vector<int>>& ents,
                                                                    std::vector<std::vector<int>>& maps,
                                                                    std::vector<std::vector<int>>& domMaps) const
{
    std::vector<std::vector<int>> local(ents.size());
    int part = -1;
    for (int d = 0; d < sizeOf(ents); ++d)
        for (int x : ents[d]) {
            const auto [i, k] = locate(*this, d, x);
            if (part < 0)
                part = i;
            else if (i != part)
                fail(__LINE__, "Entities_belong_to_different_parts");
            local[d].push_back(k);
        }
    if (part < 0)
        fail(__LINE__, "Internal_geometry_error", "No entity given.");

    const Geom& g = getPart(part)->geomPart();
    std::vector<std::vector<int>> m1, m2;
    std::shared_ptr<Geom> result = geomreal_cast(g).extractEntitiesExplicit(local, m1, m2);
    const int s = geomAssembly().getSDim();
    const auto& p2a = getPart2AssIxRef();
    maps.assign(s, {});
    for (int j = 0; j < s && j < sizeOf(m1); ++j)
        maps[j] = inAssembly(p2a[j][part], m1[j], 0);
    domMaps.assign(m2.size(), {});
    for (std::size_t r = 0; r < m2.size(); ++r)
        domMaps[r] = inAssembly(p2a[s][part], m2[r], g.getNumFiniteVoids());
    return result;
}

std::shared_ptr<Geom> GeomAssembly::compAssemblyPartReal(const std::shared_ptr<GeomAssembly>& a, int p,
                                                         std::vector<std::shared_ptr<Geom>>& objects,
                                                         vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run)
{
    if (!a)
        geomassemblyopsAssertionFailure(__LINE__);
    std::shared_ptr<Geom> result = a->geomAssembly().duplicate();
    if (!result)
        geomassemblyopsAssertionFailure(__LINE__);
    GeomAssembly& b = geomassembly_cast(*result);
    if (p < 0 || p >= result->getNumParts())
        fail(__LINE__, "Internal_geometry_error");
    std::shared_ptr<GeomPart> oldPartView = b.getPart(p);
    std::shared_ptr<Geom> oldPart = geom_cast(oldPartView);
    std::vector<int> counts;
    oldPart->getNEnt(counts);
    const Ass2PartIx oldA2P = b.getAss2PartIxRef();
    const int s = result->getSDim();
    const int Nold = result->getNumFiniteVoids();

    // The old part in front of the objects, in a list of this call's own.
    std::vector<std::shared_ptr<Geom>> inputs{oldPart};
    inputs.insert(inputs.end(), objects.begin(), objects.end());
    const std::shared_ptr<Geom> newPart = Geom::comp(inputs, s, opts, out, run);
    const int n = sizeOf(objects);
    const std::shared_ptr<AssocHistory> history = geomassemblyopsCarriedHistory(*newPart);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> parent;
    for (int i = 0; i <= n; ++i)
        parent.push_back(history->getParentMap(i));

    b.setPart(p, newPart);
    for (int d = 0; d <= s; ++d)
        b.updateAssemIndexMaps(d);
    const auto& p2a = b.getPart2AssIxRef();
    const auto& fvPart = b.getNFiniteVoidsPartRef();

    // E: every entity of the new part onto its assembly entity.
    vngeom::GeomAssoc E(s);
    for (int d = 0; d <= s; ++d) {
        const std::vector<int>& row = p2a[d][p];
        std::vector<int> v = row;
        if (d == s) {
            // The exterior first, then the domains behind the part's finite voids.
            const int fvNew = newPart->getNumFiniteVoids();
            v.assign(newPart->getNumEnt(s) + 1, 0);
            for (int j = 1; j < sizeOf(v); ++j)
                v[j] = row.at(fvNew + j);
        }
        E.setAssocMap(d, v, result->getNumEnt(d) + (d == s ? 1 : 0));
    }
    vngeom::GeomAssoc F(s);
    F.composeAssoc(E, *parent[0]);

    // Parent 0: the other parts onto their new numbers, the old part p through F, the exterior
    // once onto the exterior.
    auto M0 = std::make_shared<vngeom::GeomAssoc>(s);
    for (int d = 0; d <= s; ++d) {
        const int t = d == s ? 1 : 0;
        const int start = d == s ? Nold : 0;
        const int cols = sizeOf(oldA2P[d]) - start;
        std::vector<std::vector<int>> Q(counts[d] + t);
        for (const auto& [c, l] : entryList(F.maps[d][d]))
            Q.at(c).push_back(l);
        Triplets triplets;
        if (d == s)
            triplets.add(0, 0, 1.0);
        for (int k = start; k < sizeOf(oldA2P[d]); ++k) {
            if (d == s && k == Nold)
                continue;
            const auto [i, e] = oldA2P[d][k];
            if (i != p)
                triplets.add(p2a[d][i][e + (d == s ? fvPart[i] : 0)], k - start, 1.0);
            else
                for (int l : Q.at(e))
                    triplets.addLabel(l, k - start);
        }
        M0->setAssocMapFromTriplet(d, d, triplets.rows, triplets.cols, triplets.values, result->getNumEnt(d) + t,
                                   cols);
    }

    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps{M0};
    for (int i = 1; i <= n; ++i) {
        auto Mi = std::make_shared<vngeom::GeomAssoc>(s);
        Mi->composeAssoc(E, *parent[i]);
        maps.push_back(Mi);
    }
    result->setAssocHistory(std::make_shared<AssocHistory>(maps));
    return result;
}

void GeomAssembly::partitionEdgesAssembly(const std::vector<int>& edges, vnbase::Prop& opts)
{
    Geom& A = geomAssembly();
    const int s = A.getSDim();
    std::vector<int> oldCount;
    A.getNEnt(oldCount);
    std::vector<std::vector<int>> oldPart;
    getNEntPart(oldPart);
    const int P = sizeOf(oldPart);
    std::vector<std::vector<int>> edgeOrigin(P);
    for (int i = 0; i < P; ++i) {
        edgeOrigin[i].resize(oldPart[i][1]);
        std::iota(edgeOrigin[i].begin(), edgeOrigin[i].end(), 0);
    }
    // Every edge is found before any part changes; the maps stay as they are until all are split.
    for (int x : edges)
        locate(*this, 1, x);
    edgesplit::splitListedEdges(edges, opts, s, GEOMASSEMBLYOPS_SOURCE, [&](int x, const std::vector<double>& values, bool byParam) {
        const auto [i, k] = locate(*this, 1, x);
        edgesplit::splitEdge(*getPart(i), k, values, byParam, edgeOrigin[i]);
    });

    initIndexMaps();
    std::vector<std::vector<int>> newPart;
    getNEntPart(newPart);

    // Per part and dimension the entry list of its map from before the split to now.
    std::vector<std::vector<std::vector<std::pair<int, int>>>> lists(P);
    for (int i = 0; i < P; ++i) {
        Geom& g = getPart(i)->geomPart();
        std::shared_ptr<vngeom::GeomAssoc> Y;
        if (oldPart[i][0] < g.getNumVtx())
            Y = edgesplit::canonizedAfter(g, *edgesplit::splitMap(g, oldPart[i][0], oldPart[i][1], edgeOrigin[i]),
                                          GEOMASSEMBLYOPS_SOURCE);
        else
            Y = vngeom::GeomAssoc::createIdentity(newPart[i], false);
        for (int d = 0; d <= s; ++d)
            lists[i].push_back(entryList(Y->maps[d][d]));
    }

    // Each part's entries shifted to its place in the old and the new numbering; at the domain
    // dimension a part's exterior stays the assembly's exterior, which maps once onto itself.
    auto M = std::make_shared<vngeom::GeomAssoc>(s);
    for (int d = 0; d <= s; ++d) {
        const int t = d == s ? 1 : 0;
        Triplets triplets;
        if (d == s)
            triplets.add(0, 0, 1.0);
        const auto place = [&](int index, int offset) { return d == s && index == 0 ? 0 : offset + index; };
        int colOffset = 0, rowOffset = 0;
        for (int i = 0; i < P; ++i) {
            for (const auto& [c, l] : lists[i][d])
                if (d != s || c != 0 || GeomAssoc::decode(l) != 0)
                    triplets.add(place(GeomAssoc::decode(l), rowOffset), place(c, colOffset), GeomAssoc::signOf(l));
            colOffset += oldPart[i][d];
            rowOffset += newPart[i][d];
        }
        M->setAssocMapFromTriplet(d, d, triplets.rows, triplets.cols, triplets.values, A.getNumEnt(d) + t,
                                  oldCount[d] + t);
    }
    A.setAssocHistory(std::make_shared<AssocHistory>(M));
}

void GeomAssembly::partitionEdgeFromParamAssembly(int e, const std::vector<double>& t, bool flag,
                                                  std::vector<int>& vtx, std::vector<int>& edg)
{
    const auto [i, k] = locate(*this, 1, e);
    const std::shared_ptr<GeomPart> part = getPart(i);
    const Geom& g = part->geomPart();
    const int nV = g.getNumVtx(), nE = g.getNumEdg();
    std::vector<int> pv, pe;
    part->partitionEdgeFromParamPart(k, t, flag, pv, pe);
    updateAssemIndexMapsAux(0, i, nV);
    updateAssemIndexMapsAux(1, i, nE);
    const auto& p2a = getPart2AssIxRef();
    vtx = inAssembly(p2a[0][i], pv, 0);
    edg = inAssembly(p2a[1][i], pe, 0);
}
