/*
 * Exercises how geometry objects are placed (move, mirror, scale, rotate, transform), cut into
 * parts by extraction and split, and queried at vertices and edges. The tests start from a small
 * rectangle, block or row of domains, apply an operation, and compare the flattened vertex
 * coordinates and the text of the association maps with values worked out by hand. Those maps tie
 * each entity of a result to its parent's entities, with -1 marking a reversed orientation. Small
 * subclasses of the part types replace single virtual methods to force failures or fixed answers
 * that the calling code must handle.
 */
#include "../../outside/tqtolvexgeom/parttesting.h"
#include "../assoc/assoctesting.h"
#include "../base/fakegeom.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// A column of values; a matrix of rows.
Array<double, 2> col(std::initializer_list<double> values)
{
    // An empty list gives a 0-by-1 array, which is what the point object gets as its mirror
    // arguments.
    Array<double, 2> a(values.size(), 1);
    std::size_t k = 0;
    for (double v : values)
        a(k++, 0) = v;
    return a;
}

// The first row fixes the width, so there must be at least one row (at() throws otherwise) and no
// later row may be longer, or the write would pass the last column.
Array<double, 2> matrix(const std::vector<std::vector<double>>& rows)
{
    Array<double, 2> a(rows.size(), rows.at(0).size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            a(i, j) = rows[i][j];
    return a;
}

// The result runs vertex by vertex: for the rectangle it is x0, y0, x1, y1 and so on, so vertex v
// of a 3D object starts at index 3v.
std::vector<double> coords(const Geom& g)
{
    Array<double, 2> c;
    g.getVtxCoord(c);
    return std::vector<double>(c.data(), c.data() + c.numel());
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& label = "")
{
    // A fatal assertion leaves just this helper, not the calling test. It has to come first,
    // because the loop indexes expected by the length of actual.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << label << " at " << k;
}

// The text of a square diagonal map of n entries of one value.
std::string diagonal(int n, double value)
{
    // The same list serves as row and column indices, so entry k lands at (k, k).
    std::vector<unsigned long> index;
    for (int k = 0; k < n; ++k)
        index.push_back(static_cast<unsigned long>(k));
    return show(triplets(index, index, std::vector<double>(index.size(), value), index.size(), index.size()));
}

// The map of dimension d of the object's only parent.
std::string mapOf(const Geom& g, int d)
{
    // A missing history or a wrong parent count comes back as text, so the caller's comparison
    // fails with a readable message instead of dereferencing null.
    const auto h = g.getAssocHistory();
    if (!h || h->getNParents() != 1)
        return "not one parent";
    return show(h->getParentMap(0)->maps[d][d]);
}

// Vertices run counterclockwise from the origin: (0,0), (2,0), (2,1), (0,1). There are four edges
// and one domain.
std::shared_ptr<Tolvex2Part> geomplacementRectangle() { return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1)); }

// The unit cube has 8 vertices, 12 edges, 6 faces and one domain, which is where the sizes passed
// to diagonal come from.
std::shared_ptr<Tolvex3Part> geomplacementBlock() { return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1))); }

// The four corners at z = 0 come first, then the four at z = 1 in the same order.
const std::vector<double> blockCoords = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};

TEST(GeomPlacement, MoveTranslatesAndLeavesAnIdentityHistory)
{
    const auto part = geomplacementRectangle();
    Geom& g = *part;
    vnbase::Prop opts, out;
    auto displacement = col({2, 3});
    g.move(displacement, opts, out);
    expectNear(coords(g), {2, 3, 4, 3, 4, 4, 2, 4});
    EXPECT_EQ(mapOf(g, 0), diagonal(4, 1.0));
    EXPECT_EQ(mapOf(g, 1), diagonal(4, 1.0));
    // Two entries for one domain, because index 0 of a domain map is the exterior.
    EXPECT_EQ(mapOf(g, 2), diagonal(2, 1.0));
}

// The sign of the determinant decides: a negative one reverses the entities one dimension below
// the space, edges in 2D and faces in 3D, while a positive one keeps them.
TEST(GeomPlacement, OrientationReversingPlacementsFlipTheBoundaryMaps)
{
    const std::string flippedEdges2 = diagonal(4, -1.0), keptEdges2 = diagonal(4, 1.0);
    const std::string flippedFaces = diagonal(6, -1.0), keptFaces = diagonal(6, 1.0);
    const std::string keptEdges3 = diagonal(12, 1.0);
    const struct {
        const char* label;
        std::shared_ptr<Geom> part;
        std::function<void(Geom&, vnbase::Prop&)> place;
        // The dimension of the map that expected describes: 1 for the planar cases, 2 for the
        // block.
        int boundary;
        std::string expected;
        std::vector<double> coords;
    } cases[] = {
        {"mirror 2D", geomplacementRectangle(),
         [](Geom& g, vnbase::Prop& p) {
             // The mirror line is x = 1, so x becomes 2 - x: vertex (0,0) goes to (2,0) and (2,0)
             // to (0,0).
             auto point = col({1, 0}), normal = col({1, 0});
             g.mirror(point, normal, p, p);
         },
         1, flippedEdges2, {2, 0, 0, 0, 0, 1, 2, 1}},
        {"mirror 3D", geomplacementBlock(),
         [](Geom& g, vnbase::Prop& p) {
             auto point = col({0, 0, 0}), normal = col({0, 0, 1});
             g.mirror(point, normal, p, p);
         },
         2, flippedFaces, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, -1, 1, 0, -1, 1, 1, -1, 0, 1, -1}},
        {"scale (-1, 1, 1)", geomplacementBlock(),
         [](Geom& g, vnbase::Prop& p) {
             // One negative factor gives determinant -1, so the faces flip.
             auto factor = col({-1, 1, 1}), center = col({0, 0, 0});
             g.scale(factor, center, p, p);
         },
         2, flippedFaces, {0, 0, 0, -1, 0, 0, -1, 1, 0, 0, 1, 0, 0, 0, 1, -1, 0, 1, -1, 1, 1, 0, 1, 1}},
        {"scale (-1, -1, 1)", geomplacementBlock(),
         [](Geom& g, vnbase::Prop& p) {
             // Two negative factors give determinant +1. This is a half turn about z, so the faces
             // keep their sign although coordinates change sign.
             auto factor = col({-1, -1, 1}), center = col({0, 0, 0});
             g.scale(factor, center, p, p);
         },
         2, keptFaces, {0, 0, 0, -1, 0, 0, -1, -1, 0, 0, -1, 0, 0, 0, 1, -1, 0, 1, -1, -1, 1, 0, -1, 1}},
        {"scale (2, 2) about (1, 1)", geomplacementRectangle(),
         [](Geom& g, vnbase::Prop& p) {
             // Each coordinate c becomes 1 + 2(c - 1) = 2c - 1, so x = 0 and 2 go to -1 and 3, and
             // y = 0 and 1 go to -1 and 1.
             auto factor = col({2, 2}), center = col({1, 1});
             g.scale(factor, center, p, p);
         },
         1, keptEdges2, {-1, -1, 3, -1, 3, 1, -1, 1}},
        {"rotate 2D by pi / 2 about (1, 0)", geomplacementRectangle(),
         [](Geom& g, vnbase::Prop& p) {
             // A quarter turn about (1,0) sends (x, y) to (1 - y, x - 1): (0,0) goes to (1,-1) and
             // (2,1) to (0,1).
             auto center = col({1, 0}), axis = col({0, 0, 1});
             g.rotate(std::numbers::pi / 2, center, axis, p, p);
         },
         1, keptEdges2, {1, -1, 1, 1, 0, 1, 0, -1}},
    };
    for (const auto& c : cases) {
        // A new Prop for each case, since the lambdas pass the same one as both options and output
        // and nothing may carry over.
        vnbase::Prop p;
        c.place(*c.part, p);
        EXPECT_EQ(mapOf(*c.part, c.boundary), c.expected) << c.label;
        // Vertices have no orientation to reverse, so their map stays +1 even under a mirror.
        EXPECT_EQ(mapOf(*c.part, 0), diagonal(c.part->getNumVtx(), 1.0)) << c.label;
        // In 3D the edges lie below the boundary dimension and keep their direction. In 2D the
        // edges are the boundary and have been compared above.
        if (c.boundary == 2) {
            EXPECT_EQ(mapOf(*c.part, 1), keptEdges3) << c.label;
        }
        expectNear(coords(*c.part), c.coords, c.label);
        // Matching maps and coordinates do not prove the part consistent after a flip, so the
        // validity check must pass as well.
        EXPECT_NO_THROW(c.part->checkValidityImpl(1e-10)) << c.label;
    }

    // A point object has nothing to flip.
    Geom0 point(0, 1, 0.0);
    vnbase::Prop p;
    auto none = col({});
    point.mirror(none, none, p, p);
    EXPECT_EQ(mapOf(point, 0), diagonal(2, 1.0));
}

TEST(GeomPlacement, KeepassocKeepsTheHistoryOfScale)
{
    const auto part = geomplacementBlock();
    part->setIdentityAssocHistory(true);
    const auto before = part->getAssocHistory();
    vnbase::Prop opts, out;
    opts.setInt("keepassoc", 1);
    auto factor = col({-1, 1, 1}), center = col({0, 0, 0});
    Geom& g = *part;
    g.scale(factor, center, opts, out);
    // Compares the history objects themselves, not their contents: with keepassoc set, scale must
    // leave the same object in place.
    EXPECT_EQ(part->getAssocHistory(), before);
    // The kept history is still updated by the mirroring scale, so its face entries are now -1.
    EXPECT_EQ(mapOf(*part, 2), diagonal(6, -1.0));
    expectNear(coords(*part), {0, 0, 0, -1, 0, 0, -1, 1, 0, 0, 1, 0, 0, 0, 1, -1, 0, 1, -1, 1, 1, 0, 1, 1});

    // With the option at 0 the next scale must install another history object. The coordinates
    // return to the original block, but that is not what is tested here.
    opts.setInt("keepassoc", 0);
    g.scale(factor, center, opts, out);
    EXPECT_NE(part->getAssocHistory(), before);
}

TEST(GeomPlacement, CoordsysTakesTheArgumentsInALocalSystem)
{
    // The identity system changes nothing.
    const auto plain = geomplacementBlock(), local = geomplacementBlock();
    vnbase::Prop none, out, identity;
    identity.setany("coordsys", std::make_shared<Array<double, 2>>(
                                    matrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}})));
    // An off-origin centre and an axis that is neither of unit length nor along a coordinate
    // direction, so that errors in converting either would show in the coordinates.
    auto center = col({0.5, 0, 0}), axis = col({1, 1, 0});
    static_cast<Geom&>(*plain).rotate(0.7, center, axis, none, out);
    static_cast<Geom&>(*local).rotate(0.7, center, axis, identity, out);
    expectNear(coords(*local), coords(*plain));

    // A system whose origin is (1, 1) turned by pi / 2: a local move by (1, 0) is a move by
    // (0, 1), a local rotation about its origin a rotation about (1, 1).
    vnbase::Prop turned;
    // The first two columns are the local axes (0,1) and (-1,0), the last one is the origin (1,1).
    turned.setany("coordsys", std::make_shared<Array<double, 2>>(matrix({{0, -1, 1}, {1, 0, 1}, {0, 0, 1}})));
    const auto moved = geomplacementRectangle();
    auto displacement = col({1, 0});
    static_cast<Geom&>(*moved).move(displacement, turned, out);
    expectNear(coords(*moved), {0, 1, 2, 1, 2, 2, 0, 2});
    const auto rotated = geomplacementRectangle();
    // The centre is given in local coordinates, so (0,0) means the global point (1,1). The half
    // turn then sends (x, y) to (2 - x, 2 - y): (0,0) goes to (2,2) and (2,1) to (0,1).
    auto origin = col({0, 0}), unused = col({0, 0, 1});
    static_cast<Geom&>(*rotated).rotate(std::numbers::pi, origin, unused, turned, out);
    expectNear(coords(*rotated), {2, 2, 0, 2, 0, 1, 2, 1});
}

TEST(GeomPlacement, BadTransformationsAreRefusedBeforeTheObjectChanges)
{
    const auto part = geomplacementRectangle();
    Geom& g = *part;
    part->setIdentityAssocHistory(true);
    const auto history = part->getAssocHistory();
    vnbase::Prop singular, out;
    // The second row of the linear part is twice the first, so its determinant is 1*4 - 2*2 = 0
    // and the system cannot be inverted.
    singular.setany("coordsys", std::make_shared<Array<double, 2>>(matrix({{1, 2, 0}, {2, 4, 0}, {0, 0, 1}})));
    auto displacement = col({1, 0}), wrongSize = col({1, 0, 0});
    vnbase::Prop none;
    // In turn: a singular coordinate system, three components for a planar object, a singular
    // matrix, and a target system of 3 by 2 instead of 3 by 3.
    const std::function<void()> calls[] = {
        [&] { g.move(displacement, singular, out); },
        [&] { g.move(wrongSize, none, out); },
        [&] { g.transform(matrix({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}), none, out); },
        [&] { g.transform(matrix({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), matrix({{1, 0}, {0, 1}, {0, 0}}), none, out); },
    };
    // The calls share one part, and its coordinates and history are checked after each, so a call
    // that changed something before throwing is caught at once.
    for (const auto& call : calls) {
        EXPECT_EQ(thrownBy(call).getMessage(0), "Bad_transformation_inputs");
        expectNear(coords(g), {0, 0, 2, 0, 2, 1, 0, 1});
        EXPECT_EQ(part->getAssocHistory(), history);
    }
}

TEST(GeomPlacement, TransformKeepsTheHistory)
{
    const auto part = geomplacementBlock();
    Geom& g = *part;
    part->setIdentityAssocHistory(true);
    const auto history = part->getAssocHistory();
    vnbase::Prop opts, out;
    // A mirror in z given as a matrix: the history stays, flips and all.
    g.transform(matrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), opts, out);
    EXPECT_EQ(part->getAssocHistory(), history);
    // The part itself is turned over although no new history is made: domain 1 is now on the up
    // side of face 0, whereas the block tables keep it on the down side.
    EXPECT_EQ(part->getTables().faces[0].up, 1);

    // from: the system at (1, 0, 0); to: the system at (0, 2, 0) turned by pi / 2 about z.
    const auto carried = geomplacementBlock();
    carried->setIdentityAssocHistory(false);
    const auto kept = carried->getAssocHistory();
    // A point is expressed in the first system and placed at the same local coordinates in the
    // second. Vertex 2 at (1,1,0) is locally (0,1,0); the quarter turn makes that (-1,0,0), and
    // the origin (0,2,0) brings it to (-1,2,0).
    static_cast<Geom&>(*carried)
        .transform(matrix({{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
                   matrix({{0, -1, 0, 0}, {1, 0, 0, 2}, {0, 0, 1, 0}, {0, 0, 0, 1}}), opts, out);
    EXPECT_EQ(carried->getAssocHistory(), kept);
    const std::vector<double> c = coords(*carried);
    expectNear({c[3], c[4], c[5]}, {0, 2, 0});   // vertex 1, the origin of from
    expectNear({c[6], c[7], c[8]}, {-1, 2, 0});  // vertex 2, (0, 1, 0) in from
    // The options hold no saveTransform, so nothing is recorded.
    EXPECT_EQ(carried->transformFromParent, nullptr);
}

TEST(GeomPlacement, SaveTransformRecordsTheMapOnReal3DGeometry)
{
    vnbase::Prop save, out;
    // The value is 0 and the transform is still recorded below: what counts is that the option is
    // present, not what it holds.
    save.setInt("saveTransform", 0);
    const auto part = geomplacementBlock();
    auto displacement = col({1, 2, 3});
    static_cast<Geom&>(*part).move(displacement, save, out);
    ASSERT_NE(part->transformFromParent, nullptr);
    vngeom::Transform expected(3);
    expected.addTranslation(DVec3(1, 2, 3));
    // Sixteen values are the full 4 by 4 matrix. Both sides come from the same class, so the
    // storage order does not matter.
    expectNear(std::vector<double>(part->transformFromParent->getMatrix().data(),
                                   part->transformFromParent->getMatrix().data() + 16),
               std::vector<double>(expected.getMatrix().data(), expected.getMatrix().data() + 16));

    const auto unsaved = geomplacementBlock();
    vnbase::Prop none;
    static_cast<Geom&>(*unsaved).move(displacement, none, out);
    EXPECT_EQ(unsaved->transformFromParent, nullptr);

    const auto flat = geomplacementRectangle();
    auto shift = col({1, 2});
    // On a planar part the option must not get in the way of the move; only the coordinates are
    // checked.
    static_cast<Geom&>(*flat).move(shift, save, out);
    expectNear(coords(*flat), {1, 2, 3, 2, 3, 3, 1, 3});
}

// A part whose kernel cannot transform it while it has a CAD representation.
class CadOnlyPart : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    using Tolvex3Part::transform;
    // The using declaration above keeps the inherited transform overloads visible, which this
    // override would otherwise hide.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override
    {
        if (hasCadRep())
            throw vnbase::Exception("test", __LINE__, "Unsupported_operation_on_this_type_of_object");
        Tolvex3Part::transform(t, opts, out);
    }
    // The copy has this same type, so a scaled copy made through duplicate meets the refusing
    // transform too.
    std::shared_ptr<Geom> duplicate() const override
    {
        auto copy = std::make_shared<CadOnlyPart>(getTables());
        duplicateGeom(*copy);
        return copy;
    }
};

TEST(GeomPlacement, ScaledCopies)
{
    const auto original = geomplacementBlock();
    auto factor = col({2, 2, 2}), center = col({1, 1, 1});
    // This two-argument scale returns a new object and leaves the original alone. About (1,1,1)
    // each coordinate c becomes 2c - 1, so 0 goes to -1 and 1 stays.
    const auto copy = original->scale(factor, center);
    expectNear(coords(*copy), {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1});
    expectNear(coords(*original), blockCoords);
    EXPECT_EQ(mapOf(*copy, 3), diagonal(2, 1.0));

    PartTables tables = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    tables.cad = true;
    const auto cad = std::make_shared<CadOnlyPart>(tables);
    // The transform throws while the CAD representation is there, yet scale must still succeed by
    // returning a part without one. The failed cast shows that the result is not a CadOnlyPart.
    const auto native = cad->scale(factor, center);
    EXPECT_EQ(std::dynamic_pointer_cast<CadOnlyPart>(native), nullptr);
    EXPECT_FALSE(native->hasCadRep());
    expectNear(coords(*native), coords(*copy));
    expectNear(coords(*cad), blockCoords);

    // Without a CAD representation the failure passes on.
    tables.cad = false;
    const auto plain = std::make_shared<CadOnlyPart>(tables);
    // A zero factor makes the map singular. With no CAD representation to drop there is no second
    // attempt, and the caller sees the error.
    auto zero = col({0, 0, 0});
    EXPECT_EQ(thrownBy([&] { plain->scale(zero, center); }).getMessage(0), "Bad_transformation_inputs");
}

// A part whose labelled extraction answers fixed labels with a fixed part.
class LabelledPart : public Tolvex2Part {
public:
    using Tolvex2Part::Tolvex2Part;
    // One list per dimension, from vertices up. Entry k names the input entity that output entity
    // k came from; in the domain list, entry 0 is the exterior.
    std::vector<std::vector<int>> labels;
    PartTables result = tqtolvexgeom::rectangleTables(0, 0, 1, 1);

    // Ignores the request and reports the preset labels, so a test can feed damaged ones to the
    // Geom overload that turns labels into maps.
    std::shared_ptr<Geom> extractEntities(int, const std::vector<int>&,
                                          std::vector<std::vector<int>>& out) const override
    {
        out = labels;
        return Tolvex2Part::fromTables(result);
    }
};

TEST(GeomPlacement, ExtractionMapsInvertTheDomainLabels)
{
    const auto three = Tolvex2Part::fromTables(row(3));
    const Geom& g = *three;
    std::shared_ptr<vngeom::GeomAssoc> assoc;
    // Called through Geom to reach the overload that returns maps. In them rows are output
    // entities and columns input entities: output vertex 2 is input vertex 5, hence (2,5)=1.
    g.extractEntities(2, {2}, assoc);
    ASSERT_NE(assoc, nullptr);
    EXPECT_EQ(show(assoc->maps[0][0]), "4x8 (0,1)=1 (1,2)=1 (2,5)=1 (3,6)=1");
    EXPECT_EQ(show(assoc->maps[1][1]), "4x10 (0,1)=1 (1,4)=1 (2,7)=1 (3,8)=1");
    // Row 0 is the exterior and collects input exterior 0 and the dropped domains 1 and 3; row 1
    // is the kept domain 2.
    EXPECT_EQ(show(assoc->maps[2][2]), "2x4 (0,0)=1 (0,1)=1 (0,3)=1 (1,2)=1");

    // The request order does not count: domain 1 becomes output domain 1 and domain 3 becomes
    // output domain 2.
    g.extractEntities(2, {3, 1}, assoc);
    EXPECT_EQ(show(assoc->maps[2][2]), "3x4 (0,0)=1 (0,2)=1 (1,1)=1 (2,3)=1");
    // Nothing after the exterior: every input domain goes to the exterior.
    g.extractEntities(1, {0}, assoc);
    EXPECT_EQ(show(assoc->maps[2][2]), "1x4 (0,0)=1 (0,1)=1 (0,2)=1 (0,3)=1");

    // Labels naming a domain the input lacks, or too few lists, are a damaged result.
    LabelledPart labelled(row(3));
    // The row has domains 1 to 3, so label 4 points past the last column of the domain map.
    labelled.labels = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 4}};
    const Geom& l = labelled;
    EXPECT_EQ(thrownBy([&] { l.extractEntities(2, {1}, assoc); }).getMessage(0), "Internal_geometry_error");
    // A planar object needs three lists, for vertices, edges and domains; here the last is absent.
    labelled.labels = {{0, 1, 2, 3}, {0, 1, 2, 3}};
    EXPECT_EQ(thrownBy([&] { l.extractEntities(2, {1}, assoc); }).getMessage(0), "Internal_geometry_error");
    // An empty domain list maps every input domain to the exterior too.
    labelled.labels = {{0, 1, 2, 3}, {0, 1, 2, 3}, {}};
    l.extractEntities(2, {1}, assoc);
    // The returned part still has one domain, so the map keeps a row for it, but nothing maps
    // there.
    EXPECT_EQ(show(assoc->maps[2][2]), "2x4 (0,0)=1 (0,1)=1 (0,2)=1 (0,3)=1");
}

TEST(GeomPlacement, SplitGivesOnePartPerTopEntity)
{
    vnbase::Prop opts, out;
    // Starts with five null entries to show that split replaces the contents of the vector instead
    // of appending to them.
    std::vector<std::shared_ptr<Geom>> parts(5);
    const auto three = Tolvex2Part::fromTables(row(3));
    three->setType(2);
    three->split(opts, out, parts);
    ASSERT_EQ(parts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        std::vector<int> counts;
        parts[k]->getNEnt(counts);
        EXPECT_EQ(counts, (std::vector<int>{4, 4, 1}));
        const auto box = parts[k]->getCoordBox(GeomMesh::FirstBox);
        // The unit squares lie side by side along x, so a smallest x of k shows that the parts
        // come in domain order.
        EXPECT_NEAR(box->getMinCoord().data()[0], k, 1e-12);
        EXPECT_EQ(parts[k]->getAssocHistory()->getNParents(), 1);
        // Domain k + 1 onto the new domain, the others onto the exterior.
        const auto at = [](int c) { return static_cast<unsigned long>(c); };
        // For k = 1 the exterior row takes columns 0, 3 and 1, and the new domain takes column 2.
        EXPECT_EQ(show(parts[k]->getAssocHistory()->getParentMap(0)->maps[2][2]),
                  show(triplets({0, 0, 0, 1}, {0, at((k + 1) % 3 + 1), at((k + 2) % 3 + 1), at(k + 1)}, {1, 1, 1, 1},
                                2, 4)));
    }

    // A surface object in 3D: one part per face, from face 0.
    PartTables shell = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    // With no domain on the down side and the domain count at zero, the six faces are left as a
    // bare shell, which updateType classifies as type 2.
    for (auto& face : shell.faces)
        face.down = 0;
    shell.numDomains = 0;
    const auto surface = Tolvex3Part::fromTables(shell);
    surface->updateType();
    ASSERT_EQ(surface->getType(), 2);
    surface->split(opts, out, parts);
    ASSERT_EQ(parts.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        std::vector<int> counts;
        parts[k]->getNEnt(counts);
        EXPECT_EQ(counts, (std::vector<int>{4, 4, 1, 0}));
        // Faces are numbered from 0 and have no exterior entry, so the map is a single row with
        // its one in column k, unlike the domain maps above.
        EXPECT_EQ(show(parts[k]->getAssocHistory()->getParentMap(0)->maps[2][2]),
                  show(triplets({0}, {static_cast<unsigned long>(k)}, {1}, 1, 6)));
    }

    // A mixed object: a rectangle with a free isolated vertex.
    PartTables mixed = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    // The point (5,5) lies outside the unit square and on no edge, so the object has no single top
    // dimension: its type becomes -1 and split refuses it.
    mixed.vertices.push_back({{5, 5, 0}});
    const auto m = Tolvex2Part::fromTables(mixed);
    m->updateType();
    ASSERT_EQ(m->getType(), -1);
    EXPECT_EQ(thrownBy([&] { m->split(opts, out, parts); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
}

TEST(GeomPlacement, VertexDerivativesAreTheCoordinates)
{
    const auto part = geomplacementRectangle();
    Array<int, 1> vertices(2);
    vertices(0) = 2;
    vertices(1) = 0;
    Array<double, 3> result;
    part->vertexDeriv(vertices, Array<double, 2>(), 1, result);
    // Two coordinates for two vertices. The first index is the coordinate, the second the position
    // in the request: result(1, 0, 0) is the y of vertex 2 at (2,1), and column 1 is vertex 0 at
    // the origin.
    ASSERT_EQ(result.numel(), 4u);
    EXPECT_EQ(result(0, 0, 0), 2);
    EXPECT_EQ(result(1, 0, 0), 1);
    EXPECT_EQ(result(0, 1, 0), 0);
    EXPECT_EQ(result(1, 1, 0), 0);

    // The rectangle has vertices 0 to 3, so 4 is the first index past the end. The first vertex in
    // the list is valid, so one bad entry is enough to refuse the call.
    vertices(1) = 4;
    const vnbase::Exception e = thrownBy([&] { part->vertexDeriv(vertices, Array<double, 2>(), 1, result); });
    EXPECT_EQ(e.getMessage(0), "Vertex_index_not_valid");
    EXPECT_EQ(e.getParamFirst(0, 0), "Vertex");
    EXPECT_EQ(e.getParamSecond(0, 0), "4");
    // The failed call leaves the earlier result at its size.
    EXPECT_EQ(result.numel(), 4u);
    vertices(1) = -1;
    EXPECT_EQ(thrownBy([&] { part->vertexDeriv(vertices, Array<double, 2>(), 1, result); }).getParamSecond(0, 0),
              "-1");
}

TEST(GeomPlacement, LinearDataOfAnEdgeAtItsStart)
{
    LinearEntityData data;
    // Edge 1 runs from (2,0) to (2,1). For a planar object the z components come back as 0.
    geomplacementRectangle()->getLinearEntityDataForEdge(1, data);
    expectNear({data.point.x(), data.point.y(), data.point.z()}, {2, 0, 0});
    expectNear({data.direction.x(), data.direction.y(), data.direction.z()}, {0, 1, 0});
    // Edge 8 rises from vertex 0 at the origin parallel to z.
    geomplacementBlock()->getLinearEntityDataForEdge(8, data);
    expectNear({data.point.x(), data.point.y(), data.point.z()}, {0, 0, 0});
    expectNear({data.direction.x(), data.direction.y(), data.direction.z()}, {0, 0, 1});

    FakeGeom line;
    line.sdim = 1;
    Geom0 point;
    // Objects of space dimension 1 and 0 have no such edge data and must refuse. The casts give
    // the braced list one common element type, which the loop needs.
    for (const Geom* g : {static_cast<const Geom*>(&line), static_cast<const Geom*>(&point)})
        EXPECT_EQ(thrownBy([&] { g->getLinearEntityDataForEdge(0, data); }).getMessage(0),
                  "Unsupported_operation_on_this_type_of_object");
}

}  // namespace
