/*
 * Checks how a new part is taken out of an existing one, by dimension and entity list, by explicit
 * lists per dimension, or by ready-made flags. The first way adds the closure of what is listed,
 * the second also joins listed domains whose common edge is not listed, and the third takes the
 * flags literally. The calls hand back lists of old numbers, which the tests compare along with
 * the counts and side domains of the result. Bad numbers, dimensions and sizes must end in an
 * exception with a known key.
 */
#include "parttesting.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

using Labels = std::vector<std::vector<int>>;

// In row(3) vertices 0 to 3 run along the bottom and 4 to 7 along the top; edges 0 to 2 are the
// bottom, 3 to 5 the top and 6 to 9 the verticals.
TEST(TolvexTablePartExtraction, TwoDimensionalPartsWithLabels)
{
    // row(3): domains 1 | 2 | 3; extracting keeps the closure, numbers by old index and turns
    // the regions not extracted into the exterior.
    const auto three = Tolvex2Part::fromTables(row(3));
    const struct {
        const char* label;
        int dim;
        std::vector<int> ents;
        // Position is the new number and value the old one, with one list per dimension. The
        // domain list begins with the exterior 0, so {0, 2} makes old domain 2 the new domain 1.
        Labels labels;
        std::vector<int> counts;
        int type;
        // The rows are start vertex, end vertex, up domain and down domain. For "domain 2", old
        // edge 7 is column 2: it runs from 0 to 2 with up 1 and down 0, as domain 1 to its left
        // was not taken.
        Labels edges;
    } cases[] = {
        {"domain 2", 2, {2}, {{1, 2, 5, 6}, {1, 4, 7, 8}, {0, 2}}, {4, 4, 1}, 2,
         {{0, 2, 0, 1}, {1, 3, 2, 3}, {0, 1, 1, 0}, {1, 0, 0, 1}}},
        {"domains 3 and 1, listed twice", 2, {3, 1, 3}, {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 5, 6, 7, 8, 9}, {0, 1, 3}},
         {8, 8, 2}, 2, {{0, 2, 4, 6, 0, 1, 2, 3}, {1, 3, 5, 7, 4, 5, 6, 7}, {0, 0, 1, 2, 1, 0, 2, 0}, {1, 2, 0, 0, 0, 1, 0, 2}}},
        {"edges", 1, {7, 1}, {{1, 2, 5}, {1, 7}, {0}}, {3, 2, 0}, 1, {{0, 0}, {1, 2}, {0, 0}, {0, 0}}},
        {"a vertex", 0, {6}, {{6}, {}, {0}}, {1, 0, 0}, 0, {{}, {}, {}, {}}},
        {"nothing", 1, {}, {{}, {}, {0}}, {0, 0, 0}, -1, {{}, {}, {}, {}}},
    };
    // Neither the order nor a repetition in the request shows in the result: {3, 1, 3} gives the
    // domain list {0, 1, 3}.
    for (const auto& c : cases) {
        Labels labels;
        const auto part = three->extractEntities(c.dim, c.ents, labels);
        EXPECT_EQ(labels, c.labels) << c.label;
        std::vector<int> counts;
        part->getNEnt(counts);
        EXPECT_EQ(counts, c.counts) << c.label;
        EXPECT_EQ(part->getType(), c.type) << c.label;
        EXPECT_EQ(edgeTables(*part), c.edges) << c.label;
        EXPECT_EQ(part->getClassID(), "TolvexPart2");
    }

    // Curves are shared; the tolerances are those of the source.
    three->init(-1, 1e-8, 1e-5);
    Labels labels;
    const auto part = std::dynamic_pointer_cast<Tolvex2Part>(three->extractEntities(2, {2}, labels));
    ASSERT_NE(part, nullptr);
    // The label list {1, 4, 7, 8} makes old edge 7 the new edge 2. Pointers are compared, so
    // equality means one and the same curve object.
    EXPECT_EQ(part->getTables().edges[2].curve2, three->getTables().edges[7].curve2);
    EXPECT_EQ(part->getGTol(), 1e-8);
    EXPECT_EQ(part->getResTol(), 1e-5);
}

// The square [0, 3]^2 (domain 1) round the square [1, 2]^2 (domain 2): vertices and edges 0 .. 3
// the outer square, 4 .. 7 the inner one, both counter-clockwise from their lower left corner
// by arc length, the outer domain on the down side of the outer edges and on the up side of the
// inner ones.
PartTables ringTables()
{
    PartTables t;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}})
        t.vertices.push_back({{x, y, 0.0}});
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < 4; ++k) {
            // Vertices and edges of the second ring are offset by 4, and the modulo leads the last
            // edge back to the first vertex of its own ring.
            const int a = 4 * ring + k, b = 4 * ring + (k + 1) % 4;
            const vnvec::DVec2 pa(t.vertices[a].coord.x(), t.vertices[a].coord.y());
            const vnvec::DVec2 pb(t.vertices[b].coord.x(), t.vertices[b].coord.y());
            // The end parameter is the side length, 3 for the outer ring and 1 for the inner. Up
            // and down come out as 0 and 1 outside, 1 and 2 inside.
            t.edges.push_back(
                tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, 3.0 - 2 * ring, ring, ring + 1));
        }
    t.numDomains = 2;
    return t;
}

TEST(TolvexTablePartExtraction, TwoDimensionalExplicitSelection)
{
    // row(3): domains 1 | 2 | 3, verticals 6 .. 9 from the left.
    const auto three = Tolvex2Part::fromTables(row(3));
    const struct {
        const char* label;
        // The vertex and edge maps give old numbers by new number. A domain map entry is a list
        // instead, since several old domains can merge: {{0}, {1, 2}} says that new domain 1
        // covers old 1 and 2.
        Labels ents, maps, domMaps;
        std::vector<int> counts;
    } cases[] = {
        {"a domain with its boundary", {{}, {}, {2}}, {{1, 2, 5, 6}, {1, 4, 7, 8}}, {{0}, {2}}, {4, 4, 1}},
        {"two domains joined across their edge", {{}, {}, {1, 2}}, {{0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 6, 8}},
         {{0}, {1, 2}}, {6, 6, 1}},
        {"two domains kept apart by their listed edge", {{}, {7}, {1, 2}}, {{0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 6, 7, 8}},
         {{0}, {1}, {2}}, {6, 7, 2}},
        {"the domain between two listed ones outside", {{}, {}, {3, 1}}, {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 5, 6, 7, 8, 9}},
         {{0}, {1}, {3}}, {8, 8, 2}},
        {"a vertex alone", {{6}}, {{6}, {}}, {{0}}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Labels maps, domMaps;
        const auto part = three->extractEntitiesExplicit(c.ents, maps, domMaps);
        EXPECT_EQ(maps, c.maps) << c.label;
        EXPECT_EQ(domMaps, c.domMaps) << c.label;
        std::vector<int> counts;
        part->getNEnt(counts);
        EXPECT_EQ(counts, c.counts) << c.label;
    }
    Labels maps, domMaps;
    const auto joined = three->extractEntitiesExplicit({{}, {}, {1, 2}}, maps, domMaps);
    // Old edges 0, 1, 3, 4, 6 and 8 remain. The shared edge 7 is gone, so old edge 8, the last
    // column, has the joined domain 1 down and the exterior up.
    EXPECT_EQ(edgeTables(*joined), (Labels{{0, 1, 3, 4, 0, 2}, {1, 2, 4, 5, 3, 5}, {0, 0, 1, 1, 1, 0}, {1, 1, 0, 0, 0, 1}}));

    // The inner domain not listed lies enclosed by the outer one: it becomes a void.
    const auto ring = Tolvex2Part::fromTables(ringTables());
    const auto outer = ring->extractEntitiesExplicit({{}, {}, {1}}, maps, domMaps);
    EXPECT_EQ(domMaps, (Labels{{0}, {1}}));
    EXPECT_EQ(outer->getNumDom(), 1);
    // The hole is not a domain of the result, yet it is cut off from the outside and is counted as
    // a finite void.
    EXPECT_EQ(outer->getNumFiniteVoids(), 1);

    // In turn these are the exterior, a domain past 3, an edge past 9 and a negative vertex.
    for (const Labels& wrong : {Labels{{}, {}, {0}}, Labels{{}, {}, {4}}, Labels{{}, {10}}, Labels{{-1}}})
        EXPECT_EQ(thrownBy([&] { three->extractEntitiesExplicit(wrong, maps, domMaps); }).getMessage(0),
                  "Invalid_entity_number");
    // Four lists would include a third dimension, which a plane part does not have, so this fails
    // on the dimension and not on a number.
    EXPECT_EQ(thrownBy([&] { three->extractEntitiesExplicit({{}, {}, {}, {}}, maps, domMaps); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
}

TEST(TolvexTablePartExtraction, ThreeDimensionalClosure)
{
    // The unit block with a vertex isolated inside its domain.
    PartTables tables = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    // The second value places the vertex in domain 1. It becomes vertex 8, after the eight
    // corners.
    tables.vertices.push_back({{0.5, 0.5, 0.5}, 1});
    const auto block = Tolvex3Part::fromTables(tables);
    Labels labels;

    const auto bottom = std::dynamic_pointer_cast<Tolvex3Part>(block->extractEntities(2, {0}, labels));
    ASSERT_NE(bottom, nullptr);
    // Isolated vertex 8 is left out, as it does not bound the face.
    EXPECT_EQ(labels, (Labels{{0, 1, 2, 3}, {0, 1, 2, 3}, {0}, {0}}));
    EXPECT_EQ(bottom->getType(), 2);
    const auto& face = bottom->getTables().faces.at(0);
    // The block's domain was not extracted, so this side of the face is now the exterior.
    EXPECT_EQ(face.down, 0);
    EXPECT_EQ(face.edges, (std::vector<std::pair<int, int>>{{0, -1}, {1, -1}, {2, -1}, {3, -1}}));

    const auto side = block->extractEntities(2, {3}, labels);
    EXPECT_EQ(labels, (Labels{{1, 2, 5, 6}, {1, 5, 9, 10}, {3}, {0}}));
    // The edge numbers are the new ones: 0 and 3 are old edges 1 and 10, which run with the face,
    // while 1 and 2 are old 5 and 9, which run against it.
    EXPECT_EQ(graph(*side, 1, 2), (Entries{{0, 0, 1}, {3, 0, 1}, {1, 0, -1}, {2, 0, -1}}));

    const auto whole = block->extractEntities(3, {1}, labels);
    std::vector<int> counts;
    whole->getNEnt(counts);
    // Extracting the domain brings the isolated vertex along, which gives 9 vertices instead of 8.
    EXPECT_EQ(counts, (std::vector<int>{9, 12, 6, 1}));
    EXPECT_EQ(labels[3], (std::vector<int>{0, 1}));
    EXPECT_TRUE(whole->isSolid());
    std::vector<std::pair<bool, int>> isolated;
    whole->getVtxIsolDomExt(isolated);
    EXPECT_EQ(isolated.back(), std::pair(true, 1));
}

TEST(TolvexTablePartExtraction, BuiltFromFlagsAndADomainMap)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    // The domain flags have two places for one domain, because the exterior takes place 0.
    std::vector<vnvec::TqBoolVector> flags{vnvec::TqBoolVector(8), vnvec::TqBoolVector(12), vnvec::TqBoolVector(6),
                                           vnvec::TqBoolVector(2)};
    flags[0].set(5);
    flags[2].set(1);
    const auto part = block->buildExtractedPart(flags, true, {0, 1});
    std::vector<int> counts;
    part->getNEnt(counts);
    // Neither the edges of face 1 nor its vertices are added. The one domain appears though no
    // domain flag is set, in line with the map {0, 1}.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 1})) << "exactly the flagged entities, the domain renumbered";

    const struct {
        const char* label;
        // A single size is off in each case: 5 face flags for 6 faces, 1 domain flag for 2 places,
        // or, with the vertex flags kept at 8, a map without an entry for domain 1.
        int dim, size;
        std::vector<int> domainMap;
    } cases[] = {{"face flags", 2, 5, {0, 1}}, {"domain flags", 3, 1, {0, 1}}, {"domain map", 0, 8, {0}}};
    for (const auto& c : cases) {
        auto wrong = flags;
        wrong[c.dim].resize(c.size);
        EXPECT_EQ(thrownBy([&] { block->buildExtractedPart(wrong, true, c.domainMap); }).getMessage(0),
                  "Internal_geometry_error")
            << c.label;
    }
}

TEST(TolvexTablePartExtraction, EntitiesOutsideThePartAreRefused)
{
    const auto three = Tolvex2Part::fromTables(row(3));
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const struct {
        const Geom& part;
        int dim;
        std::vector<int> ents;
        const char* key;
    } cases[] = {
        {*three, 2, {0}, "Invalid_entity_number"},         {*three, 2, {4}, "Invalid_entity_number"},
        {*three, 1, {-1}, "Invalid_entity_number"},        {*three, 1, {10}, "Invalid_entity_number"},
        {*block, 2, {6}, "Invalid_entity_number"},         {*block, 0, {8}, "Invalid_entity_number"},
        {*three, 3, {1}, "Unsupported_operation_on_this_type_of_object"},
        {*block, -1, {}, "Unsupported_operation_on_this_type_of_object"},
    };
    for (const auto& c : cases) {
        // The list starts with a marker value, so the check after the call shows that a refused
        // extraction leaves the caller's labels untouched.
        Labels labels{{7}};
        EXPECT_EQ(thrownBy([&] { c.part.extractEntities(c.dim, c.ents, labels); }).getMessage(0), c.key)
            << c.dim << " " << (c.ents.empty() ? -99 : c.ents[0]);
        EXPECT_EQ(labels, (Labels{{7}}));
    }
}

}  // namespace
