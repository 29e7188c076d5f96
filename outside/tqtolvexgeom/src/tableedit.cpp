/*
 * Edits the tables of a part, that is its vertices, edges, faces and the regions between them,
 * mostly by renumbering. deletion, coercion, canonicalOrder and shifted only compute a
 * Renumbering, which gives an entity its new index or -1 and a region its new number. place or
 * renumbered then writes new tables from it, and renumberingMap expresses the same change as an
 * association map. Domains count from 1, the exterior is 0 and voids count down from -1, so region
 * lists are indexed by region + numVoids. splitTableEdge stands apart and changes the tables in
 * place.
 */
#include "tableedit.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

namespace tqtolvexgeom {

namespace {

constexpr const char* TABLEEDIT_SOURCE = "tableedit";

[[noreturn]] void tableeditRefuse(int line, const std::string& detail)
{
    throw vnbase::Exception(TABLEEDIT_SOURCE, line, "Unsupported_operation_on_this_type_of_object", detail);
}

// The regions on the up and down side of boundary entity k.
std::pair<int, int> sides(const PartTables& t, std::size_t k)
{
    return t.sdim == 2 ? std::pair(t.edges[k].up, t.edges[k].down) : std::pair(t.faces[k].up, t.faces[k].down);
}

// An entity of a higher dimension that an entity bounds (boundary) or lies in; at the space
// dimension the index is the domain number.
struct Above {
    int dim;
    int index;
    bool boundary;
};
using AboveLists = std::vector<std::vector<Above>>;

// Per dimension below the space dimension, per entity, what lies above it.
std::vector<AboveLists> upperAdjacency(const PartTables& t)
{
    const int s = t.sdim;
    std::vector<AboveLists> up(s);
    up[0].resize(t.vertices.size());
    up[1].resize(t.edges.size());
    if (s == 3)
        up[2].resize(t.faces.size());
    // A closed edge, whose start is its end, is entered once at its vertex.
    for (std::size_t e = 0; e < t.edges.size(); ++e) {
        const auto& edge = t.edges[e];
        up[0][edge.start].push_back({1, static_cast<int>(e), true});
        if (edge.end != edge.start)
            up[0][edge.end].push_back({1, static_cast<int>(e), true});
    }
    // Code 2 marks an edge that lies in the face without bounding it. deletion depends on this
    // flag: it may remove such an edge from a kept face, but not a bounding one.
    for (std::size_t f = 0; f < t.faces.size(); ++f)
        for (const auto& [e, code] : t.faces[f].edges)
            up[1][e].push_back({2, static_cast<int>(f), code != 2});
    for (std::size_t v = 0; v < t.vertices.size(); ++v)
        if (t.vertices[v].face >= 0)
            up[0][v].push_back({2, t.vertices[v].face, false});
    // Only domains are entered, not the exterior or voids, and a domain on both sides is entered
    // once: sides (1, 0) give one entry for 1, and sides (2, 2) one entry for 2.
    for (std::size_t k = 0; k < up[s - 1].size(); ++k) {
        const auto [a, b] = sides(t, k);
        if (a >= 1)
            up[s - 1][k].push_back({s, a, true});
        if (b >= 1 && b != a)
            up[s - 1][k].push_back({s, b, true});
    }
    // An entity's own region counts only if nothing else was found above it, so this loop and the
    // next must run after the ones that fill the lists.
    for (std::size_t e = 0; s == 3 && e < t.edges.size(); ++e)
        if (up[1][e].empty() && t.edges[e].region >= 1)
            up[1][e].push_back({3, t.edges[e].region, false});
    for (std::size_t v = 0; v < t.vertices.size(); ++v)
        if (up[0][v].empty() && t.vertices[v].region >= 1)
            up[0][v].push_back({s, t.vertices[v].region, false});
    return up;
}

// Per dimension below the space dimension, per entity, the new region it lies in: a boundary
// entity the region on both its sides, another one the common region of what it lies on, or
// its own region when it lies on nothing; the exterior where these differ.
std::vector<std::vector<int>> lyingRegions(const PartTables& t, const std::vector<AboveLists>& up,
                                           const Renumbering& r)
{
    const int s = t.sdim;
    std::vector<std::vector<int>> lying(s);
    lying[s - 1].resize(up[s - 1].size());
    // The sides are compared by their new numbers, so a wall between domains 1 and 2 that are
    // being joined lies in the joined domain, not in the exterior.
    for (std::size_t k = 0; k < lying[s - 1].size(); ++k) {
        const auto [a, b] = sides(t, k);
        lying[s - 1][k] = r.region(t, a) == r.region(t, b) ? r.region(t, a) : 0;
    }
    // Goes down through the dimensions because each entity reads the finished results of those
    // above it.
    for (int d = s - 2; d >= 0; --d) {
        lying[d].resize(up[d].size());
        for (std::size_t k = 0; k < up[d].size(); ++k) {
            int region = r.region(t, d == 0 ? t.vertices[k].region : t.edges[k].region);
            bool first = true;
            // The first entry sets the region and any disagreement makes it 0, where it stays:
            // regions 1, 1, 2 give 1, 1, 0. Entries at the space dimension are passed over, as
            // they only repeat the entity's own region.
            for (const Above& a : up[d][k]) {
                if (a.dim == s)
                    continue;
                const int r = lying[a.dim][a.index];
                region = first || r == region ? r : 0;
                first = false;
            }
            lying[d][k] = region;
        }
    }
    return lying;
}

// Kept entities numbered on in their old order; kept domains likewise, the others becoming the
// exterior, a domain joined to a lower one (joinedTo[dom] < dom) taking that one's number; voids
// kept as they are or, unless keepVoids, becoming the exterior.
Renumbering keeping(const PartTables& t, const std::vector<std::vector<bool>>& kept, bool keepVoids,
                    const std::vector<int>& joinedTo = {})
{
    const int s = t.sdim;
    Renumbering r;
    r.entities.resize(s);
    // Flags true, false, true give the new indices 0, -1, 1.
    for (int d = 0; d < s; ++d) {
        int next = 0;
        for (bool k : kept[d])
            r.entities[d].push_back(k ? next++ : -1);
    }
    // Starting from 0 sends to the exterior whatever the loops below leave out.
    r.regions.assign(t.numVoids + t.numDomains + 1, 0);
    for (int v = 1; keepVoids && v <= t.numVoids; ++v)
        r.regions[t.numVoids - v] = -v;
    int next = 1;
    // Rising order matters: a joined domain reads the number already given to its lowest partner.
    // With domains 1 to 3 kept and joinedTo {0, 1, 1, 3}, the new numbers are 1, 1, 2.
    for (int dom = 1; dom <= t.numDomains; ++dom) {
        if (!kept[s][dom])
            continue;
        const int lowest = joinedTo.empty() ? dom : joinedTo[dom];
        r.regions[t.numVoids + dom] = lowest < dom ? r.regions[t.numVoids + lowest] : next++;
    }
    return r;
}

// The flags of the entities the key lists: indices from 0, domain numbers from 1 (flag 0 is the
// exterior's and stays false).
std::vector<bool> listed(const vnbase::Prop& opts, const std::string& key, int n, bool domains)
{
    const int first = domains ? 1 : 0;
    std::vector<bool> flags(n + first, false);
    // An absent key selects nothing. The string "all" selects every index, any other string none,
    // and a list with an index out of range throws.
    if (!opts.got(key))
        return flags;
    if (opts.isString(key)) {
        if (opts.getString(key) == "all")
            std::fill(flags.begin() + first, flags.end(), true);
        return flags;
    }
    for (int i : opts.getVectorInt(key)) {
        if (i < first || i >= n + first)
            throw vnbase::Exception(TABLEEDIT_SOURCE, __LINE__, "Invalid_property_value", "Property_name", key);
        flags[i] = true;
    }
    return flags;
}

std::string entityKey(int d, int s)
{
    // Has to be tested first: in 2D the space dimension is 2, which would otherwise be called a
    // face.
    if (d == s)
        return "subdomain";
    return d == 0 ? "point" : d == 1 ? "edge" : "face";
}

int entityCount(const PartTables& t, int d) { return entityCounts(t)[d]; }

// Per domain the lowest domain it is joined with across a deleted boundary entity between two
// kept domains (itself when none).
template <typename KeptDomain>
std::vector<int> joinedDomains(const PartTables& t, const std::vector<bool>& goneBoundary, const KeptDomain& kept)
{
    // A union-find forest in which each domain starts as its own root.
    std::vector<int> lowest(static_cast<std::size_t>(t.numDomains) + 1);
    std::iota(lowest.begin(), lowest.end(), 0);
    const auto find = [&lowest](int d) {
        while (lowest[d] != d)
            d = lowest[d] = lowest[lowest[d]];
        return d;
    };
    for (std::size_t k = 0; k < goneBoundary.size(); ++k) {
        const auto [a, b] = sides(t, k);
        // The kept tests also protect the lookups below: deletion's predicate is false for the
        // exterior and for voids, whose negative numbers could not index lowest. So removing an
        // outer wall joins nothing.
        if (!goneBoundary[k] || !kept(a) || !kept(b))
            continue;
        const int ra = find(a), rb = find(b);
        // Hanging the larger root under the smaller keeps each root the lowest of its group. If
        // the walls 1|2 and 2|3 both go, all three domains end at 1, in whichever order the walls
        // come.
        lowest[std::max(ra, rb)] = std::min(ra, rb);
    }
    for (int d = 0; d <= t.numDomains; ++d)
        lowest[d] = find(d);
    return lowest;
}

// The rank of every index 0 .. n - 1 when sorted by key, ties by index.
template <typename Key>
std::vector<int> rankBy(int n, const Key& key)
{
    using K = decltype(key(0));
    std::vector<std::pair<K, int>> keyed;
    // Pairing the key with the index breaks ties and remembers where each key came from. Keys 5,
    // 2, 5 sort as indices 1, 0, 2, so the ranks are 1, 0, 2.
    for (int i = 0; i < n; ++i)
        keyed.emplace_back(key(i), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> rank(n);
    for (int k = 0; k < n; ++k)
        rank[keyed[k].second] = k;
    return rank;
}

using Rounded = std::tuple<double, double, double>;

vnvec::DVec3 edgeMidpoint(const PartTables& t, const PartTables::Edge& e)
{
    double x[3] = {0, 0, 0};
    const double mid = 0.5 * (e.t0 + e.t1);
    // A 3D edge without a curve takes the middle point of its polyline, index 2 of 5, or the mean
    // of its end vertices if there is no polyline.
    if (t.sdim == 3 && !e.curve3)
        return e.polyline.empty() ? 0.5 * (t.vertices[e.start].coord + t.vertices[e.end].coord)
                                  : e.polyline[e.polyline.size() / 2];
    if (t.sdim == 2)
        e.curve2->evalDeriv(0, x, nullptr, nullptr, nullptr, mid);
    else
        e.curve3->evalDeriv(0, x, nullptr, nullptr, nullptr, mid);
    return {x[0], x[1], x[2]};
}

}  // namespace

// Cuts one edge into points.size() + 1 pieces. cuts and points must match one to one and run in
// order from t0 to t1. Take 6 vertices and 9 edges, and edge 4 from vertex 0 to 1 cut twice: the
// new vertices are 6 and 7, and the pieces are edge 4 from 0 to 6, edge 9 from 6 to 7 and edge 10
// from 7 to 1. The first piece keeps the old index, so existing references to it stay valid.
void splitTableEdge(PartTables& t, int edge, const std::vector<double>& cuts, const std::vector<vnvec::DVec3>& points,
                    std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    // A copy, since the edge's own slot is overwritten by the first piece and push_back may move
    // the whole table. at throws on a bad index before anything has changed.
    const PartTables::Edge whole = t.edges.at(static_cast<std::size_t>(edge));
    const int nV = static_cast<int>(t.vertices.size()), nE = static_cast<int>(t.edges.size());
    const int k = static_cast<int>(points.size());
    newVertices.clear();
    newEdges.assign(1, edge);
    for (int j = 0; j < k; ++j) {
        t.vertices.push_back({points[static_cast<std::size_t>(j)]});
        newVertices.push_back(nV + j);
    }
    for (int j = 0; j <= k; ++j) {
        PartTables::Edge piece = whole;
        piece.start = j == 0 ? whole.start : nV + j - 1;
        piece.end = j == k ? whole.end : nV + j;
        piece.t0 = j == 0 ? whole.t0 : cuts[static_cast<std::size_t>(j) - 1];
        piece.t1 = j == k ? whole.t1 : cuts[static_cast<std::size_t>(j)];
        if (j == 0) {
            t.edges[static_cast<std::size_t>(edge)] = piece;
            continue;
        }
        t.edges.push_back(piece);
        newEdges.push_back(nE + j - 1);
    }
    for (auto& face : t.faces) {
        // The length is fixed before entries are appended, so the loop does not visit the new
        // ones.
        const std::size_t n = face.edges.size();
        for (std::size_t i = 0; i < n; ++i)
            if (face.edges[i].first == edge) {
                // Copied out because emplace_back may reallocate the list. The further pieces
                // bound or lie in the face just as the first does, and go to the end of the list.
                const int code = face.edges[i].second;
                for (int j = 1; j <= k; ++j)
                    face.edges.emplace_back(nE + j - 1, code);
            }
    }
}

// Domains come last, so index sdim is the domain count in 2D and in 3D alike.
std::vector<int> entityCounts(const PartTables& t)
{
    std::vector<int> counts{static_cast<int>(t.vertices.size()), static_cast<int>(t.edges.size())};
    if (t.sdim == 3)
        counts.push_back(static_cast<int>(t.faces.size()));
    counts.push_back(t.numDomains);
    return counts;
}

// Makes room for one part's tables beside others: everything is kept and moved up by an offset,
// voids further down. With 1 void, 2 domains, domainOffset 3 and voidOffset 1, the regions become
// -2, 0, 4, 5; the exterior stays 0, shared by all parts.
Renumbering shifted(const PartTables& t, const std::vector<int>& entityOffsets, int domainOffset, int voidOffset)
{
    Renumbering r;
    for (int d = 0; d < t.sdim; ++d) {
        r.entities.emplace_back(entityCount(t, d));
        for (std::size_t k = 0; k < r.entities[d].size(); ++k)
            r.entities[d][k] = entityOffsets[d] + static_cast<int>(k);
    }
    for (int region = -t.numVoids; region <= t.numDomains; ++region)
        r.regions.push_back(region > 0 ? region + domainOffset : region < 0 ? region - voidOffset : 0);
    return r;
}

// Writes the kept entities to their new slots. The tables of into must already be large enough for
// every new index, and its region counts and cad are left to the caller, so several parts can be
// placed into the same tables.
void place(const PartTables& from, const Renumbering& r, PartTables& into)
{
    const int s = from.sdim;
    const auto up = upperAdjacency(from);
    const auto lying = lyingRegions(from, up, r);
    // The new region of an entity: where it lies when it loses everything it lay on.
    auto regionOf = [&](int d, int k, int region) {
        bool lay = false, stays = false;
        for (const Above& a : up[d][k])
            if (a.dim < s) {
                lay = true;
                stays = stays || r.entities[a.dim][a.index] >= 0;
            }
        // A kept vertex at the end of a deleted edge inside domain 2 no longer lies on anything,
        // so it needs a region of its own, the new number of domain 2. If something it lay on
        // remains, its old region is simply translated.
        return lay && !stays ? lying[d][k] : r.region(from, region);
    };
    for (std::size_t v = 0; v < from.vertices.size(); ++v) {
        const int n = r.entities[0][v];
        if (n < 0)
            continue;
        PartTables::Vertex vertex = from.vertices[v];
        vertex.region = regionOf(0, static_cast<int>(v), vertex.region);
        // Becomes -1, lying in no face, when the face is dropped.
        if (vertex.face >= 0)
            vertex.face = r.entities[2][vertex.face];
        into.vertices[n] = vertex;
    }
    for (std::size_t e = 0; e < from.edges.size(); ++e) {
        const int n = r.entities[1][e];
        if (n < 0)
            continue;
        PartTables::Edge edge = from.edges[e];
        // Both ends of a kept edge must be kept too, or -1 would be stored here. deletion refuses
        // to drop such an end, and coercion keeps the ends of every edge it keeps.
        edge.start = r.entities[0][edge.start];
        edge.end = r.entities[0][edge.end];
        edge.up = r.region(from, edge.up);
        edge.down = r.region(from, edge.down);
        edge.region = regionOf(1, static_cast<int>(e), edge.region);
        into.edges[n] = edge;
    }
    for (std::size_t f = 0; f < from.faces.size(); ++f) {
        const int n = r.entities[2][f];
        if (n < 0)
            continue;
        PartTables::Face face = from.faces[f];
        face.up = r.region(from, face.up);
        face.down = r.region(from, face.down);
        face.edges.clear();
        // Reads the old list while filling the new one. Dropped edges are left out, and the code
        // of the others is unchanged.
        for (const auto& [e, code] : from.faces[f].edges)
            if (r.entities[1][e] >= 0)
                face.edges.emplace_back(r.entities[1][e], code);
        into.faces[n] = std::move(face);
    }
}

// The new indices must run from 0 without gaps, because each table is sized by the number of
// entities kept.
PartTables renumbered(const PartTables& t, const Renumbering& r)
{
    auto count = [](const std::vector<int>& image) {
        return static_cast<std::size_t>(std::count_if(image.begin(), image.end(), [](int i) { return i >= 0; }));
    };
    PartTables out;
    out.sdim = t.sdim;
    out.cad = t.cad;
    out.vertices.resize(count(r.entities[0]));
    out.edges.resize(count(r.entities[1]));
    if (t.sdim == 3)
        out.faces.resize(count(r.entities[2]));
    // The counts are read off the extreme new numbers: regions -1, 0, 1, 1, 2 mean 1 void and 2
    // domains, so joined domains count once.
    out.numDomains = std::max(0, *std::max_element(r.regions.begin(), r.regions.end()));
    out.numVoids = std::max(0, -*std::min_element(r.regions.begin(), r.regions.end()));
    place(t, r, out);
    return out;
}

std::shared_ptr<vngeom::GeomAssoc> renumberingMap(const PartTables& t, const Renumbering& r, const PartTables& result)
{
    const int s = t.sdim;
    const std::vector<int> nOut = entityCounts(result);
    auto map = std::make_shared<vngeom::GeomAssoc>(s);
    for (int d = 0; d < s; ++d)
        map->setAssocMap(d, r.entities[d], nOut[d]);
    // Slot 0 maps the exterior to itself. A domain that has turned into exterior gets -1 rather
    // than 0: new numbers 1, 0, 2 for domains 1 to 3 give {0, 1, -1, 2}. The added 1 in the size
    // below accounts for slot 0.
    std::vector<int> domains{0};
    for (int dom = 1; dom <= t.numDomains; ++dom) {
        const int n = r.region(t, dom);
        domains.push_back(n > 0 ? n : -1);
    }
    map->setAssocMap(s, domains, nOut[s] + 1);
    return map;
}

// Deletes what the options list and, unless deladjent is 0, also whatever then has nothing left
// above it. Two kept domains merge when a boundary entity between them goes.
Renumbering deletion(const PartTables& t, const vnbase::Prop& opts)
{
    const int s = t.sdim;
    std::vector<std::vector<bool>> gone;
    for (int d = 0; d <= s; ++d)
        gone.push_back(listed(opts, entityKey(d, s), entityCount(t, d), d == s));
    const auto up = upperAdjacency(t);
    auto isGone = [&](const Above& a) { return static_cast<bool>(gone[a.dim][a.index]); };
    if (!opts.got("deladjent") || opts.getInt("deladjent") != 0)
        for (int d = s - 1; d >= 0; --d)
            for (std::size_t k = 0; k < up[d].size(); ++k)
                if (!gone[d][k] && !up[d][k].empty() && std::all_of(up[d][k].begin(), up[d][k].end(), isGone))
                    gone[d][k] = true;
    auto keptDomain = [&](int region) { return region >= 1 && !gone[s][region]; };
    const std::vector<int> joinedTo = joinedDomains(t, gone[s - 1], keptDomain);
    // Stops below dimension s - 1: a boundary entity next to a kept domain may go, which is how
    // domains are joined, but a kept edge or face must not lose something that bounds it.
    for (int d = 0; d < s - 1; ++d)
        for (std::size_t k = 0; k < up[d].size(); ++k)
            for (const Above& a : up[d][k])
                if (gone[d][k] && a.boundary && !isGone(a))
                    tableeditRefuse(__LINE__, "del: " + entityKey(d, s) + " " + std::to_string(k) + " bounds a kept " +
                                         entityKey(a.dim, s));
    std::vector<std::vector<bool>> kept(gone);
    // This also sets the exterior's flag, without effect, as keeping reads domain flags from 1 on.
    for (auto& flags : kept)
        flags.flip();
    return keeping(t, kept, true, joinedTo);
}

// Keeps all entities of the target dimension plus the lower ones on or in something kept. Target 1
// in 3D keeps the edges and the vertices at their ends, and turns all domains and voids into
// exterior. At the space dimension the domains stay, and entities that touch no domain are
// dropped.
Renumbering coercion(const PartTables& t, int target)
{
    const int s = t.sdim;
    if (target < 0 || target > s)
        tableeditRefuse(__LINE__, "coerce: no dimension " + std::to_string(target));
    const auto up = upperAdjacency(t);
    std::vector<std::vector<bool>> kept(s + 1);
    kept[s].assign(t.numDomains + 1, target == s);
    kept[s][0] = false;
    for (int d = s - 1; d >= 0; --d) {
        kept[d].assign(up[d].size(), d == target);
        for (std::size_t k = 0; d < target && k < up[d].size(); ++k)
            for (const Above& a : up[d][k])
                if (a.dim <= target && kept[a.dim][a.index])
                    kept[d][k] = true;
    }
    return keeping(t, kept, target == s);
}

// Numbers everything by geometry, so the old order decides only between equal keys. Each ranking
// builds on the one before: vertices by coordinates, edges and faces by vertex ranks, regions by
// their boundary.
Renumbering canonicalOrder(const PartTables& t, double tol)
{
    const int s = t.sdim;
    auto rounded = [tol](const vnvec::DVec3& p) {
        // With a positive tol, nearby coordinates fall on the same step: for 0.1, both 0.26 and
        // 0.34 become 3. Otherwise the exact values are compared.
        auto q = [tol](double x) { return tol > 0 ? std::round(x / tol) : x; };
        return Rounded(q(p.x()), q(p.y()), q(p.z()));
    };
    Renumbering r;
    // Room for every dimension first: the rankings below read the vertex ranking in place.
    r.entities.reserve(static_cast<std::size_t>(s));
    r.entities.push_back(
        rankBy(static_cast<int>(t.vertices.size()), [&](int v) { return rounded(t.vertices[v].coord); }));
    const std::vector<int>& vertex = r.entities[0];
    r.entities.push_back(rankBy(static_cast<int>(t.edges.size()), [&](int e) {
        const auto& edge = t.edges[e];
        const int a = vertex[edge.start], b = vertex[edge.end];
        // Ordering the two ranks makes the key independent of the edge's direction; the midpoint
        // separates edges that share both ends, such as two arcs of a circle.
        return std::tuple(std::min(a, b), std::max(a, b), rounded(edgeMidpoint(t, edge)));
    }));
    if (s == 3)
        r.entities.push_back(rankBy(static_cast<int>(t.faces.size()), [&](int f) {
            const auto& face = t.faces[f];
            std::vector<int> vertices;
            for (const auto& [e, code] : face.edges)
                for (int v : {t.edges[e].start, t.edges[e].end})
                    vertices.push_back(vertex[v]);
            // Sorted and without repeats, the list does not depend on the order of the face's
            // edges. The point at the middle of the parameter range separates faces with the same
            // vertices.
            std::sort(vertices.begin(), vertices.end());
            vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
            vnvec::DVec3 centre;
            face.surface->evalDeriv(0, &centre, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    0.5 * (face.umin + face.umax), 0.5 * (face.vmin + face.vmax));
            return std::pair(vertices, rounded(centre));
        }));
    // Per region number, the smallest new index of its boundary entities.
    std::vector<int> smallest(t.numVoids + t.numDomains + 1, INT_MAX);
    const std::vector<int>& boundary = r.entities[s - 1];
    for (std::size_t k = 0; k < boundary.size(); ++k) {
        const auto [a, b] = sides(t, k);
        for (int region : {a, b})
            smallest[region + t.numVoids] = std::min(smallest[region + t.numVoids], boundary[k]);
    }
    // If domain 1 has smallest index 4 and domain 2 has 0, domain 2 becomes 1 and domain 1 becomes
    // 2. A domain without boundary entities keeps INT_MAX and sorts last.
    const std::vector<int> domains = rankBy(t.numDomains, [&](int i) { return smallest[t.numVoids + 1 + i]; });
    // Void -(i + 1) sits at numVoids - 1 - i, so voids are read and written back from the
    // exterior's slot downwards.
    const std::vector<int> voids = rankBy(t.numVoids, [&](int i) { return smallest[t.numVoids - 1 - i]; });
    r.regions.assign(smallest.size(), 0);
    for (int i = 0; i < t.numDomains; ++i)
        r.regions[t.numVoids + 1 + i] = domains[i] + 1;
    for (int i = 0; i < t.numVoids; ++i)
        r.regions[t.numVoids - 1 - i] = -(voids[i] + 1);
    return r;
}

}  // namespace tqtolvexgeom
