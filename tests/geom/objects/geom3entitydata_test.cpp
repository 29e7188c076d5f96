/*
 * Checks how a part describes a boundary entity by one point with a direction, or by a set of
 * samples with normals or tangents. A HookedPart is steered through its fields, which make normals
 * fail at chosen vertices, repeat the surface of a face or present faces as virtual; a setting
 * stays in force until a test changes it. Results are compared with direct surface evaluations or
 * known coordinates, refusals by their message.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom3real.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using geom3realtesting::HookedPart;
using geom3realtesting::PartTables;
using geom3realtesting::quarter;
using vnvec::DVec3;

DVec3 g3dColumn(const Array<double, 2>& a, std::size_t j) { return {a(0, j), a(1, j), a(2, j)}; }

void g3dExpectNear(const DVec3& actual, const DVec3& expected, double tol, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tol) << what << ", component " << c;
}

std::shared_ptr<HookedPart> g3dHooked(PartTables tables) { return std::make_shared<HookedPart>(std::move(tables)); }

// The sphere of radius 2 as one face without edges or vertices around domain 1.
PartTables g3dClosedSphere()
{
    PartTables t;
    t.sdim = 3;
    t.numDomains = 1;
    const DVec3 o(0, 0, 0), x(1, 0, 0), z(0, 0, 1);
    t.faces = {geom3realtesting::face3(
        std::make_shared<TolvexSphere>(o, z, x, 2.0, 0.0, 2 * std::numbers::pi, -quarter, quarter),
        2 * std::numbers::pi, quarter, {})};
    // The call above passes just the upper bounds, 2 pi and quarter; setting vmin extends the face
    // from the south pole to the north pole.
    t.faces[0].vmin = -quarter;
    t.faces[0].down = 1;
    return t;
}

TEST(Geom3EntityData, FaceDataAtTheFirstVertexThatHasANormal)
{
    // Face 2 of the block (y = 0) has the vertices 0, 1, 4, 5; its outward normal is -y.
    const auto block = g3dHooked(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 3, 4)));
    struct Case {
        std::set<int> failing;
        DVec3 point;
    };
    // The vertices are tried in the order 0, 1, 4, 5: when 0 fails, the point moves to vertex 1 at
    // (2, 0, 0), and when 1 fails too, to vertex 4 at (0, 0, 4). The normal stays the same because
    // the face is flat.
    for (const Case& c : {Case{{}, {0, 0, 0}}, Case{{0}, {2, 0, 0}}, Case{{0, 1}, {0, 0, 4}}}) {
        block->failingVertices = c.failing;
        LinearEntityData data;
        block->getLinearEntityData(2, 2, data);
        g3dExpectNear(data.point, c.point, 1e-15, "point with " + std::to_string(c.failing.size()) + " failing");
        g3dExpectNear(data.direction, DVec3(0, -1, 0), 1e-15, "normal");
    }
    block->failingVertices = {0, 1, 4, 5};
    vnbase::Exception e = thrownBy([&] {
        LinearEntityData data;
        block->getLinearEntityData(2, 2, data);
    });
    EXPECT_EQ(e.getMessage(0), "Failed_to_compute_normal_on_face.");
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "2");

    // The orientation follows the face; an edge gives its start and unit tangent.
    block->failingVertices.clear();
    block->swapFacOrient(2);
    LinearEntityData data;
    block->getLinearEntityData(2, 2, data);
    g3dExpectNear(data.direction, DVec3(0, 1, 0), 1e-15, "reversed normal");
    // Edge 9 runs up the block's height of 4, yet the direction must have length 1.
    block->getLinearEntityData(1, 9, data);
    g3dExpectNear(data.point, DVec3(2, 0, 0), 1e-15, "edge start");
    g3dExpectNear(data.direction, DVec3(0, 0, 1), 1e-15, "edge tangent");

    // Index 0 is in range, so the refusal comes from the dimension alone.
    for (int dim : {0, 3}) {
        e = thrownBy([&] { block->getLinearEntityData(dim, 0, data); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << dim;
    }
    for (int f : {-1, block->getNumFac()})
        EXPECT_EQ(thrownBy([&] { block->getLinearEntityData(2, f, data); }).getMessage(0), "Face_index_not_valid");
    for (int edg : {-1, block->getNumEdg()}) {
        e = thrownBy([&] { block->getLinearEntityData(1, edg, data); });
        EXPECT_EQ(e.getMessage(0), "Edge_index_not_valid") << edg;
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(edg));
    }

    // This face has no vertex at which a normal could be taken, so it ends in the same error as a
    // face whose vertices all fail.
    const auto sphere = Tolvex3Part::fromTables(g3dClosedSphere());
    e = thrownBy([&] { sphere->getLinearEntityData(2, 0, data); });
    EXPECT_EQ(e.getMessage(0), "Failed_to_compute_normal_on_face.");
    EXPECT_EQ(e.getParamSecond(0, 0), "0");
}

// Samples j of surface copy i lie on the grid of side 4 (u fastest) strictly inside the box
// [0, umax] x [0, vmax]; the normals are the raw cross products of the surface's derivatives.
void g3dExpectGrid(const Geom3& part, const Array<double, 2>& pts, const Array<double, 2>& normals, int copies,
                   double umax, double vmax)
{
    ASSERT_EQ(pts.dim(0), 3u);
    ASSERT_EQ(pts.dim(1), static_cast<std::size_t>(16 * copies));
    ASSERT_EQ(normals.dim(1), pts.dim(1));
    for (std::size_t k = 0; k < pts.dim(1); ++k) {
        const std::size_t j = k % 16;
        // For k = 21, in the second copy, j is 5 and the point lies at 2/5 of umax and 2/5 of
        // vmax. The factors 1/5 to 4/5 keep the samples off the border.
        const double u = umax * static_cast<double>(j % 4 + 1) / 5, v = vmax * static_cast<double>(j / 4 + 1) / 5;
        DVec3 x, xu, xv;
        part.faceEval(0, u, v, 1, &x, &xu, &xv, nullptr, nullptr, nullptr);
        g3dExpectNear(g3dColumn(pts, k), x, 1e-14, "point " + std::to_string(k));
        // The face's sense is not applied here; the caller expects the same normals for sense 1
        // and -1.
        g3dExpectNear(g3dColumn(normals, k), cross(xu, xv), 1e-14, "normal " + std::to_string(k));
    }
}

TEST(Geom3EntityData, FaceSamplesOnTheParameterGrid)
{
    // The face covers half the longitudes of its octant surface.
    PartTables tables = geom3realtesting::sphereOctantTables(2.0);
    tables.faces[0].umax = quarter / 2;
    for (int sense : {1, -1}) {
        tables.faces[0].sense = sense;
        const auto octant = g3dHooked(tables);
        Array<double, 2> pts, normals;
        // Ten samples are asked for and 16 come back, the smallest square grid that holds them:
        // side 3 would give 9.
        octant->sampleBoundaryEntity(2, 0, 10, pts, normals);
        g3dExpectGrid(*octant, pts, normals, 1, quarter / 2, quarter);
        // n = 16 still needs no more; a virtual face samples the surface's whole box.
        octant->virtualFaces = true;
        octant->sampleBoundaryEntity(2, 0, 16, pts, normals);
        g3dExpectGrid(*octant, pts, normals, 1, quarter, quarter);
    }

    // Three surfaces share ten samples: four each.
    const auto octant = g3dHooked(tables);
    // Rounding 10 / 3 up gives 4, a 2 x 2 grid per surface and 12 columns in all. The part is a
    // new one, so the virtual setting of the loop is gone.
    octant->surfaceCopies = 3;
    Array<double, 2> pts, normals;
    octant->sampleBoundaryEntity(2, 0, 10, pts, normals);
    ASSERT_EQ(pts.dim(1), 12u);
    for (std::size_t k : {0u, 4u, 8u})
        g3dExpectNear(g3dColumn(pts, k), g3dColumn(pts, 0), 0.0, "first sample of each surface");
    // Zero samples is a valid request with an empty result, unlike the negative count refused
    // below.
    octant->sampleBoundaryEntity(2, 0, 0, pts, normals);
    EXPECT_EQ(pts.dim(1), 0u);

    // Edges sample as the base does: interior points and tangents.
    octant->sampleBoundaryEntity(1, 0, 3, pts, normals);
    ASSERT_EQ(pts.dim(1), 3u);
    // Edge 0 is a quarter circle of radius 2, so its middle lies at 45 degrees, where both
    // coordinates are 2 * cos(45 degrees) = sqrt(2).
    g3dExpectNear(g3dColumn(pts, 1), DVec3(std::sqrt(2.0), std::sqrt(2.0), 0), 1e-9, "edge middle");

    // A null detail means that the message key alone is compared.
    struct Refusal {
        int surfaceCopies, dim, face, n;
        const char* key;
        const char* detail;
    };
    for (const Refusal& r : {Refusal{1, 0, 0, 10, "Unsupported_operation_on_this_type_of_object", nullptr},
                             Refusal{1, 3, 0, 10, "Unsupported_operation_on_this_type_of_object", nullptr},
                             Refusal{1, 2, 1, 10, "Face_index_not_valid", nullptr},
                             Refusal{1, 2, 0, -1, "Internal_geometry_error", "Negative sample count."},
                             Refusal{-1, 2, 0, 10, "Internal_geometry_error", "Failed to get manifolds."},
                             Refusal{0, 2, 0, 10, "Internal_geometry_error", "No manifolds found."}}) {
        // The cases share one part, so each sets the number of copies anew: -1 makes the query for
        // the surfaces fail, 0 makes it find none.
        octant->surfaceCopies = r.surfaceCopies;
        const vnbase::Exception e = thrownBy([&] { octant->sampleBoundaryEntity(r.dim, r.face, r.n, pts, normals); });
        EXPECT_EQ(e.getMessage(0), r.key) << r.dim << " " << r.surfaceCopies;
        if (r.detail) {
            EXPECT_EQ(e.getDetail(0), r.detail);
        }
    }
}

}  // namespace
