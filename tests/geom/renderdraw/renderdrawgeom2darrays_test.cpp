/*
 * Checks the arrays that two-dimensional carriers hand to rendering, both as one shared coordinate
 * table for the whole carrier and as separate entries per entity. In the shared form, points,
 * inner curve vertices and inner face vertices are numbered one after another, and boundary
 * vertices of a face must be matched to numbers already given. In the separate form, indices are
 * local to each entity. The refusal tests also fix the size of the output after an exception.
 */
#include "renderdraw2dtesting.h"
#include "tqgeom/renderdrawgeom2dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vngeom::RenderDrawGeom2DAlgo;
using Rows = std::vector<std::vector<int>>;
using FloatRows = std::vector<std::vector<float>>;

// The unit square as one face: corner points 0 .. 3 at (0,0), (1,0), (1,1), (0,1); curve 0
// along the bottom over (0.5, 0), curve 1 up the right side with its end point listed first
// (orientation -1), curves 2 and 3 closing the square; face vertices the corners, (0.5, 0)
// and the interior (0.5, 0.5), fanned into five triangles.
std::shared_ptr<vndatacarrier::RenderDraw2D> fannedSquare()
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw2D>(7, 1);
    rdg->allocate(1, 4, 4);
    const float corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) rdg->point(i) = {corner[i][0], corner[i][1]};
    vndatacarrier::Adjacent::Lists curvePoints(4);
    for (int c = 0; c < 4; ++c) {
        vndatacarrier::Curve2D& curve = rdg->curve(c);
        curve.appendVertex(corner[c][0], corner[c][1]);
        // This vertex belongs to no point, so the shared table must give it a number of its own,
        // which the face then has to reuse.
        if (c == 0) curve.appendVertex(0.5f, 0);
        curve.appendVertex(corner[(c + 1) % 4][0], corner[(c + 1) % 4][1]);
        curve.setValid(true);
        // The signs still say that the curve starts at point 1 and ends at point 2, so code that
        // relies on list order would reverse it.
        if (c == 1) {
            curvePoints[c].push_back({2, -1});
            curvePoints[c].push_back({1, 1});
        } else {
            curvePoints[c].push_back({c, 1});
            curvePoints[c].push_back({(c + 1) % 4, -1});
        }
    }
    vndatacarrier::Face2D& face = rdg->face(0);
    face.allocate(6, 5);
    // The first five vertices run around the boundary and the last is the centre. The numbering
    // differs from that of the points: corner (1, 0) is vertex 2 here but point 1.
    const float vertex[6][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    for (int k = 0; k < 6; ++k) face.setVertex(k, vertex[k][0], vertex[k][1]);
    // Triangle t joins boundary vertices t and t + 1 to the centre, vertex 5; for t = 4 the next
    // vertex wraps to 0, giving 4, 0, 5.
    for (int t = 0; t < 5; ++t) face.setTriangle(t, t, t + 1 == 5 ? 0 : t + 1, 5);
    face.setValid(true);
    rdg->setCurveToPointAdjacent(curvePoints);
    vndatacarrier::Adjacent::Lists faceCurves(1), facePoints(1);
    for (int c = 0; c < 4; ++c) faceCurves[0].push_back({c, 1});
    for (int p = 0; p < 4; ++p) facePoints[0].push_back({p, 0});
    rdg->setFaceToCurveAdjacent(faceCurves);
    rdg->setFaceToPointAdjacent(facePoints);
    return rdg;
}

TEST(RenderDraw2DArrays, SharedCoordinatesPointsThenCurveThenFaceInterior)
{
    const auto rdg = fannedSquare();
    EXPECT_EQ(RenderDrawGeom2DAlgo::getMLRenderVtxSize(*rdg), 4);
    // The bottom curve has two segments because of its inner vertex, the other three have one
    // each.
    EXPECT_EQ(RenderDrawGeom2DAlgo::getMLRenderEdgSize(*rdg), 5);
    EXPECT_EQ(RenderDrawGeom2DAlgo::getMLRenderTriSize(*rdg), 5);
    FloatRows coordinates{{9}};
    Rows indices{{9}};
    RenderDrawGeom2DAlgo::getMLRenderData(*rdg, coordinates, indices);
    // Indices 0 to 3 are the points, 4 is the inner vertex of curve 0 and 5 the centre of the
    // face. The other five face vertices add no columns, as their coordinates are already present.
    EXPECT_EQ(coordinates, (FloatRows{{0, 1, 1, 0, 0.5f, 0.5f}, {0, 0, 1, 1, 0, 0.5f}}));
    // Rows 0 and 1 hold point indices and point numbers from 1; rows 2 to 4 hold segment starts,
    // ends and curve numbers; rows 5 to 8 hold the triangle corners and face numbers. Face
    // vertices 0 to 5 map to shared indices 0, 4, 1, 2, 3, 5, so the first triangle 0, 1, 5 is
    // stored as the column 0, 4, 5.
    EXPECT_EQ(indices, (Rows{{0, 1, 2, 3},
                             {1, 2, 3, 4},
                             {0, 4, 1, 2, 3},
                             {4, 1, 2, 3, 0},
                             {1, 1, 2, 3, 4},
                             {0, 4, 1, 2, 3},
                             {4, 1, 2, 3, 0},
                             {5, 5, 5, 5, 5},
                             {1, 1, 1, 1, 1}}));
}

TEST(RenderDraw2DArrays, PointsOnlyAndCoincidingBoundaryCoordinates)
{
    auto points = std::make_shared<vndatacarrier::RenderDraw2D>(7, 1);
    // Two points without curves or faces. Point 0 is left unset and is expected at (0, 0).
    points->allocate(0, 0, 2);
    points->point(1) = {3, 4};
    FloatRows coordinates;
    Rows indices;
    RenderDrawGeom2DAlgo::getMLRenderData(*points, coordinates, indices);
    EXPECT_EQ(coordinates, (FloatRows{{0, 3}, {0, 4}}));
    // All nine rows are still there, with the segment and triangle rows empty.
    EXPECT_EQ(indices, (Rows{{0, 1}, {1, 2}, {}, {}, {}, {}, {}, {}, {}}));

    const auto rdg = fannedSquare();
    vndatacarrier::Adjacent::Lists facePoints(1);
    // Listing point 0 twice gives the face two boundary entries with the same coordinates, so
    // matching by coordinates would be ambiguous and the call has to throw.
    for (int p : {0, 1, 2, 3, 0}) facePoints[0].push_back({p, 0});
    rdg->setFaceToPointAdjacent(facePoints);
    const vnbase::Exception e = thrownBy([&] { RenderDrawGeom2DAlgo::getMLRenderData(*rdg, coordinates, indices); });
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << e.toString();
}

TEST(RenderDraw2DArrays, PerEntityEntries)
{
    const auto rdg = twoSquares();
    // An invalid curve keeps its place in the output as an empty entry, so results stay aligned
    // with the requested list.
    rdg->curve(2).setValid(false);
    FloatRows vertices;
    Rows elements;
    std::vector<int> points{7, 0};
    RenderDrawGeom2DAlgo::getRenderVertices(*rdg, 0, points, vertices);
    EXPECT_EQ(vertices, (FloatRows{{0.8f, 0.2f}, {0, 0}}));
    // The larger number comes first to show that entries follow the request, not the numbering.
    std::vector<int> curves{7, 2};
    vertices.clear();
    RenderDrawGeom2DAlgo::getRenderVertices(*rdg, 1, curves, vertices);
    EXPECT_EQ(vertices, (FloatRows{{0.2f, 0.2f, 0.5f, 0.5f, 0.8f, 0.2f}, {}}));
    RenderDrawGeom2DAlgo::getRenderElements(*rdg, 1, curves, elements);
    // Segments are stored as pairs: 0, 1 and 1, 2 count along the three vertices of curve 7
    // itself, not along the carrier's points.
    EXPECT_EQ(elements, (Rows{{0, 1, 1, 2}, {}}));
    std::vector<int> faces{1};
    RenderDrawGeom2DAlgo::getRenderVertices(*rdg, 2, faces, vertices);
    // Only face 1 is present although the two curve entries were not cleared, so the call replaces
    // the output.
    EXPECT_EQ(vertices, (FloatRows{{1, 0, 2, 0, 2, 1, 1, 1}}));
    RenderDrawGeom2DAlgo::getRenderElements(*rdg, 2, faces, elements);
    // The two triangles are written one after the other, three local vertex indices each.
    EXPECT_EQ(elements, (Rows{{0, 1, 2, 0, 2, 3}}));
    // The carrier has eight points, yet 99 is accepted here; the vertex call for dimension 0
    // refuses such a number in the next test.
    std::vector<int> beyond{0, 99};
    RenderDrawGeom2DAlgo::getRenderElements(*rdg, 0, beyond, elements);
    EXPECT_EQ(elements, (Rows{{0}, {0}}));
}

TEST(RenderDraw2DArrays, PerEntityListsRefused)
{
    const auto rdg = twoSquares();
    // Nothing is allocated in this carrier. It has neither faces nor curves, so even an empty
    // entity list is refused for those dimensions.
    vndatacarrier::RenderDraw2D empty(7, 1);
    struct Case {
        const char* what;
        // Borrowed from the two carriers above, which outlive the table.
        const vndatacarrier::RenderDrawGeom2D* carrier;
        bool elements;
        int dim;
        std::vector<int> entities;
        const char* key;
    };
    // Points and curves are numbered 0 to 7, so 8 is the first number outside. The two dimension
    // cases use entity numbers that exist, which leaves the dimension as the reason for refusal.
    for (const Case& c : std::vector<Case>{
             {"point beyond", rdg.get(), false, 0, {8}, "Invalid_function_argument"},
             {"negative point", rdg.get(), false, 0, {-1}, "Invalid_function_argument"},
             {"curve beyond", rdg.get(), true, 1, {0, 8}, "Invalid_function_argument"},
             {"negative face", rdg.get(), false, 2, {-2}, "Invalid_function_argument"},
             {"no faces", &empty, true, 2, {}, "Invalid_function_argument"},
             {"no curves", &empty, false, 1, {}, "Invalid_function_argument"},
             {"dimension 3", rdg.get(), true, 3, {0, 1}, "Unsupported_dimension"},
             {"dimension -1", rdg.get(), false, -1, {0}, "Unsupported_dimension"},
         }) {
        FloatRows floats;
        Rows ints;
        std::vector<int> entities = c.entities;
        const vnbase::Exception e = thrownBy([&] {
            if (c.elements)
                RenderDrawGeom2DAlgo::getRenderElements(*c.carrier, c.dim, entities, ints);
            else
                RenderDrawGeom2DAlgo::getRenderVertices(*c.carrier, c.dim, entities, floats);
        });
        EXPECT_TRUE(e.is(c.key)) << c.what << ": " << e.toString();
        // The output has one entry per requested entity even after the exception: the list {0, 8}
        // leaves two. It is therefore sized before the refusal.
        EXPECT_EQ(c.elements ? ints.size() : floats.size(), c.entities.size()) << c.what;
    }
}

}  // namespace
