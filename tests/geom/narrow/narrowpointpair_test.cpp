#include "narrowdisplay.h"

#include "tqgeom/edgeloop.h"
#include "tqtolvexgeom/tolvexbsplinesurf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

using narrowtest::Detected;
using narrowtest::DVec3;
using narrowtest::evenStations;
using narrowtest::PlanarPart;
using narrowtest::polygonFace;
using vngeom::EdgePoint;
using vngeom::NarrowPointPair;

using Pairs = std::vector<NarrowPointPair>;

// The rectangle [0, length] x [0, height]: edges 0 bottom, 1 right, 2 top, 3 left.
PlanarPart pairRectangle(double length, double height)
{
    return polygonFace({{DVec3(0, 0, 0), DVec3(length, 0, 0), DVec3(length, height, 0), DVec3(0, height, 0)}});
}

Pairs pairsOfType(const Pairs& pairs, NarrowPointPair::Type type)
{
    Pairs out;
    std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(out),
                 [type](const NarrowPointPair& p) { return p.type == type; });
    return out;
}

void expectSortedWithoutDuplicates(const Pairs& pairs)
{
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
}

TEST(NarrowPointPairs, LongRectangleGivesCornerPairsAndPairsAcrossTheStrip)
{
    // Ten segments on each long edge.
    const auto longEdges = [](int e) { return e % 2 == 0 ? evenStations(10) : std::vector<double>{}; };
    Detected d(pairRectangle(10, 1), 1.5, longEdges);
    const Pairs& pairs = d.pairs();
    expectSortedWithoutDuplicates(pairs);
    EXPECT_EQ(pairsOfType(pairs, NarrowPointPair::VertexVertex),
              (Pairs{{EdgePoint(0, 0), EdgePoint(2, 10), 1, NarrowPointPair::VertexVertex},
                     {EdgePoint(0, 10), EdgePoint(2, 0), 1, NarrowPointPair::VertexVertex}}));
    EXPECT_TRUE(pairsOfType(pairs, NarrowPointPair::VertexEdge).empty());
    const Pairs across = pairsOfType(pairs, NarrowPointPair::EdgeEdge);
    ASSERT_EQ(across.size(), 9u);
    for (const NarrowPointPair& p : across) {
        EXPECT_EQ(p.first.edge, 0);
        EXPECT_EQ(p.second.edge, 2);
        EXPECT_NEAR(p.first.param + p.second.param, 10, 1e-12);
        EXPECT_NEAR(p.squaredDistance, 1, 1e-12);
    }
    EXPECT_EQ(d.context.loops.size(), 1u);

    d.detect(0.5);
    EXPECT_TRUE(d.pairs().empty());
}

TEST(NarrowPointPairs, FaceWithoutClosePointsKeepsAllItsLoops)
{
    Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
                            {DVec3(5, 4, 0), DVec3(5, 6, 0), DVec3(15, 6, 0), DVec3(15, 4, 0)}}),
               1.0, [](int) { return evenStations(4); });
    EXPECT_TRUE(d.pairs().empty());
    ASSERT_EQ(d.context.loops.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.context.loops[static_cast<std::size_t>(i)]->getLoopIndex(), i);
        EXPECT_EQ(d.context.loops[static_cast<std::size_t>(i)]->getNumEdges(), 4);
    }
    for (int e = 0; e < 8; ++e)
        EXPECT_EQ(d.context.edgeToLoop.at(e), e / 4) << e;
    EXPECT_TRUE(d.context.annulusLoopPairs.empty());
    EXPECT_EQ(d.context.face, 0);
    EXPECT_EQ(d.context.width, 1.0);
    EXPECT_EQ(d.context.gscale, d.geom->getGScale(GeomMesh::FirstBox));
}

TEST(NarrowPointPairs, DistanceLimitsOfTheVertexAndPointSegmentTests)
{
    struct Case {
        std::string name;
        double height, width;
        bool bottomPoints;
        std::size_t vertexPairs, edgePairs;
    };
    const std::vector<Case> cases{
        {"corners exactly the width apart", 1.0, 1.0, false, 2, 0},
        {"corners just beyond the width", 1.0, 1.0 - 1e-9, false, 0, 0},
        {"inner points 1.2 widths from the opposite edge", 1.2, 1.0, true, 0, 9},
        {"inner points 1.3 widths from the opposite edge", 1.3, 1.0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool inner = c.bottomPoints;
        Detected d(pairRectangle(10, c.height), c.width,
                   [inner](int e) { return inner && e == 0 ? evenStations(10) : std::vector<double>{}; });
        expectSortedWithoutDuplicates(d.pairs());
        EXPECT_EQ(pairsOfType(d.pairs(), NarrowPointPair::VertexVertex).size(), c.vertexPairs);
        const Pairs across = pairsOfType(d.pairs(), NarrowPointPair::EdgeEdge);
        EXPECT_EQ(across.size(), c.edgePairs);
        for (const NarrowPointPair& p : across)
            EXPECT_NEAR(p.squaredDistance, c.height * c.height, 1e-12);
    }
}

// A triangular hole (5, 0), (4.5, 0.5), (5.5, 0.5) whose first vertex lies on the bottom edge of
// the outer loop, listed before or after it; the bottom edge's display runs through that vertex's
// display point when shared, so the point has three entries.
struct TouchingHole {
    PlanarPart part;
    int bottomEdge;
    int holeVertex;

    TouchingHole(const std::vector<DVec3>& outer, bool holeFirst)
    {
        const std::vector<DVec3> hole{DVec3(5, 0, 0), DVec3(4.5, 0.5, 0), DVec3(5.5, 0.5, 0)};
        part = holeFirst ? polygonFace({hole, outer}) : polygonFace({outer, hole});
        bottomEdge = holeFirst ? 3 : 0;
        holeVertex = holeFirst ? 0 : 4;
    }
    std::vector<double> stations(int e) const
    {
        return e == bottomEdge || (e == bottomEdge + 2 && bottomEdge == 3) ? evenStations(10) : std::vector<double>{};
    }
    Detected detect(bool shared) const
    {
        Detected d(part, 1.5, [this](int e) { return stations(e); });
        if (shared) {
            d.display->display->curveVertexIds()[static_cast<std::size_t>(bottomEdge)][5] = holeVertex;
            d.detect(1.5);
        }
        return d;
    }
};

TEST(NarrowPointPairs, VertexPointWithThreeEntriesStopsTheSearchWithSortedPairs)
{
    const std::vector<DVec3> rectangle{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 1, 0), DVec3(0, 1, 0)};
    const TouchingHole first(rectangle, true);
    EXPECT_FALSE(first.detect(false).pairs().empty());
    EXPECT_TRUE(first.detect(true).pairs().empty());

    // The corner pairs are found left (d^2 = 1) before right (0.64); no inner point is searched.
    const TouchingHole after({DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 0.8, 0), DVec3(0, 1, 0)}, false);
    const Detected d = after.detect(true);
    const double top = std::sqrt(100 + 0.04);
    ASSERT_EQ(d.pairs().size(), 2u);
    EXPECT_EQ(d.pairs()[0].first, EdgePoint(0, 10));
    EXPECT_EQ(d.pairs()[0].second, EdgePoint(2, 0));
    EXPECT_NEAR(d.pairs()[0].squaredDistance, 0.64, 1e-12);
    EXPECT_EQ(d.pairs()[1].first, EdgePoint(0, 0));
    EXPECT_EQ(d.pairs()[1].second, EdgePoint(2, top));
    EXPECT_EQ(d.pairs()[1].squaredDistance, 1);
}

TEST(NarrowPointPairs, NeedleTipsMeasureTheirCornerOnTheDisplayChords)
{
    // Two needle notches whose tips (5, 4.8) (vertex 2) and (5, 5.2) (vertex 7) face each other;
    // the edges into and out of the lower tip carry one inner display point each.
    const PlanarPart part = polygonFace({{DVec3(0, 0, 0), DVec3(4.99, 0, 0), DVec3(5, 4.8, 0), DVec3(5.01, 0, 0),
                                          DVec3(10, 0, 0), DVec3(10, 10, 0), DVec3(5.01, 10, 0), DVec3(5, 5.2, 0),
                                          DVec3(4.99, 10, 0), DVec3(0, 10, 0)}});
    const auto tipPair = [](const Pairs& pairs) {
        return std::count_if(pairs.begin(), pairs.end(), [](const NarrowPointPair& p) {
            return p.type == NarrowPointPair::VertexVertex && p.first == EdgePoint(1, std::sqrt(0.0001 + 4.8 * 4.8)) &&
                   p.second == EdgePoint(7, 0);
        });
    };
    Detected d(part, 1.0, [](int e) { return e == 1 || e == 2 ? evenStations(2) : std::vector<double>{}; });
    EXPECT_EQ(tipPair(d.pairs()), 1);
    // Display points off the edges turn the chords, and with them the corner's bisector, away
    // from the other tip; the exact tangents alone would keep the pair.
    d.display->coords[10] = DVec3(6, 3.8, 0);
    d.display->coords[11] = DVec3(7, 4.3, 0);
    d.detect(1.0);
    EXPECT_EQ(tipPair(d.pairs()), 0);
}

// The bilinear patch between the bottom line from (-1, 0, 0) to (1, 0, 0) and the top line at
// height 0.5 turned by 120 degrees about z, bounded by its two side rulings, by top edges
// meeting in line at m = (0, 0, 0.5) and by bottom edges rising to a corner k = (0, 0, lift) on
// the middle ruling. Across the twist the normals at k and m are 120 degrees apart.
struct TwistedFace {
    PlanarPart part;
    std::shared_ptr<Geom3Virtual> geom;

    explicit TwistedFace(double lift)
    {
        const DVec3 top(-0.5, std::sqrt(0.75), 0), rise(0, 0, 0.5);
        part.points = {DVec3(-1, 0, 0), DVec3(0, 0, lift), DVec3(1, 0, 0), top + rise, rise, rise - top};
        part.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}};
        part.faces = {PlanarPart::Face{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, DVec3(), DVec3(1, 0, 0),
                                       DVec3(0, 1, 0)}};
        tqtolvexgeom::PartTables tables = narrowtest::tablesOf(part);
        tables.faces[0].surface = std::make_shared<TolvexBSplineSurf>(
            1, 1, std::vector<double>{0, 0, 1, 1}, std::vector<double>{0, 0, 1, 1}, 2, 2,
            std::vector<DVec3>{DVec3(-1, 0, 0), DVec3(1, 0, 0), rise - top, rise + top}, std::vector<double>{});
        geom = std::make_shared<Geom3Virtual>();
        geom->initVirtual(Tolvex3Part::fromTables(tables));
    }
};

TEST(NarrowPointPairs, NearlyStraightCornerSetsNoCornerFlag)
{
    // k and m face each other while their boundaries leave them the same way round, so only a
    // corner flag pairs them, through the bisectors; m runs straight on. k's edges meet at
    // cos -0.985, a reflex corner, or at -0.995, taken as straight. The two vertices are
    // examined once, from k: met again from m they would add the pair in mirror.
    for (const auto& [cosine, paired] : {std::pair{-0.985, true}, std::pair{-0.995, false}}) {
        SCOPED_TRACE(cosine);
        const double lift = std::tan(std::acos(-cosine) / 2);
        const TwistedFace face(lift);
        const auto display = narrowtest::displayOf(face.part);
        vngeom::NarrowFaceDetection context;
        vngeom::initNarrowFaceDetection(context, *face.geom, *display->display, display->coords, 0,
                                        display->arcLengths, 0.6);
        const Pairs found = pairsOfType(context.finder.pairs, NarrowPointPair::VertexVertex);
        ASSERT_EQ(found.size(), paired ? 1u : 0u);
        if (paired) {
            EXPECT_EQ(found[0].first, EdgePoint(0, std::sqrt(1 + lift * lift)));
            EXPECT_EQ(found[0].second, EdgePoint(4, 0));
            EXPECT_NEAR(found[0].squaredDistance, (0.5 - lift) * (0.5 - lift), 1e-12);
        }
    }
}

TEST(NarrowPointPairs, FaceWhoseLoopsCannotBeBuiltKeepsItsPairs)
{
    const PlanarPart part = narrowtest::threeLobes();
    const Detected d(part, 1.0);
    EXPECT_TRUE(d.context.loops.empty());
    EXPECT_TRUE(d.context.edgeToLoop.empty());
    // The corners' pair, and vertex 2 against the edge into vertex 1 near its end.
    ASSERT_EQ(d.pairs().size(), 2u);
    EXPECT_EQ(d.pairs()[0].type, NarrowPointPair::VertexVertex);
    EXPECT_EQ(d.pairs()[0].first, EdgePoint(1, 0));
    EXPECT_EQ(d.pairs()[0].second, EdgePoint(2, (part.points[1] - part.points[0]).norm()));
    EXPECT_NEAR(d.pairs()[0].squaredDistance, 0.36, 1e-12);
    EXPECT_EQ(d.pairs()[1].type, NarrowPointPair::VertexEdge);
    EXPECT_EQ(d.pairs()[1].first, EdgePoint(1, 0));
    EXPECT_EQ(d.pairs()[1].second.edge, 2);
}

TEST(NarrowPointPairs, DisplayDataThatDoesNotFitTheFaceIsRefused)
{
    struct Case {
        std::string name;
        std::function<void(narrowtest::PartDisplay&)> spoil;
    };
    const std::vector<Case> cases{
        {"an edge of one display point",
         [](narrowtest::PartDisplay& p) { p.display->curveVertexIds()[1] = {1}; }},
        {"a vertex point on no edge's list", [](narrowtest::PartDisplay& p) { p.display->pointVertexIds()[2] = 5; }},
        {"arc lengths of another count", [](narrowtest::PartDisplay& p) { p.arcLengths[0].pop_back(); }},
        {"an edge without display list", [](narrowtest::PartDisplay& p) { p.display->curveVertexIds().resize(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Detected d(pairRectangle(10, 1), 1.5, [](int e) { return e == 0 ? evenStations(2) : std::vector<double>{}; });
        c.spoil(*d.display);
        const vnbase::Exception e = thrownBy([&d] { d.detect(1.5); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "narrowfaceregionsdetector");
    }
}

TEST(NarrowPointPairs, PairsAcrossALongStripMatchTheNearestOppositeSegment)
{
    // 1000 display segments on each long edge at random stations, the top slanted; every inner
    // point away from the short sides pairs with its nearest opposite segment.
    const double length = 500;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    std::vector<std::vector<double>> stations(4);
    for (int e : {0, 2}) {
        for (int i = 1; i < 1000; ++i)
            stations[static_cast<std::size_t>(e)].push_back((i + jitter(random)) / 1000);
    }
    const PlanarPart part = polygonFace({{DVec3(0, 0, 0), DVec3(length, 0, 0), DVec3(length, 1.2, 0),
                                          DVec3(0, 0.8, 0)}});
    const Detected d(part, 1.5, [&stations](int e) { return stations[static_cast<std::size_t>(e)]; });
    expectSortedWithoutDuplicates(d.pairs());
    const std::vector<DVec3>& coords = d.display->coords;
    const auto& lists = d.display->display->curveVertexIds();
    // The smallest distance from x to the segments of edge e, by scanning them all.
    const auto nearestOn = [&](int e, const DVec3& x) {
        double best = std::numeric_limits<double>::infinity();
        const std::vector<int>& ids = lists[static_cast<std::size_t>(e)];
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
            const DVec3 a = coords[static_cast<std::size_t>(ids[i])], b = coords[static_cast<std::size_t>(ids[i + 1])];
            const double t = std::clamp(dot(x - a, b - a) / (b - a).norm2(), 0.0, 1.0);
            best = std::min(best, (x - (a + t * (b - a))).norm2());
        }
        return best;
    };
    std::map<EdgePoint, const NarrowPointPair*> pairAt;
    for (const NarrowPointPair& p : d.pairs())
        for (const EdgePoint& at : {p.first, p.second})
            pairAt.emplace(at, &p);
    int checked = 0;
    for (int e : {0, 2}) {
        const std::vector<int>& ids = lists[static_cast<std::size_t>(e)];
        const std::vector<double>& arcs = d.display->arcLengths[static_cast<std::size_t>(e)];
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            const DVec3 x = coords[static_cast<std::size_t>(ids[i])];
            if (x.x() < 3 || x.x() > length - 3) continue;
            const auto pair = pairAt.find(EdgePoint(e, arcs[i - 1]));
            ASSERT_NE(pair, pairAt.end()) << e << " " << i;
            EXPECT_EQ(pair->second->type, NarrowPointPair::EdgeEdge);
            EXPECT_NEAR(pair->second->squaredDistance, nearestOn(2 - e, x), 1e-9) << e << " " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1950);
}

// An FNV-1a hash of the pairs' edges, parameters, squared distances and types, bit for bit.
std::uint64_t pairFingerprint(const Pairs& pairs)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const auto& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (const unsigned char b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    };
    for (const NarrowPointPair& p : pairs) {
        mix(p.first.edge);
        mix(p.first.param);
        mix(p.second.edge);
        mix(p.second.param);
        mix(p.squaredDistance);
        mix(static_cast<int>(p.type));
    }
    return h;
}

TEST(NarrowPointPairs, DenseStripsKeepTheirPairs)
{
    // The 10 x 1 strip with n even segments on each long edge: the pairs found bit for bit.
    struct Case {
        int segments;
        std::size_t count;
        std::uint64_t fingerprint;
    };
    for (const Case& c : {Case{1000, 1242, 8879616919354330640ull}, Case{4000, 4943, 12726992689593737833ull}}) {
        const auto longEdges = [&c](int e) { return e % 2 == 0 ? evenStations(c.segments) : std::vector<double>{}; };
        const Detected d(pairRectangle(10, 1), 1.5, longEdges);
        EXPECT_EQ(d.pairs().size(), c.count) << c.segments;
        EXPECT_EQ(pairFingerprint(d.pairs()), c.fingerprint) << c.segments;
    }
}

}  // namespace
