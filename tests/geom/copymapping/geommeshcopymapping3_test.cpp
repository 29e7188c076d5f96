/*
 * Checks 3-D copy mappings between small parts: the linear part and translation, the vertex, edge
 * and face maps, and the exceptions for refused requests. A request is a Prop of source and target
 * indices plus the copy dimension, adjusted by an edit. It is passed either to getCopyMapping3d or
 * straight to getCopyMapping3dAux, whose keys have to be validated by the caller first. The method
 * is called on the destination mesh with the source mesh as an argument, and the answers are read
 * back from the out Prop and, when copies are collected, from TnVnCopyData. The two entry points
 * are kept apart because getCopyMapping3d can still find a face copy that the direct call refuses.
 */
#include "tqgeom/geommesh.h"

#include "copymapping3testing.h"
#include "copymappingtesting.h"
#include "tqarray/array.h"
#include "tqgeom/copymapping3.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/prop.h"
#include "tqutil/simpleprogress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using IntRows = std::vector<std::vector<int>>;
using Edit = std::function<void(vnbase::Prop&)>;

const Rows identityRows3 = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Two disjoint blocks in one part: the first numbered as block3, the second's vertices, edges
// and faces following, each its own domain.
std::shared_ptr<Tolvex3Part> twoBlocks3(const vnvec::DVec3& lo1, const vnvec::DVec3& size1, const vnvec::DVec3& lo2,
                                       const vnvec::DVec3& size2)
{
    // The first block's tables are extended in place. The far corner is lo + size, so {3, 0, 0}
    // with size {1, 2, 1} ends at {4, 2, 1}.
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(lo1, lo1 + size1);
    const tqtolvexgeom::PartTables second = tqtolvexgeom::blockTables(lo2, lo2 + size2);
    t.vertices.insert(t.vertices.end(), second.vertices.begin(), second.vertices.end());
    // The second block's edges refer to its own vertices 0 to 7. Appended after the first block's
    // eight, vertex 3 becomes 11, so both ends move by 8. The loop copies each edge because second
    // is const.
    for (auto edge : second.edges) {
        edge.start += 8;
        edge.end += 8;
        t.edges.push_back(edge);
    }
    for (auto face : second.faces) {
        // The tables count domains from 1, while source and target in a request count from 0, so
        // this block is asked for as domain 1.
        face.down = 2;
        // Each entry pairs an edge index with a code. Only the index moves, by the first block's
        // 12 edges, and the code stays as it was.
        for (auto& [e, code] : face.edges)
            e += 12;
        t.faces.push_back(face);
    }
    // Has to agree with the highest domain number set on the faces above.
    t.numDomains = 2;
    return Tolvex3Part::fromTables(std::move(t));
}

std::shared_ptr<Array<double, 2>> sharedMatrix3(const Rows& rows)
{
    return std::make_shared<Array<double, 2>>(matrix(rows));
}

// Homogeneous form with the translation in the last column: (x, y, z) goes to (x + 5, y, z). The
// mapping is expected to split it into the identity and {5, 0, 0}.
const Rows shiftRowsX5 = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// Compares with a tolerance, since these values can come out of a computation. The translation is
// wrapped as a single row so that the same row comparison serves for both.
void expectOutTransformation(const vnbase::Prop& out, const Rows& A, const std::vector<double>& t)
{
    expectRowsNear(out.getVector2Double("transfMatr"), A);
    expectRowsNear({out.getVectorDouble("translVect")}, {t});
}

// f fails with one level from the source "geommesh" with the key and the detail.
template <typename F>
void expectGeommeshFailure(F&& f, const std::string& key, const std::string& detail)
{
    // A failed ASSERT leaves only this helper, not the calling test, so a loop over cases carries
    // on with the next one. The depth is asserted first because the later lines read level 0.
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "geommesh");
    EXPECT_EQ(e.getDetail(0), detail);
}

// Holds no state of its own: the helpers are static and each test builds its own Props, so tests
// do not depend on their order.
class GeomMeshCopyMapping3 : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the registration is shared
    // by all the tests here.
    static void SetUpTestSuite() { registerCopyMappingChecks(); }

    // Builds the plain request and applies the edit last, so an edit can overwrite a default or
    // remove one, as the case without copydimension does. An empty std::function tests false and
    // is skipped; calling it would throw.
    static vnbase::Prop request(const std::vector<int>& source, const std::vector<int>& target, int dim,
                                const Edit& edit = {})
    {
        vnbase::Prop in;
        in.setVectorInt("source", source);
        in.setVectorInt("target", target);
        in.setInt("copydimension", dim);
        if (edit)
            edit(in);
        return in;
    }

    // The face copy with the keys it reads validated.
    static void runAux(const GeomMesh& src, const GeomMesh& dst, vnbase::Prop& in, vnbase::Prop& out)
    {
        // The direct call skips getCopyMapping3d, so these keys are validated here. The argument
        // in is not const because the mapping also stores its edge map there.
        for (const char* key : {"source", "target", "direction", "showmappinghint"})
            in.check(key, true);
        in.checkAllNoDefaults();
        std::shared_ptr<vnutil::SimpleProgress> progress;
        // The record is local and dropped. Callers of this helper look at in, at out or at the
        // exception, which passes through the EXPECT to them.
        TnVnCopyData data;
        EXPECT_NE(dst.getCopyMapping3dAux(src, in, out, progress, data), nullptr);
    }

    // Takes the record from the caller for tests that read it afterwards; with collectAll set,
    // further copies are recorded there too. The progress pointer stays null.
    static void run(const GeomMesh& src, const GeomMesh& dst, vnbase::Prop& in, vnbase::Prop& out,
                    TnVnCopyData& data, bool collectAll = false)
    {
        std::shared_ptr<vnutil::SimpleProgress> progress;
        dst.getCopyMapping3d(src, in, out, progress, data, collectAll);
    }

    // For tests that read only the out Prop; the record is thrown away.
    static void run(const GeomMesh& src, const GeomMesh& dst, vnbase::Prop& in, vnbase::Prop& out)
    {
        TnVnCopyData data;
        run(src, dst, in, out, data);
    }
};

// The edge map is preset with {7, 1} in all 12 rows to show that a given edge pair replaces the
// whole map rather than merging into it.
TEST_F(GeomMeshCopyMapping3, FaceCopyStoresTheGivenEdgePair)
{
    const auto block = block3({0, 0, 0});
    vnbase::Prop in = request({2}, {0}, 2, [](vnbase::Prop& p) {
        p.setVectorInt("sourceedg", {9, 4});
        p.setVectorInt("targetedg", {2});
        p.setString("direction", "opposite");
        p.setVector2Int("edgmap", IntRows(12, std::vector<int>{7, 1}));
    });
    vnbase::Prop out;
    try {
        runAux(*block, *block, in, out);
    } catch (const vnbase::Exception&) {
        // Only the stored edge map is looked at.
    }
    IntRows expected(12);
    // The row index is the target edge, 2, and the row holds pairs of source edge and orientation.
    // Of the source edges 9 and 4, only the last carries the -1 of "opposite"; the one before it
    // gets 0.
    expected[2] = {9, 0, 4, -1};
    EXPECT_EQ(in.getVector2Int("edgmap"), expected);
}

TEST_F(GeomMeshCopyMapping3, FaceCopyRefusals)
{
    const auto block = block3({0, 0, 0});
    struct Case {
        Edit edit;
        std::string key, detail;
    };
    const std::string mapping = "Failed_to_determine_entity_mapping";
    // The block has faces 0 to 5 and edges 0 to 11, so face 6 and edge 12 lie just past the end,
    // and 11 map rows are one too few. The row {4, 1, 5} has an odd length and cannot be read as
    // pairs. The last case gives one source vertex for two destination vertices.
    const std::vector<Case> cases = {
        {[](vnbase::Prop& p) { p.setVectorInt("targetedg", {1, 2}); }, mapping,
         "Only one destination edge can be specified"},
        {[](vnbase::Prop& p) { p.setVectorInt("targetedg", {2}); }, mapping, "No source edge was specified."},
        {[](vnbase::Prop& p) { p.setVectorInt("source", {}); }, "You_must_specify_the_source", ""},
        {[](vnbase::Prop& p) { p.setVectorInt("source", {6}); }, "Failed_to_copy_mesh", "Invalid source entity."},
        {[](vnbase::Prop& p) { p.setVectorInt("target", {-1}); }, "Failed_to_copy_mesh", "Invalid target entity."},
        {[](vnbase::Prop& p) {
             p.setVectorInt("sourceedg", {4});
             p.setVectorInt("targetedg", {12});
         },
         mapping, "Incorrect specification of targetedg"},
        {[](vnbase::Prop& p) { p.setVector2Int("edgmap", IntRows(11)); }, mapping, "Incorrect edge map."},
        {[](vnbase::Prop& p) {
             IntRows map(12);
             map[0] = {4, 1, 5};
             p.setVector2Int("edgmap", map);
         },
         mapping, "Incorrect edge map."},
        {[](vnbase::Prop& p) {
             p.setVectorInt("sourcevtx", {4});
             p.setVectorInt("destinationvtx", {0, 1});
         },
         mapping, "Incorrect point map."},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // Starts from the top face onto the bottom face, a request that maps without hints, so the
        // edit alone causes the refusal.
        vnbase::Prop in = request({1}, {0}, 2, cases[k].edit);
        vnbase::Prop out;
        expectGeommeshFailure([&] { runAux(*block, *block, in, out); }, cases[k].key, cases[k].detail);
        // Case 5 is the target edge 12: it has to be refused before an edge map is stored in the
        // request. The number is a position in the list above, so a case inserted before it shifts
        // this check to another one.
        if (k == 5) {
            EXPECT_FALSE(in.got("edgmap"));
        }
    }
}

TEST_F(GeomMeshCopyMapping3, FaceCopyWithoutHints)
{
    const auto block = block3({0, 0, 0});
    const auto torus = solidTorus3({0, 0, 0});
    const auto square = rectangleFace(0, 1, 1);
    struct Case {
        std::string name;
        std::shared_ptr<Tolvex3Part> src, dst;
        std::vector<int> srcFaces, dstFaces;
        Edit edit;
        Rows A;
        std::vector<double> t;
    };
    // A and t take a source point p to A p + t. The 2 by 2 rectangle at x = 5 needs the scale 2,
    // in z as well although the face is flat: (1, 1, 0) goes to (7, 2, 0). Top onto bottom lowers
    // z by the block's height 1. Bottom onto front takes (x, y, z) to (x, -z, y), a quarter turn
    // about the x axis, so (1, 1, 0) lands on (1, 0, 1) in the plane y = 0.
    const std::vector<Case> cases = {
        {"torus face", torus, torus, {0}, {0}, {}, identityRows3, {0, 0, 0}},
        {"one vertex pair", square, rectangleFace(5, 2, 2), {0}, {0},
         [](vnbase::Prop& p) {
             p.setVectorInt("sourcevtx", {0});
             p.setVectorInt("destinationvtx", {0});
         },
         {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {5, 0, 0}},
        {"coincident squares", square, rectangleFace(0, 1, 1), {0}, {0}, {}, identityRows3, {0, 0, 0}},
        {"top onto bottom", block, block, {1}, {0}, {}, identityRows3, {0, 0, -1}},
        {"bottom onto front", block, block, {0}, {2}, {}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vnbase::Prop in = request(c.srcFaces, c.dstFaces, 2, c.edit);
        vnbase::Prop out;
        runAux(*c.src, *c.dst, in, out);
        expectOutTransformation(out, c.A, c.t);
    }
}

// Requests that the direct face copy gives up on. Two equal squares 5 apart fail without a vertex
// or edge hint, though coincident ones map, and showmappinghint decides whether the key gains its
// suggestion. The last case is the top onto bottom copy that succeeds within one mesh and fails
// once isSeparateSrcTgtMesh is 1.
TEST_F(GeomMeshCopyMapping3, FaceCopyWithoutAWay)
{
    const auto block = block3({0, 0, 0});
    const std::string unable = "Unable_to_determine_relation_for_boundaries";
    struct Case {
        std::shared_ptr<Tolvex3Part> src, dst;
        std::vector<int> srcFaces, dstFaces;
        Edit edit;
        std::string key;
    };
    const std::vector<Case> cases = {
        {rectangleFace(0, 1, 1), rectangleFace(5, 1, 1), {0}, {0},
         [](vnbase::Prop& p) { p.setInt("showmappinghint", 0); }, unable},
        {rectangleFace(0, 1, 1), rectangleFace(5, 1, 1), {0}, {0},
         [](vnbase::Prop& p) { p.setInt("showmappinghint", 1); }, unable + "._Try_to_specify_a_mapping"},
        {block, block, {1}, {0},
         [](vnbase::Prop& p) {
             p.setInt("showmappinghint", 0);
             p.setInt("isSeparateSrcTgtMesh", 1);
         },
         unable},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case& c = cases[k];
        vnbase::Prop in = request(c.srcFaces, c.dstFaces, 2, c.edit);
        vnbase::Prop out;
        expectGeommeshFailure([&] { runAux(*c.src, *c.dst, in, out); }, c.key, "");
    }
}

TEST_F(GeomMeshCopyMapping3, FaceCopyByEdgePairOrEdgeMap)
{
    const auto src = rectangleFace(0, 1, 1);
    const auto dst = rectangleFace(5, 1, 1);
    // Returns an edit that captures the direction pointer by value. The callers pass string
    // literals, which live as long as the program, so the pointer stays valid.
    const auto pair = [](const char* direction) {
        return [direction](vnbase::Prop& p) {
            p.setVectorInt("sourceedg", {0});
            p.setVectorInt("targetedg", {0});
            p.setString("direction", direction);
        };
    };
    const auto map = [](int orientation) {
        return [orientation](vnbase::Prop& p) {
            // One row for each of the rectangle's four edges. Row 0 names source edge 0 and its
            // orientation, which is the edge pair written as a map; the other rows stay empty for
            // the mapping to fill.
            IntRows E(4);
            E[0] = {0, orientation};
            p.setVector2Int("edgmap", E);
        };
    };
    struct Case {
        std::string name;
        Edit edit;
        bool along;
    };
    // Along: the translation by 5; against: destination vertex 0 the image of source vertex 1.
    for (const Case& c : std::vector<Case>{{"same", pair("same"), true},
                                           {"opposite", pair("opposite"), false},
                                           {"auto", pair("auto"), true},
                                           {"edge map, orientation 0", map(0), true},
                                           {"edge map, orientation -1", map(-1), false}}) {
        SCOPED_TRACE(c.name);
        vnbase::Prop in = request({0}, {0}, 2, c.edit);
        vnbase::Prop out;
        runAux(*src, *dst, in, out);
        const std::vector<int> vtxmap = out.getVectorInt("vtxmap");
        // Guards the indexing below. Unlike in the helper, a failure here ends the whole test.
        ASSERT_EQ(vtxmap.size(), 4u);
        if (c.along) {
            expectOutTransformation(out, identityRows3, {5, 0, 0});
            EXPECT_EQ(vtxmap, (std::vector<int>{0, 1, 2, 3}));
        } else {
            // Reversing the edge gives x' = 6 - x: source vertex 0 at x = 0 goes to 6 and vertex 1
            // at x = 1 goes to 5. Only the x entries are compared here.
            EXPECT_NEAR(out.getVector2Double("transfMatr")[0][0], -1, 1e-9);
            EXPECT_NEAR(out.getVectorDouble("translVect")[0], 6, 1e-9);
            EXPECT_EQ(vtxmap[0], 1);
            EXPECT_EQ(vtxmap[1], 0);
        }
    }

    // Edge 1 of the 2 by 1 rectangle is half as long as the scaled edge 1 of the square.
    vnbase::Prop in = request({0}, {0}, 2, pair("same"));
    vnbase::Prop out;
    expectGeommeshFailure([&] { runAux(*src, *rectangleFace(5, 2, 1), in, out); },
                          "Failed_to_determine_entity_mapping", "Source and destination faces are not compatible.");
}

TEST_F(GeomMeshCopyMapping3, ValidationInOrder)
{
    const auto src = block3({0, 0, 0});
    const auto dst = block3({5, 0, 0});
    const std::string mapping = "Failed_to_determine_entity_mapping";
    struct Case {
        Edit edit;
        std::string key, detail;
    };
    // Each edit breaks a valid copy of domain 0 onto domain 0. Both parts have a single domain, so
    // index 1 is out of range even as the second target. The last case has two faults, two source
    // edges for one target edge and a source vertex without a partner. The edge message has to
    // win, which fixes the order of those two checks.
    const std::vector<Case> cases = {
        {[](vnbase::Prop& p) { p.remove("copydimension"); }, "Failed_to_copy_mesh",
         "Copy dimension parameter is not provided."},
        {[](vnbase::Prop& p) { p.setVectorInt("source", {}); }, "You_must_specify_the_source", ""},
        {[](vnbase::Prop& p) { p.setVectorInt("source", {1}); }, "Failed_to_copy_mesh", "Invalid source entity."},
        {[](vnbase::Prop& p) { p.setVectorInt("target", {}); }, "You_must_specify_the_destination", ""},
        {[](vnbase::Prop& p) { p.setVectorInt("target", {0, 1}); }, "Failed_to_copy_mesh", "Invalid target entity."},
        {[](vnbase::Prop& p) {
             p.setVectorInt("sourcevtx", {0, 1, 2});
             p.setVectorInt("destinationvtx", {0, 1, 2});
         },
         mapping, "Unsupported number of points in point map."},
        {[](vnbase::Prop& p) { p.setVectorInt("sourcevtx", {0}); }, mapping, "Incorrect point map."},
        {[](vnbase::Prop& p) {
             p.setVectorInt("sourceedg", {0, 1});
             p.setVectorInt("targetedg", {0});
             p.setVectorInt("sourcevtx", {0});
         },
         mapping, "Only one to one edge map is supported"},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        vnbase::Prop in = request({0}, {0}, 3, cases[k].edit);
        vnbase::Prop out;
        expectGeommeshFailure([&] { run(*src, *dst, in, out); }, cases[k].key, cases[k].detail);
    }

    vnbase::Prop in = request({0}, {0}, 3, [](vnbase::Prop& p) {
        // A 3 by 3 matrix is the homogeneous form for the plane; in space the shape has to be 4 by
        // 4. The exception names the property and the shape it expects as parameters rather than
        // in the detail.
        p.setArray2DDouble("matrixhom", sharedMatrix3({{1, 0, 5}, {0, 1, 0}, {0, 0, 1}}));
    });
    vnbase::Prop out;
    const vnbase::Exception e = thrownBy([&] { run(*src, *dst, in, out); });
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Invalid_property_value");
    EXPECT_EQ(e.getFile(0), "geommesh");
    EXPECT_EQ(e.getParams()[0], (vnbase::Exception::Params{{"Property_name", "matrixhom"},
                                                            {"Valid_value", "4 by 4 real array"}}));
}

// An edge copy in 3-D returns normally but leaves the result keys unset, even with a well-formed
// matrix. Callers therefore have to test for a key before reading it.
TEST_F(GeomMeshCopyMapping3, EdgeCopyWritesNothing)
{
    const auto block = block3({0, 0, 0});
    vnbase::Prop in = request({0}, {1}, 1, [](vnbase::Prop& p) {
        p.setArray2DDouble("matrixhom", sharedMatrix3(shiftRowsX5));
    });
    vnbase::Prop out;
    run(*block, *block, in, out);
    for (const char* key : {"transfMatr", "translVect", "vtxmap", "edgmap", "matrixhom"})
        EXPECT_FALSE(out.got(key)) << key;
}

TEST_F(GeomMeshCopyMapping3, MatrixPath)
{
    const auto src = block3({0, 0, 0});
    const auto dst = block3({5, 0, 0});
    const auto withMatrix = [](vnbase::Prop& p) { p.setArray2DDouble("matrixhom", sharedMatrix3(shiftRowsX5)); };

    vnbase::Prop in = request({0}, {0}, 3, [&](vnbase::Prop& p) {
        withMatrix(p);
        // With a matrix, a domain copy also reads the inner points and their flags, six of each
        // for the block's faces. Flags of 0 are accepted and the faces are still mapped.
        p.setVector2Double("faceInnerPoints", Rows(6, std::vector<double>{0, 0, 0}));
        p.setVectorInt("faceInnerPointsIsSet", std::vector<int>(6, 0));
    });
    vnbase::Prop out;
    run(*src, *dst, in, out);
    // Both blocks are numbered alike and differ only by the shift, so each face and vertex maps to
    // its own index.
    EXPECT_EQ(out.getVectorInt("facmap"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(out.getVectorInt("vtxmap"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(out.got("matrixhom"));
    expectOutTransformation(out, identityRows3, {5, 0, 0});

    // The same request without the inner point lists fails on a missing property. Only the
    // exception is looked at, so out can be reused.
    vnbase::Prop bare = request({0}, {0}, 3, withMatrix);
    const vnbase::Exception e = thrownBy([&] { run(*src, *dst, bare, out); });
    ASSERT_GE(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Property_not_given");

    // A face copy by matrix does without the inner point lists. Its vertex map still covers all
    // eight destination vertices, with -1 for those off the face: the top has 4 to 7. No face map
    // is written.
    vnbase::Prop face = request({1}, {1}, 2, withMatrix);
    vnbase::Prop faceOut;
    run(*src, *dst, face, faceOut);
    EXPECT_EQ(faceOut.getVectorInt("vtxmap"), (std::vector<int>{-1, -1, -1, -1, 4, 5, 6, 7}));
    EXPECT_FALSE(faceOut.got("facmap"));
}

TEST_F(GeomMeshCopyMapping3, InnerPointListsOfTheWrongLength)
{
    const auto torus = solidTorus3({0, 0, 0});
    struct Case {
        std::string name;
        bool matrix;
        std::vector<int> flags;
        Rows points;
        bool maps;
    };
    // The torus has one face, so one flag and one point of three values are the full lists. The
    // search refuses a surplus flag, while the matrix path accepts it as long as the point is
    // there. A missing point is refused on both paths.
    const std::vector<Case> cases = {
        {"search, one per face", false, {1}, {{3, 0, 0}}, true},
        {"search, two flags", false, {1, 0}, {{3, 0, 0}, {0, 0, 0}}, false},
        {"search, no point", false, {1}, {}, false},
        {"search, a point of two values", false, {1}, {{3, 0}}, false},
        {"matrix, two flags", true, {1, 0}, {{3, 0, 0}}, true},
        {"matrix, no point", true, {1}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vnbase::Prop in = request({0}, {0}, 3, [&](vnbase::Prop& p) {
            p.setVectorInt("faceInnerPointsIsSet", c.flags);
            p.setVector2Double("faceInnerPoints", c.points);
            if (c.matrix)
                p.setArray2DDouble("matrixhom", std::make_shared<Array<double, 2>>(identity(3)));
        });
        vnbase::Prop out;
        if (c.maps) {
            run(*torus, *torus, in, out);
            EXPECT_EQ(out.getVectorInt("facmap"), (std::vector<int>{0}));
            continue;
        }
        const vnbase::Exception e = thrownBy([&] { run(*torus, *torus, in, out); });
        ASSERT_GE(e.getDepth(), 1);
        const std::string key = e.getMessage(0);
        // Either report counts as a refusal, since the wrong lists may show up as a transformation
        // that does not fit or as a failed face mapping.
        EXPECT_TRUE(key == "Transformation_does_not_map_source_onto_destination" || e.getDetail(0) == "Face mapping error.")
            << key << ": " << e.getDetail(0);
    }
}

// Collecting copies must not change the answer: the out Prop has to hold exactly the first record,
// so the comparisons with data are made without a tolerance.
TEST_F(GeomMeshCopyMapping3, SearchRecordsEveryCopy)
{
    const auto src = block3({0, 0, 0});
    const auto dst = block3({5, 0, 0}, {2, 2, 2});
    vnbase::Prop in = request({0}, {0}, 3);
    vnbase::Prop out;
    TnVnCopyData data;
    run(*src, *dst, in, out, data, true);
    ASSERT_FALSE(data.transfMatrices.empty());
    EXPECT_EQ(out.getVector2Double("transfMatr"), data.transfMatrices[0]);
    EXPECT_EQ(out.getVectorDouble("translVect"), data.translVectors[0]);
    EXPECT_EQ(out.getVectorInt("vtxmap"), data.vtxMaps[0]);
    EXPECT_EQ(out.getVectorInt("facmap"), data.facMaps[0]);
    const Rows A = out.getVector2Double("transfMatr");
    // A cube fits its double in many ways, and the test leaves open which one comes first. In each
    // of them the first row has a single entry of size 2, so {2, 0, 0} and {0, -2, 0} both add up
    // to 2.
    EXPECT_NEAR(std::abs(A[0][0]) + std::abs(A[0][1]) + std::abs(A[0][2]), 2, 1e-9);
}

// These are the squares the direct face copy refuses; through getCopyMapping3d the search finds
// them.
TEST_F(GeomMeshCopyMapping3, FaceCopyFallsBackOnTheSearch)
{
    const auto src = rectangleFace(0, 1, 1);
    const auto dst = rectangleFace(5, 1, 1);
    vnbase::Prop in = request({0}, {0}, 2);
    vnbase::Prop out;
    run(*src, *dst, in, out);
    const std::vector<double> t = out.getVectorDouble("translVect");
    ASSERT_EQ(t.size(), 3u);
    // Tells apart some of the square's symmetric fits: one with x' = 6 - x would give 6 here.
    EXPECT_NEAR(t[0], 5, 1e-9);
    EXPECT_FALSE(out.got("facmap"));
}

// With collecting on, the search runs even though the face copy has already succeeded. The face
// copy stays the answer in out and the first entry of the record.
TEST_F(GeomMeshCopyMapping3, FaceCopyResultRecordedFirst)
{
    const auto block = block3({0, 0, 0});
    vnbase::Prop in = request({1}, {0}, 2);
    vnbase::Prop out;
    TnVnCopyData data;
    run(*block, *block, in, out, data, true);
    expectOutTransformation(out, identityRows3, {0, 0, -1});
    // The search's records follow.
    ASSERT_GE(data.facMaps.size(), 2u);
    EXPECT_EQ(data.transfMatrices.size(), data.facMaps.size());
    // The face copy has no face map of its own, so its record holds -1 for each of the six faces,
    // which keeps the lists of the record equally long.
    EXPECT_EQ(data.facMaps[0], std::vector<int>(6, -1));
    EXPECT_EQ(data.transfMatrices[0], out.getVector2Double("transfMatr"));
    EXPECT_EQ(data.translVectors[0], out.getVectorDouble("translVect"));
    EXPECT_EQ(data.vtxMaps[0], out.getVectorInt("vtxmap"));
    EXPECT_EQ(data.edgMaps[0], out.getVector2Int("edgmap"));
}

// The two sizes stand in opposite order in the two parts: the block 2 deep in y comes second in
// the source and first in the destination. Pairing by shape therefore has to give {1, 0}; pairing
// by position would give {0, 1}.
TEST_F(GeomMeshCopyMapping3, ArrayCopyPairsTheBlocks)
{
    const auto src = twoBlocks3({0, 0, 0}, {1, 1, 1}, {3, 0, 0}, {1, 2, 1});
    const auto dst = twoBlocks3({0, 10, 0}, {1, 2, 1}, {3, 10, 0}, {1, 1, 1});
    vnbase::Prop in = request({0, 1}, {0, 1}, 3, [](vnbase::Prop& p) { p.setString("copymethod", "arraycopy"); });
    vnbase::Prop out;
    run(*src, *dst, in, out);
    EXPECT_EQ(out.getVectorInt("tgtmapsrc"), (std::vector<int>{1, 0}));
}

TEST_F(GeomMeshCopyMapping3, Geom3FormsForward)
{
    const auto block = block3({0, 0, 0});
    const auto other = block3({0, 0, 5});
    std::shared_ptr<vnutil::SimpleProgress> none;
    TnVnCopyData data;
    struct Case {
        std::function<void(vnbase::Prop&, vnbase::Prop&)> form;
        std::vector<int> src;
        double tz;
    };
    // Two overloads copy within the block, its top at z = 1 onto its bottom, which moves z by -1.
    // The other two take the source part separately: the bottom of the block at z = 5 goes onto
    // the bottom at 0, by -5. The different shifts show that the source part passed in is the one
    // used.
    const std::vector<Case> cases = {
        {[&](vnbase::Prop& in, vnbase::Prop& out) { block->getCopyMapping(in, out); }, {1}, -1},
        {[&](vnbase::Prop& in, vnbase::Prop& out) { block->getCopyMapping(in, out, none, data, false); }, {1}, -1},
        {[&](vnbase::Prop& in, vnbase::Prop& out) { block->getCopyMapping(*other, in, out, none); }, {0}, -5},
        {[&](vnbase::Prop& in, vnbase::Prop& out) { block->getCopyMapping(*other, in, out, none, data, false); },
         {0},
         -5},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        vnbase::Prop in = request(cases[k].src, {0}, 2);
        vnbase::Prop out;
        cases[k].form(in, out);
        const std::vector<double> t = out.getVectorDouble("translVect");
        ASSERT_EQ(t.size(), 3u);
        EXPECT_NEAR(t[2], cases[k].tz, 1e-9);
    }
}

}  // namespace
