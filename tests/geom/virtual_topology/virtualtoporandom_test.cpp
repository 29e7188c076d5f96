#include "virtualentgeomtesting.h"
#include "virtualopcases.h"

#include "../base/standinkernel.h"
#include "../objects/geom3virtualtesting.h"
#include "storedrecord.h"
#include "unitfacedblocks.h"

#include "tqarray/sparse.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/geometrytessellation.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Seeded random sequences of virtual operations and deletions on boxes of unit faces, an
// L-shaped solid, blocks of two, three and eight domains and on sheets of unit squares, one with
// holes: after every step the topology is consistent, the composed history maps every entity from
// the real entities it keeps, the render data is closed, and a refused step leaves the object as
// it was, refused by no internal check.
namespace {

using geom3virtualtesting::unitFacedBoxTables;
using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// An original entity and a sign.
using Signed = std::pair<int, int>;
// Signed pairs ascending without repeats.
using SignedRow = std::span<const Signed>;

bool contains(SignedRow row, const Signed& entry) { return std::binary_search(row.begin(), row.end(), entry); }

// Rows of signed pairs, one after the other in one list.
class SignedRows {
public:
    std::size_t size() const { return ends_.size(); }
    SignedRow operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {entries_.data() + begin, ends_[i] - begin};
    }
    const std::vector<Signed>& entries() const { return entries_; }

    void add(const Signed& entry) { entries_.push_back(entry); }
    // The pairs added since the last row ended become the next row.
    void endRow()
    {
        const std::size_t begin = ends_.empty() ? 0 : ends_.back();
        if (entries_.size() - begin > 1) {
            const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(begin);
            std::sort(first, entries_.end());
            entries_.erase(std::unique(first, entries_.end()), entries_.end());
        }
        ends_.push_back(entries_.size());
    }

private:
    std::vector<Signed> entries_;
    std::vector<std::size_t> ends_;
};

// Whether flags marks k, an index that may lie beyond them.
bool flagged(const std::vector<char>& flags, int k)
{
    return k >= 0 && k < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(k)] != 0;
}

// The sheet [0, n]^2 of n^2 unit squares, square (i, j) domain 1 + i + n j.
std::shared_ptr<Tolvex2Part> unitSquareSheet(int n)
{
    std::vector<std::array<double, 2>> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.push_back({static_cast<double>(i), static_cast<double>(j)});
    const auto at = [n](int i, int j) { return i + (n + 1) * j; };
    const auto domain = [n](int i, int j) { return i < 0 || j < 0 || i >= n || j >= n ? 0 : 1 + i + n * j; };
    std::vector<std::array<int, 4>> edges;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            if (i < n)
                edges.push_back({at(i, j), at(i + 1, j), domain(i, j - 1), domain(i, j)});
            if (j < n)
                edges.push_back({at(i, j), at(i, j + 1), domain(i, j), domain(i - 1, j)});
        }
    return virtualenttesting::linePart(points, edges, n * n);
}

// A real entity's place in the box: twice its coordinates (vertices), its midpoint's (edges,
// the middle of the unit edge a piece lies in) or its box centre's (faces), as integers.
using Place = std::array<long, 3>;

long placeCoordinate(double c)
{
    const double r = std::round(c);
    return std::abs(c - r) < 1e-6 ? 2 * static_cast<long>(r) : 2 * static_cast<long>(std::floor(c)) + 1;
}

Place placeOf(const DVec3& p) { return {placeCoordinate(p.x()), placeCoordinate(p.y()), placeCoordinate(p.z())}; }

// Per dimension the original entity of every real entity (-1 for a vertex a partition added)
// and the sign of its orientation against it.
struct Origins {
    std::vector<std::vector<std::pair<int, int>>> of;
    // Per dimension whether every real entity has its original; not so for domains that a
    // deletion fused into one.
    std::vector<char> placed;
};

// The places of a real geometry's entities, with the edge directions.
struct RealPlaces {
    std::vector<std::vector<Place>> places;
    std::vector<DVec3> edgeDirections;
};

std::vector<DVec3> vertexCoordinates(const Geom& real)
{
    std::vector<DVec3> coords(static_cast<std::size_t>(real.getNumVtx()));
    if (const auto* real2 = dynamic_cast<const Geom2*>(&real)) {
        vnvec::DVec2 xy;
        for (int v = 0; v < real.getNumVtx(); ++v) {
            real2->getVertexCoord(v, xy);
            coords[static_cast<std::size_t>(v)] = DVec3(xy.x(), xy.y(), 0);
        }
        return coords;
    }
    const auto& real3 = dynamic_cast<const Geom3&>(real);
    Array<double, 1> x;
    for (int v = 0; v < real.getNumVtx(); ++v) {
        real3.getVtxCoord(x, v);
        coords[static_cast<std::size_t>(v)] = DVec3(x.data()[0], x.data()[1], x.data()[2]);
    }
    return coords;
}

// The place of the centre of the box around the listed vertices.
Place boxCentrePlace(const vngeom::DomAdj::AdjList& corners, const std::vector<DVec3>& coords)
{
    DVec3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const auto& [v, sign] : corners)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], coords[static_cast<std::size_t>(v)][k]);
            hi[k] = std::max(hi[k], coords[static_cast<std::size_t>(v)][k]);
        }
    return placeOf((lo + hi) / 2);
}

RealPlaces realPlaces(const Geom& real)
{
    const std::vector<DVec3> coords = vertexCoordinates(real);
    const int sdim = real.getSDim();
    const auto adj = real.getDomAdj();
    RealPlaces out;
    out.places.resize(static_cast<std::size_t>(sdim) + 1);
    for (const DVec3& c : coords)
        out.places[0].push_back(placeOf(c));
    for (const auto& ends : adj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions)) {
        DVec3 from(0, 0, 0), to(0, 0, 0);
        for (const auto& [v, sign] : ends)
            (sign > 0 ? from : to) = coords[static_cast<std::size_t>(v)];
        out.places[1].push_back(placeOf((from + to) / 2));
        out.edgeDirections.push_back(to - from);
    }
    for (int d = 2; d <= sdim; ++d) {
        // The lists of the domains lead with the exterior's.
        const auto& corners = adj->getAdjForDimPair(d, 0, vngeom::MergeVoidRegions);
        for (std::size_t k = d == sdim ? 1 : 0; k < corners.size(); ++k)
            out.places[static_cast<std::size_t>(d)].push_back(boxCentrePlace(corners[k], coords));
    }
    return out;
}

// Per dimension the original entity at each place.
using PlaceIndex = std::vector<std::map<Place, int>>;

PlaceIndex placeIndex(const RealPlaces& original)
{
    PlaceIndex index(original.places.size());
    for (std::size_t d = 0; d < original.places.size(); ++d)
        for (std::size_t k = 0; k < original.places[d].size(); ++k)
            index[d].emplace(original.places[d][k], static_cast<int>(k));
    return index;
}

// The original entities of the current real geometry, found by place; faces and domains keep
// their sense.
Origins originsByPlace(const RealPlaces& original, const PlaceIndex& index, const RealPlaces& now)
{
    Origins out;
    out.of.resize(now.places.size());
    out.placed.assign(now.places.size(), 1);
    for (std::size_t d = 0; d < now.places.size(); ++d) {
        for (std::size_t k = 0; k < now.places[d].size(); ++k) {
            const auto found = index[d].find(now.places[d][k]);
            const int o = found == index[d].end() ? -1 : found->second;
            if (o < 0 && d + 1 == now.places.size())
                out.placed[d] = 0;
            int sign = 1;
            if (d == 1 && o >= 0)
                sign = dot(now.edgeDirections[k], original.edgeDirections[static_cast<std::size_t>(o)]) > 0 ? 1 : -1;
            out.of[d].emplace_back(o, sign);
        }
    }
    return out;
}

// Per entity of dimension d the original real entities the history maps into it, the exterior
// left out at the top dimension.
SignedRows historyRows(const vngeom::GeomAssoc& composed, int d, int count, int sdim)
{
    const int shift = d == sdim ? 1 : 0;
    std::vector<std::pair<int, int>> entries;
    composed.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].getSignedEntries(entries);
    // The entries bucketed by row: the first entry of each row after the rows before it.
    std::vector<std::size_t> firsts(static_cast<std::size_t>(count) + 1);
    const auto rowOf = [shift](int signedRow) { return (signedRow < 0 ? ~signedRow : signedRow) - shift; };
    for (const auto& [col, signedRow] : entries)
        if (rowOf(signedRow) >= 0 && col >= shift)
            ++firsts.at(static_cast<std::size_t>(rowOf(signedRow)) + 1);
    for (std::size_t i = 1; i < firsts.size(); ++i)
        firsts[i] += firsts[i - 1];
    std::vector<Signed> bucketed(firsts.back());
    std::vector<std::size_t> next(firsts.begin(), firsts.end() - 1);
    for (const auto& [col, signedRow] : entries)
        if (rowOf(signedRow) >= 0 && col >= shift)
            bucketed[next[static_cast<std::size_t>(rowOf(signedRow))]++] = {col - shift, signedRow < 0 ? -1 : 1};
    SignedRows rows;
    for (std::size_t i = 0; i + 1 < firsts.size(); ++i) {
        for (std::size_t k = firsts[i]; k < firsts[i + 1]; ++k)
            rows.add(bucketed[k]);
        rows.endRow();
    }
    return rows;
}

// Per entity of dimension d: add of each original real entity the topology keeps in it, then
// endEntity.
template <typename Add, typename EndEntity>
void forEachKept(const vngeom::VirtualTopo& topo, int d, const Origins& origins, const Add& add,
                 const EndEntity& endEntity)
{
    const std::vector<std::pair<int, int>>& of = origins.of.at(static_cast<std::size_t>(d));
    vngeom::VirtualTopo::RealEntList kept;
    for (int i = 0; i < topo.getNumEnt(d); ++i) {
        kept.clear();
        topo.getKeptRealEnt(d, i, kept, false);
        for (const auto& [r, dir] : kept) {
            const auto [o, sign] = of.at(static_cast<std::size_t>(r));
            if (o >= 0)
                add(Signed(o, sign * (dir == vngeom::DirAgainst ? -1 : 1)));
        }
        endEntity();
    }
}

// The render data has one sheet per face, and the triangles of the sheets around each domain, in
// the global vertex numbering, close up: every triangle edge lies on an even number of them,
// those of a face inside the domain counted twice. Collapses that merge the corners of unit
// squares may pinch sheets together along a segment or lay the curves of a face whose triangles
// all degenerated on one another, so two is not asked for. "" or the first fault.
std::string renderFault(const Geom3Virtual& g)
{
    const auto render = tqtolvexgeom::tessellateGeometry(&g);
    if (render->getNumSheets() != g.getNumFac())
        return std::to_string(render->getNumSheets()) + " sheets for " + std::to_string(g.getNumFac()) + " faces";
    using Pair = std::pair<int, int>;
    const auto ascending = [](int a, int b) { return a < b ? Pair(a, b) : Pair(b, a); };
    const auto& faceEdges = g.getDomAdj()->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& faceDomains = g.getDomAdj()->getAdjForDimPair(2, 3, vngeom::MergeVoidRegions);
    // Per domain (from 1) the uses of each triangle edge by the sheets of its faces.
    std::vector<std::map<Pair, int>> uses(static_cast<std::size_t>(g.getNumDom()) + 1);
    for (int s = 0; s < render->getNumSheets(); ++s) {
        const auto& sheet = render->sheet(s);
        if (!sheet.isValid())
            return "sheet " + std::to_string(s) + " is not valid";
        // A face left between two edges whose ends merged pairwise, each a straight segment of
        // the render, has every triangle degenerate: the update drops them all.
        if (sheet.getNumTriangles() == 0 && faceEdges.at(static_cast<std::size_t>(s)).size() != 2)
            return "sheet " + std::to_string(s) + " holds no triangles";
        const std::vector<int>& ids = render->sheetVertexIds().at(static_cast<std::size_t>(s));
        const std::vector<int>& corners = sheet.getTriangleArray();
        // A face inside a domain (side 2) bounds it on both sides.
        for (const auto& [domain, side] : faceDomains.at(static_cast<std::size_t>(s))) {
            if (domain <= 0)
                continue;
            for (std::size_t t = 0; t < corners.size(); t += 3)
                for (std::size_t k = 0; k < 3; ++k)
                    uses.at(static_cast<std::size_t>(domain))[ascending(
                        ids.at(static_cast<std::size_t>(corners[t + k])),
                        ids.at(static_cast<std::size_t>(corners[t + (k + 1) % 3])))] += side == 2 ? 2 : 1;
        }
    }
    for (std::size_t domain = 1; domain < uses.size(); ++domain)
        for (const auto& [edge, count] : uses[domain])
            if (count % 2 != 0)
                return "triangle edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " on " +
                       std::to_string(count) + " triangles of domain " + std::to_string(domain);
    return "";
}

std::string describe(SignedRow s)
{
    std::string text = "{";
    for (const auto& [o, sign] : s)
        text += (sign < 0 ? " -" : " ") + std::to_string(o);
    return text + " }";
}

// One random sequence on one object.
class RandomRun {
public:
    RandomRun(std::shared_ptr<GeomVirtual> virt, const std::string& label, unsigned seed, bool threeD)
        : virt_(std::move(virt)), geom_(virt_->geomVirtual()), random_(seed), threeD_(threeD)
    {
        originalPlaces_ = realPlaces(virt_->geomRealConstRef().geomReal());
        originalIndex_ = placeIndex(originalPlaces_);
        std::vector<int> counts;
        for (int d = 0; d <= geom_.getSDim(); ++d)
            counts.push_back(geom_.getNumEnt(d));
        composed_ = vngeom::GeomAssoc::createIdentity(counts, false);
        label_ = label + " seed " + std::to_string(seed);
    }

    int applied = 0, refused = 0, deletions = 0;
    std::map<std::string, int> refusedKeys;
    // A quarter of the operations delete faces with a domain on either side while there are any.
    bool betweenDomains = false;

    // Every step gets the consistency check; the steps alternate between taking the record
    // before the call (compared after a refusal) and comparing the maps after it, and the render
    // data is checked once at the end. A sequence ends early when a deletion left no vertex, edge,
    // face (2D: domain) to choose from.
    void run(int steps)
    {
        for (int step = 1; step <= steps && !::testing::Test::HasFailure() && !exhausted(); ++step) {
            vnbase::Prop op = randomOperation();
            const bool recorded = step % 2 == 1;
            const std::vector<char> before = recorded ? payloadOf(geom_) : std::vector<char>();
            const std::string where = label_ + " step " + std::to_string(step) + " " + opText_;
            vnbase::Prop out;
            try {
                if (deleting_)
                    geom_.del(op, out);
                else
                    virt_->virtualizeVirtual(op, out);
            } catch (const vnbase::Exception& e) {
                ++refused;
                ++refusedKeys[e.getMessage(0)];
                EXPECT_TRUE(!recorded || payloadOf(geom_) == before)
                    << where << ": refused with " << e.getMessage(0) << " and changed the object";
                // A user input is refused with a key of its own, never by an internal check.
                EXPECT_NE(e.getMessage(0), "TOLVEX_assertion_failure") << where << ": " << e.toString();
                EXPECT_NE(e.getMessage(0), "Internal_geometry_error") << where << ": " << e.toString();
                continue;
            }
            ++applied;
            deletions += deleting_ ? 1 : 0;
            checkStep(where, !recorded || step == steps, threeD_ && opText_.rfind("collfac", 0) == 0);
        }
        if (threeD_ && !::testing::Test::HasFailure()) {
            EXPECT_EQ(renderFault(dynamic_cast<const Geom3Virtual&>(geom_)), "") << label_;
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    bool exhausted() const { return geom_.getNumVtx() == 0 || geom_.getNumEdg() == 0 || geom_.getNumEnt(2) == 0; }

    vnbase::Prop randomOperation()
    {
        const int kinds = threeD_ ? 6 : 5;
        const int sdim = geom_.getSDim();
        vnbase::Prop op;
        deleting_ = false;
        // One to three entities out of n.
        const auto some = [this](int n) {
            std::vector<int> out(static_cast<std::size_t>(1 + pick(3)));
            for (int& k : out)
                k = pick(n);
            return out;
        };
        const auto set = [&](const char* key, std::vector<int> value) {
            op.setVectorInt(key, value);
            opText_ = key;
            for (int v : value)
                opText_ += " " + std::to_string(v);
        };
        if (betweenDomains && pick(4) == 0)
            if (const std::vector<int> between = facesBetweenDomains(); !between.empty()) {
                deleteBetweenDomains(op, set, between);
                return op;
            }
        switch (pick(kinds)) {
        case 0:
            set("ignoedg", some(geom_.getNumEdg()));
            break;
        case 1: {
            const int top = geom_.getNumEnt(sdim - (threeD_ ? 1 : 0));
            const int first = pick(top);
            set(threeD_ ? "compfac" : "compdom", {first, neighbourOf(first)});
            break;
        }
        case 2:
            set("ignovtx", some(geom_.getNumVtx()));
            break;
        case 3:
            set("colledg", some(geom_.getNumEdg()));
            break;
        case 4:
            if (threeD_) {
                set("collfac", some(geom_.getNumEnt(2)));
                op.setInt("forcecollapse", 1);
                break;
            }
            [[fallthrough]];
        default:
            randomDeletion(op, set);
            break;
        }
        return op;
    }

    // Deletes vertices or edges, or, while there are several domains, domains or (3D) the faces
    // that take a domain with them or join two, with or without the adjacent entities.
    template <typename Set>
    void randomDeletion(vnbase::Prop& op, const Set& set)
    {
        deleting_ = true;
        const int sdim = geom_.getSDim();
        const int domains = geom_.getNumEnt(sdim);
        const int keys = domains > 1 ? sdim + 1 : 2;
        const std::vector<int> counts{geom_.getNumVtx(), geom_.getNumEdg(), domains, geom_.getNumEnt(2)};
        const int choice = pick(keys);
        std::vector<int> indices(static_cast<std::size_t>(1 + pick(2)));
        for (int& k : indices)
            k = pick(counts[static_cast<std::size_t>(choice)]) + (choice == 2 ? 1 : 0);
        set(deletionKeys[static_cast<std::size_t>(choice)], indices);
        finishDeletion(op);
    }

    // One or two of the faces with a domain on either side.
    template <typename Set>
    void deleteBetweenDomains(vnbase::Prop& op, const Set& set, const std::vector<int>& between)
    {
        deleting_ = true;
        std::vector<int> indices(static_cast<std::size_t>(1 + pick(2)));
        for (int& k : indices)
            k = between[static_cast<std::size_t>(pick(static_cast<int>(between.size())))];
        set("face", indices);
        finishDeletion(op);
    }

    // With or without the adjacent entities.
    void finishDeletion(vnbase::Prop& op)
    {
        const int adjacent = pick(2);
        op.setInt("deladjent", adjacent);
        opText_ = "del " + opText_ + (adjacent ? " deladjent" : "");
    }

    // The faces with a domain on either side, two or the same one.
    std::vector<int> facesBetweenDomains() const
    {
        const auto adj = geom_.getDomAdj();
        const auto& faceDomains = adj->getAdjForDimPair(2, 3, vngeom::MergeVoidRegions);
        std::vector<int> out;
        for (std::size_t f = 0; f < faceDomains.size(); ++f) {
            const auto& domains = faceDomains[f];
            if (domains.size() > 0 &&
                std::all_of(domains.begin(), domains.end(), [](const auto& pair) { return pair.first > 0; }))
                out.push_back(static_cast<int>(f));
        }
        return out;
    }

    // The keys of a deletion by the counts they pick from: vertices, edges, domains (from 1) and
    // the faces of 3D.
    static constexpr std::array<const char*, 4> deletionKeys{"point", "edge", "subdomain", "face"};

    // A face (3D) or domain (2D) across an edge of the given one, the given one when none.
    int neighbourOf(int entity)
    {
        const auto adj = geom_.getDomAdj();
        // The adjacency counts the exterior as domain 0.
        const int shift = threeD_ ? 0 : 1;
        const auto& edges =
            adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions).at(static_cast<std::size_t>(entity + shift));
        std::vector<int> across;
        for (const auto& [e, sign] : edges)
            for (const auto& [f, s] :
                 adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions).at(static_cast<std::size_t>(e)))
                if (f - shift != entity && f - shift >= 0)
                    across.push_back(f - shift);
        return across.empty() ? entity : across[static_cast<std::size_t>(pick(static_cast<int>(across.size())))];
    }

    // Cached while the object keeps its real geometry: a face collapse that partitions edges
    // installs a copy, a deletion one without the unused real entities.
    const Origins& origins()
    {
        const std::shared_ptr<const GeomReal> real = virt_->geomRealConstPtr();
        if (real != originsOf_) {
            originsOf_ = real;
            origins_ = originsByPlace(originalPlaces_, originalIndex_, realPlaces(real->geomReal()));
        }
        return origins_;
    }

    // The original faces no face keeps any more after a face collapse: the history maps them
    // into the faces that reach them across removed edges, which the topology does not list.
    void noteCollapsedFaces(const std::vector<char>& keptFaces)
    {
        collapsedFaces_.resize(keptFaces.size());
        for (std::size_t f = 0; f < keptFaces.size(); ++f)
            if (keptFaces[f] == 0)
                collapsedFaces_[f] = 1;
    }

    int originalCount(int d) const
    {
        return static_cast<int>(originalPlaces_.places.at(static_cast<std::size_t>(d)).size());
    }

    // The (entity, sign) pairs that some entity of dimension d both keeps and is mapped from, by
    // 2 entity + (sign < 0).
    std::vector<char> keptAndMapped(int d, const SignedRows& kept, const SignedRows& mapped) const
    {
        std::vector<char> both(2 * static_cast<std::size_t>(originalCount(d)));
        for (std::size_t k = 0; k < kept.size(); ++k)
            for (const Signed& entry : mapped[k])
                if (contains(kept[k], entry))
                    both.at(2 * static_cast<std::size_t>(entry.first) + (entry.second < 0 ? 1 : 0)) = 1;
        return both;
    }

    // The composed history against the kept members of dimension d, given the original
    // entities that no entity kept after some earlier step.
    void compareWithKept(const std::string& where, int d, const SignedRows& kept, const std::vector<char>& hidden) const
    {
        const SignedRows mapped = historyRows(*composed_, d, static_cast<int>(kept.size()), geom_.getSDim());
        std::vector<char> everMapped(static_cast<std::size_t>(originalCount(d)));
        for (const Signed& entry : mapped.entries())
            if (entry.first < static_cast<int>(everMapped.size()))
                everMapped[static_cast<std::size_t>(entry.first)] = 1;
        // The pieces of an edge split by a face collapse each map from the whole edge: an entry
        // that another edge keeps and is mapped from.
        const std::vector<char> splitSiblings = d == 1 ? keptAndMapped(d, kept, mapped) : std::vector<char>();
        std::vector<Signed> expected, from;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // An entity back from being ignored (a face collapse splits an edge at an
            // ignored vertex) had no entity before: no map leads to it.
            expected.clear();
            for (const Signed& entry : kept[i])
                if (!flagged(hidden, entry.first) || flagged(everMapped, entry.first))
                    expected.push_back(entry);
            from.clear();
            for (const Signed& entry : mapped[i]) {
                // A face collapsed by "collfac" maps into every remaining face that reaches it
                // across removed edges, while no face keeps it.
                if (d == 2 && threeD_ && flagged(collapsedFaces_, entry.first))
                    continue;
                if (d == 1 && !contains(expected, entry) &&
                    flagged(splitSiblings, 2 * entry.first + (entry.second < 0 ? 1 : 0)))
                    continue;
                from.push_back(entry);
            }
            if (from != expected)
                ADD_FAILURE() << where << ": dimension " << d << " entity " << i << " maps from " << describe(from)
                              << ", keeps " << describe(expected);
        }
    }

    // collapsedFaces: the step was a face collapse.
    void checkStep(const std::string& where, bool compareMaps, bool collapsedFaces)
    {
        const vngeom::VirtualTopo& topo = virt_->virtualTopoConstRef();
        const Geom& real = virt_->geomRealConstRef().geomReal();
        const std::string inconsistency =
            virtualenttesting::refusalOf([&] { topo.checkConsistency(*real.getDomAdj()); });
        EXPECT_EQ(inconsistency, "") << where;
        // The queries read an index of the real-to-virtual maps: both name the same entities.
        for (int d = 0; d <= topo.sdim; ++d) {
            const std::map<int, int>& keys = topo.realToVirt.at(static_cast<std::size_t>(d));
            for (int r = 0; r < real.getNumEnt(d); ++r) {
                const auto key = keys.find(r);
                ASSERT_EQ(topo.getVirtualEntIx(d, r), key == keys.end() ? -1 : key->second)
                    << where << ": real entity " << r << " of dimension " << d;
            }
            ASSERT_TRUE(keys.empty() || (keys.begin()->first >= 0 && keys.rbegin()->first < real.getNumEnt(d)))
                << where << ": a key of dimension " << d << " outside the real entities";
        }

        const auto history = geom_.getAssocHistory();
        ASSERT_TRUE(history && history->getNParents() == 1) << where;
        auto next = std::make_shared<vngeom::GeomAssoc>(geom_.getSDim());
        next->composeAssoc(*history->getParentMap(0), *composed_);
        composed_ = next;

        const Origins& now = origins();
        const int sdim = geom_.getSDim();
        hidden_.resize(static_cast<std::size_t>(sdim) + 1);
        for (int d = 0; d <= sdim; ++d) {
            // The rows of the kept members only where the maps are compared.
            std::vector<char> keptNow(static_cast<std::size_t>(originalCount(d)));
            const auto markKept = [&keptNow](const Signed& entry) {
                keptNow.at(static_cast<std::size_t>(entry.first)) = 1;
            };
            SignedRows kept;
            if (compareMaps)
                forEachKept(
                    topo, d, now,
                    [&](const Signed& entry) {
                        kept.add(entry);
                        markKept(entry);
                    },
                    [&kept] { kept.endRow(); });
            else
                forEachKept(topo, d, now, markKept, [] {});
            if (collapsedFaces && d == 2)
                noteCollapsedFaces(keptNow);
            std::vector<char>& hidden = hidden_[static_cast<std::size_t>(d)];
            if (compareMaps && now.placed[static_cast<std::size_t>(d)])
                compareWithKept(where, d, kept, hidden);
            hidden.resize(std::max(hidden.size(), keptNow.size()));
            for (std::size_t o = 0; o < keptNow.size(); ++o)
                if (keptNow[o] == 0)
                    hidden[o] = 1;
        }
    }

    std::shared_ptr<GeomVirtual> virt_;
    Geom& geom_;
    std::mt19937 random_;
    bool threeD_;
    RealPlaces originalPlaces_;
    PlaceIndex originalIndex_;
    std::shared_ptr<vngeom::GeomAssoc> composed_;
    std::shared_ptr<const GeomReal> originsOf_;
    Origins origins_;
    // Flags by original face.
    std::vector<char> collapsedFaces_;
    // Per dimension flags of the original entities that no entity kept after some step.
    std::vector<std::vector<char>> hidden_;
    std::string label_;
    std::string opText_;
    bool deleting_ = false;
};

// The objects are small: the OpenMP loops of the operations run on one thread, so that the
// sequences do not wait on idle threads of a loaded machine.
class VirtualTopoRandom : public StandInKernelTest {
protected:
    void SetUp() override
    {
        StandInKernelTest::SetUp();
        threads_ = omp_get_max_threads();
        omp_set_num_threads(1);
    }
    void TearDown() override
    {
        omp_set_num_threads(threads_);
        StandInKernelTest::TearDown();
    }

private:
    int threads_ = 1;
};

// Runs seeded sequences (30 unless given) of 20 operations on the objects make gives, stopping at
// the first failure, and prints the counts with the keys of the refusals; betweenDomains: a
// quarter of the operations delete faces with a domain on either side while there are any.
void runSeeds(const std::string& what, bool threeD, const std::function<std::shared_ptr<GeomVirtual>()>& make,
              int seeds = 30, bool betweenDomains = false)
{
    constexpr int steps = 20;
    int applied = 0, refused = 0, deletions = 0;
    std::map<std::string, int> keys;
    for (int seed = 1; seed <= seeds && !::testing::Test::HasFailure(); ++seed) {
        const std::shared_ptr<GeomVirtual> virt = make();
        RandomRun run(virt, what, static_cast<unsigned>(seed), threeD);
        run.betweenDomains = betweenDomains;
        run.run(steps);
        applied += run.applied;
        refused += run.refused;
        deletions += run.deletions;
        for (const auto& [key, count] : run.refusedKeys)
            keys[key] += count;
    }
    std::cout << what << ": " << applied << " applied (" << deletions << " deletions), " << refused << " refused";
    for (const auto& [key, count] : keys)
        std::cout << "; " << key << " x" << count;
    std::cout << "\n";
}

std::shared_ptr<GeomVirtual> virtualBox(const PartTables& tables)
{
    auto g = std::make_shared<Geom3Virtual>();
    g->initVirtual(Tolvex3Part::fromTables(tables));
    return g;
}

TEST_F(VirtualTopoRandom, OperationsOnABoxOfFourByFourUnitFaces)
{
    const PartTables box = unitFacedBoxTables(DVec3(0, 0, 0), 4, 4, 4);
    runSeeds("box 4", true, [&] { return virtualBox(box); });
}

TEST_F(VirtualTopoRandom, OperationsOnABoxOfSixBySixUnitFaces)
{
    const PartTables box = unitFacedBoxTables(DVec3(0, 0, 0), 6, 6, 6);
    runSeeds("box 6", true, [&] { return virtualBox(box); });
}

// Copies of a stored object, one per sequence.
std::function<std::shared_ptr<GeomVirtual>()> copiesOf(const std::string& file)
{
    const std::shared_ptr<Geom> stored = virtualopcases::loadCase(file);
    return [stored] {
        std::shared_ptr<Geom> copy = stored->duplicate();
        return geomvirtual_cast(copy);
    };
}

// The 6 x 6 x 3 block of unit faces without its quadrant x, y >= 3.
TEST_F(VirtualTopoRandom, OperationsOnAnLShapedSolid) { runSeeds("L-shape", true, copiesOf("lshape.tvxtxt"), 20); }

// The 8 x 4 x 4 block of unit faces in two domains that share the 16 faces at x = 4.
TEST_F(VirtualTopoRandom, OperationsOnABlockOfTwoDomains)
{
    runSeeds("two domains", true, copiesOf("twobox.tvxtxt"), 20);
}

// Blocks of unit cells of 4 x 4 x 4 in several domains, from domain 1 at the origin: three
// in an L (x and y below 4, x above, y above), and eight in the octants of an 8 x 8 x 8 block.
std::function<std::shared_ptr<GeomVirtual>()> unitCellDomains(int a, int b, int c,
                                                               const std::function<int(int, int, int)>& domainOf)
{
    const PartTables tables = blocktesting::unitFacedDomainsTables(
        a, b, c, [&](const std::array<int, 3>& cell) { return domainOf(cell[0] / 4, cell[1] / 4, cell[2] / 4); });
    return [tables] { return virtualBox(tables); };
}

TEST_F(VirtualTopoRandom, OperationsOnABlockOfThreeDomains)
{
    const auto make = unitCellDomains(8, 8, 4, [](int i, int j, int) { return i + j > 1 ? 0 : 1 + i + 2 * j; });
    runSeeds("three domains", true, make, 10, true);
}

TEST_F(VirtualTopoRandom, OperationsOnABlockOfEightDomains)
{
    const auto make = unitCellDomains(8, 8, 8, [](int i, int j, int k) { return 1 + i + 2 * j + 4 * k; });
    runSeeds("eight domains", true, make, 5, true);
}

// The 10 x 10 sheet of unit squares without six of them.
TEST_F(VirtualTopoRandom, OperationsOnASheetWithHoles) { runSeeds("sheet with holes", false, copiesOf("sheet10.tvxtxt")); }

TEST_F(VirtualTopoRandom, OperationsOnSheetsOfUnitSquares)
{
    for (int n : {4, 6})
        runSeeds("sheet " + std::to_string(n), false, [n] {
            auto g = std::make_shared<Geom2Virtual>();
            g->initVirtual(unitSquareSheet(n));
            return std::shared_ptr<GeomVirtual>(g);
        });
}

}  // namespace
