/*
 * Checks how a table-built part is cut down to a selection of its domains, faces, edges or
 * vertices. The tests call one of three extraction methods and compare label lists, domain groups,
 * entity counts or association maps with numbers worked out by hand. A label list gives, per
 * dimension, the old number at a new position; a group list gives the old domains that went into a
 * new one, with 0 as the exterior. The last test passes bad input and checks that the outputs keep
 * their content.
 */
#include "geom3parttesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geomassoc.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3parttesting::PartTables;
using vnvec::DVec3;
using Geom3partextractLists = std::vector<std::vector<int>>;
using Geom3partextractPairs = std::vector<std::pair<int, int>>;

// The counts run by dimension, vertices first, so a block gives {8, 12, 6, 1}; the exterior is not
// counted as a domain.
std::vector<int> geom3partextractCounts(const Geom& g)
{
    std::vector<int> n;
    g.getNEnt(n);
    return n;
}

// The unit square in z = 0 as one face with the exterior on both sides, and the edge 4 from
// vertex 4 to vertex 5 inside it (code 2).
PartTables geom3partextractSquareWithInnerEdge()
{
    PartTables t = geom3parttesting::squareWithVertex();
    // Dropping what lies beyond the four corners makes the free edge's ends vertices 4 and 5, the
    // numbers the expected labels rely on.
    t.vertices.resize(4);
    const int inner = geom3parttesting::addFreeEdge(t, DVec3(0.25, 0.5, 0), DVec3(0.75, 0.5, 0), 0);
    t.faces[0].edges.emplace_back(inner, 2);
    return t;
}

TEST(Geom3PartExtraction, StackedDomainsMergeOrKeepTheirSharedFace)
{
    // The two blocks have 11 faces together and share face 1. Domain 1 alone brings old faces 0 to
    // 5, that face included. Both domains leave face 1 out, so ten faces remain, and {{0}, {1, 2}}
    // tells that new domain 1 covers both old ones.
    const auto stacked = Tolvex3Part::fromTables(geom3parttesting::stackedBlocks());
    const struct {
        const char* label;
        std::function<std::shared_ptr<Geom>(Geom3partextractLists&, Geom3partextractLists&)> extract;
        std::vector<int> faces;
        Geom3partextractLists groups;
        std::vector<int> counts;
    } cases[] = {
        {"domain 1 alone keeps the shared face",
         [&](auto& labels, auto& groups) { return stacked->extractEntitiesExplicit({{}, {}, {}, {1}}, labels, groups); },
         {0, 1, 2, 3, 4, 5}, {{0}, {1}}, {8, 12, 6, 1}},
        {"both domains merge across it",
         [&](auto& labels, auto& groups) {
             return stacked->extractEntitiesExplicit({{}, {}, {}, {1, 2}}, labels, groups);
         },
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {{0}, {1, 2}}, {12, 20, 10, 1}},
    };
    for (const auto& c : cases) {
        Geom3partextractLists labels, groups;
        const auto part = c.extract(labels, groups);
        ASSERT_EQ(labels.size(), 3u) << c.label;
        EXPECT_EQ(labels[2], c.faces) << c.label;
        EXPECT_EQ(groups, c.groups) << c.label;
        EXPECT_EQ(geom3partextractCounts(*part), c.counts) << c.label;
    }

    Geom3partextractLists labels, groups;
    const auto lower = stacked->extractEntitiesExplicit({{}, {}, {}, {1}}, labels, groups);
    Array<int, 2> upDown;
    // The labels 0 to 5 show that new face 1 is old face 1. Domain 2 is gone from its other side,
    // so the pair reads 0, the exterior, and 1, the kept domain.
    lower->getUpDownExt(upDown);
    EXPECT_EQ(std::pair(upDown(0, 1), upDown(1, 1)), std::pair(0, 1)) << "the shared face against the exterior";

    // Unlike the explicit form, this call keeps the selected domains apart: the shared face stays,
    // and a fourth list labels the domains, exterior first.
    const auto both = stacked->extractEntities(3, {1, 2}, labels);
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[3], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(geom3partextractCounts(*both), (std::vector<int>{12, 20, 11, 2}));
}

TEST(Geom3PartExtraction, EdgesInsideAFaceAndVerticesAlone)
{
    const auto square = Tolvex3Part::fromTables(geom3partextractSquareWithInnerEdge());
    Geom3partextractLists labels, groups;
    square->extractEntities(2, {0}, labels);
    EXPECT_EQ(labels[1], (std::vector<int>{0, 1, 2, 3, 4})) << "every boundary brings the inner edge";

    const struct {
        const char* label;
        Geom3partextractLists selection;
        Geom3partextractLists labels;
    } cases[] = {
        // The inner edge's vertices come in through the face's vertex list, which marks none 2.
        {"the face alone", {{}, {}, {0}}, {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {0}}},
        {"the face and its inner edge", {{}, {4}, {0}}, {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0}}},
        {"vertices only", {{0, 5}}, {{0, 5}, {}, {}}},
    };
    // The lists are reused from case to case, so the comparisons hold only if a call replaces old
    // content. A selection may be shorter than four lists; the dimensions left out count as empty.
    for (const auto& c : cases) {
        const auto part = square->extractEntitiesExplicit(c.selection, labels, groups);
        EXPECT_EQ(labels, c.labels) << c.label;
        EXPECT_EQ(groups, (Geom3partextractLists{{0}})) << c.label;
        EXPECT_EQ(part->getNumEnt(1), static_cast<int>(c.labels[1].size())) << c.label;
    }
}

TEST(Geom3PartExtraction, FaceExtractionMapsOntoTheNewPart)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    std::shared_ptr<vngeom::GeomAssoc> assoc;
    const auto bottom = block->extractEntities3D(2, {0}, false, assoc);
    ASSERT_TRUE(assoc);
    const auto entries = [&assoc](int d) {
        Geom3partextractPairs out;
        assoc->maps[d][d].getSignedEntries(out);
        return out;
    };
    const Geom3partextractPairs ring{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(entries(0), ring);
    EXPECT_EQ(entries(1), ring);
    EXPECT_EQ(entries(2), (Geom3partextractPairs{{0, 0}}));
    EXPECT_EQ(entries(3), (Geom3partextractPairs{{0, 0}, {1, 0}})) << "every old domain onto the new exterior";
    // N is the old count and M the new one: 8 block vertices against 4 of the square. A lone face
    // bounds no domain, so dimension 3 has one target, the exterior.
    EXPECT_EQ(assoc->maps[0][0].getN(), 8u);
    EXPECT_EQ(assoc->maps[0][0].getM(), 4u);
    EXPECT_EQ(assoc->maps[3][3].getM(), 1u);
    EXPECT_EQ(geom3partextractCounts(*bottom), (std::vector<int>{4, 4, 1, 0}));
}

TEST(Geom3PartExtraction, EntitiesOutsideThePartAreRefusedBeforeAnyChange)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    // Recognisable content put into the outputs beforehand, so that even clearing them would be
    // noticed.
    const Geom3partextractLists untouched{{7}};
    Geom3partextractLists labels = untouched, groups = untouched;
    std::shared_ptr<vngeom::GeomAssoc> assoc;
    // The block's faces are 0 to 5, so 6 is the first bad number; domain 0 is the exterior and
    // cannot be picked. Dimensions end at 3, hence at most four lists.
    const struct {
        const char* label;
        std::function<void()> call;
        const char* key;
    } cases[] = {
        {"face number equal to the count", [&] { block->extractEntities(2, {6}, labels); }, "Invalid_entity_number"},
        {"domain 0", [&] { block->extractEntitiesExplicit({{}, {}, {}, {0}}, labels, groups); },
         "Invalid_entity_number"},
        {"vertex -1", [&] { block->extractEntities3D(0, {-1}, false, assoc); }, "Invalid_entity_number"},
        {"dimension -1", [&] { block->extractEntities(-1, {}, labels); },
         "Unsupported_operation_on_this_type_of_object"},
        {"dimension 4", [&] { block->extractEntities3D(4, {0}, false, assoc); },
         "Unsupported_operation_on_this_type_of_object"},
        {"five lists", [&] { block->extractEntitiesExplicit({{}, {}, {}, {}, {}}, labels, groups); },
         "Unsupported_operation_on_this_type_of_object"},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy(c.call);
        EXPECT_EQ(e.getMessage(0), c.key) << c.label;
        EXPECT_EQ(e.getFile(0), "geom3part") << c.label;
        EXPECT_EQ(labels, untouched) << c.label;
        EXPECT_EQ(groups, untouched) << c.label;
        EXPECT_FALSE(assoc) << c.label;
    }
}

}  // namespace
