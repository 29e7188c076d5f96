/*
 * Extracts domains, or a face, from a virtual geometry and checks the result, the labels that lead
 * back to the source, and the source itself. Without the full mesh the result refers to the
 * source's real geometry; with it the result gets a real geometry of its own, cut down to the
 * entities it uses. The labels hold one list per dimension, indexed by the new number and giving
 * the old one. Selections outside the entities have to be refused.
 */
#include "../virtual_topology/virtualentgeomtesting.h"
#include "../virtual_topology/virtualtopotesting.h"
#include "../base/standinkernel.h"

#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace geomvirtualextract_test {

using namespace virtualenttesting;
using Ints = std::vector<int>;
using Lists = std::vector<Ints>;

// One count per dimension, starting with the vertices: three numbers for a 2D geometry, four for a
// solid.
Ints countsOf(const Geom& geom)
{
    Ints counts;
    geom.getNEnt(counts);
    return counts;
}

// Three unit squares in a row (domains 1 .. 3 from the left) as a virtual geometry.
std::shared_ptr<Geom2Virtual> threeSquares()
{
    auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(squaresInRow(3));
    return geom;
}

class GeomVirtualExtract : public StandInKernelTest {};

TEST_F(GeomVirtualExtract, DomainsFromOneSelectVirtualDomains)
{
    // The squares share sides, so there are 8 vertices and 10 edges. Dropping the middle square
    // loses edges 1 and 5, which belong to it alone, while its corners stay with the neighbours.
    // The selection {3, 1} comes back in ascending order, after a leading 0 for the exterior.
    const auto source = threeSquares();
    Lists labels;
    const std::shared_ptr<GeomVirtual> result = source->extractEntitiesVirtual(2, {3, 1}, false, labels);
    const Geom& g = result->geomVirtual();
    // Domains 1 and 3 are virtual domains 0 and 2 with their edges and vertices.
    EXPECT_EQ(labels, (Lists{{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 4, 6, 7, 8, 9}, {0, 1, 3}}));
    EXPECT_EQ(countsOf(g), (Ints{8, 8, 2}));
    EXPECT_EQ(g.getType(), 2);
    EXPECT_EQ(fullTexts(result->virtualTopoConstRef(), 2), (Texts{"Real 0 ", "Real 2 "}));
    // Without the full mesh the real geometry is shared; the source is unchanged.
    EXPECT_EQ(result->geomRealConstPtr(), source->geomRealConstPtr());
    EXPECT_EQ(countsOf(*source), (Ints{8, 10, 3}));
    EXPECT_EQ(fullTexts(source->virtualTopoConstRef(), 2), (Texts{"Real 0 ", "Real 1 ", "Real 2 "}));
}

TEST_F(GeomVirtualExtract, FullMeshResultOwnsItsRealGeometry)
{
    // Every real entity stays in use: the real geometry is copied, not reduced.
    const auto source = threeSquares();
    Lists labels;
    const std::shared_ptr<GeomVirtual> result = source->extractEntitiesVirtual(2, {1, 2, 3}, true, labels);
    EXPECT_EQ(labels[2], (Ints{0, 1, 2, 3}));
    EXPECT_NE(result->geomRealConstPtr(), source->geomRealConstPtr());
    EXPECT_EQ(countsOf(result->geomRealConstRef().geomReal()), (Ints{8, 10, 3}));
    EXPECT_EQ(countsOf(result->geomVirtual()), (Ints{8, 10, 3}));
}

TEST_F(GeomVirtualExtract, FullMeshResultKeepsOnlyTheRealEntitiesItUses)
{
    const auto source = threeSquares();
    Lists labels;
    const std::shared_ptr<GeomVirtual> result = source->extractEntitiesVirtual(2, {1}, true, labels);
    EXPECT_EQ(labels, (Lists{{0, 1, 6, 7}, {0, 6, 7, 8}, {0, 1}}));
    EXPECT_EQ(countsOf(result->geomRealConstRef().geomReal()), (Ints{4, 4, 1}));
    EXPECT_EQ(countsOf(result->geomVirtual()), (Ints{4, 4, 1}));
    // The virtual edges came from edges 0, 6, 7 and 8. Their texts name 0 to 3 because they refer
    // to the reduced real geometry, while the labels keep the source's numbers.
    EXPECT_EQ(fullTexts(result->virtualTopoConstRef(), 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(fullTexts(result->virtualTopoConstRef(), 2), Texts{"Real 0 "});
    EXPECT_EQ(countsOf(source->geomRealConstRef().geomReal()), (Ints{8, 10, 3}));
}

TEST_F(GeomVirtualExtract, FaceOfASolidWithItsBoundary)
{
    auto source = std::make_shared<Geom3Virtual>();
    // Both passes extract from this one source, so the second also depends on the first having
    // left it intact.
    source->initVirtual(block());
    for (bool fullMesh : {false, true}) {
        Lists labels;
        const std::shared_ptr<GeomVirtual> result = source->extractEntitiesVirtual(2, {1}, fullMesh, labels);
        // Faces are selected from 0, unlike domains: {1} gives label 1 and the text "Real 1 ". The
        // last list holds just the exterior, since no solid is extracted.
        EXPECT_EQ(labels, (Lists{{4, 5, 6, 7}, {4, 5, 6, 7}, {1}, {0}})) << fullMesh;
        EXPECT_EQ(countsOf(result->geomVirtual()), (Ints{4, 4, 1, 0})) << fullMesh;
        EXPECT_EQ(result->geomVirtual().getType(), 2);
        // The full-mesh result keeps only the real entities it uses, renumbered.
        const Ints realCounts = fullMesh ? Ints{4, 4, 1, 0} : Ints{8, 12, 6, 1};
        EXPECT_EQ(countsOf(result->geomRealConstRef().geomReal()), realCounts) << fullMesh;
        EXPECT_EQ(fullTexts(result->virtualTopoConstRef(), 2), Texts{fullMesh ? "Real 0 " : "Real 1 "}) << fullMesh;
    }
    EXPECT_EQ(countsOf(*source), (Ints{8, 12, 6, 1}));
}

TEST_F(GeomVirtualExtract, SelectionOutsideTheEntitiesRefused)
{
    const auto source = threeSquares();
    // Three domains numbered from 1 make 0 and 4 the nearest refused values. {1, 5} shows that one
    // bad number refuses the whole selection, and the smallest int would overflow if 1 were
    // subtracted before the range check.
    for (bool fullMesh : {false, true})
        for (const Ints& sel : {Ints{0}, Ints{4}, Ints{1, 5}, Ints{std::numeric_limits<int>::min()}}) {
            Lists labels;
            EXPECT_EQ(thrownKey([&] { source->extractEntitiesVirtual(2, sel, fullMesh, labels); }),
                      "Invalid_entity_number");
        }
    Lists labels;
    // Edges count from 0, so 10 is the first number past the ten edges.
    EXPECT_EQ(thrownKey([&] { source->extractEntitiesVirtual(1, {10}, false, labels); }), "Invalid_entity_number");
    EXPECT_EQ(countsOf(*source), (Ints{8, 10, 3}));
}

}  // namespace geomvirtualextract_test
