// The render-draw algorithms on a closed sheet set of about 200 000 triangles against CGAL: one
// line's hits against building an AABB tree and asking all_intersections, one closest point
// against building the tree and asking closest_point, the solid's volume against
// Polygon_mesh_processing::volume of a Surface_mesh, and one point-in-solid test against
// Side_of_triangle_mesh built for it. Touching picking of the sheet by a box and by a ball
// inside the sphere, clear of it, so that every triangle is tested: against loops of
// do_intersect of each Triangle_3 with the Bbox_3 and of squared_distance of the centre to each
// Triangle_3. Both sides give the same answers.
#include "agreeing.h"
#include "spherecarrier.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/intersections.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Triangles = std::vector<Kernel::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int bands = 224;
// Both line benchmarks demand exactly two hits. CGAL reports each triangle met, so a line through
// a shared edge or vertex would count more; keep that in mind when moving these points.
const std::vector<double> lineStart{0.1, 0.2, -2};
const std::vector<double> lineEnd{0.13, 0.21, 2};
const std::vector<double> probe{0.3, -0.4, 1.7};
const std::vector<double> insidePoint{0.2, -0.3, 0.4};
// Ordered xmin, xmax, ymin, ymax, zmin, zmax. The corner farthest from the origin, (0.35, 0.3,
// -0.3), is 0.55 away.
const std::vector<double> pickBox{-0.3, 0.35, -0.25, 0.3, -0.3, 0.2};
const std::vector<double> ballCentre{0.1, 0.2, -0.1};
// The centre is about 0.245 from the origin, so the ball reaches no farther than about 0.845. A
// larger radius could touch the surface and change what the benchmark measures.
constexpr double ballRadius = 0.6;

// The carrier and its triangles and mesh for the peer, made once.
struct Scene {
    std::shared_ptr<vndatacarrier::RenderDraw3D> carrier = sphereCarrier(bands, 1);
    Triangles triangles;
    Mesh mesh;

    // Copies sheet 0 twice: as loose triangles for the trees and the picking loops, and as a mesh
    // with shared vertices for the volume and the point-in-solid test, which need a closed
    // surface.
    Scene()
    {
        const vndatacarrier::Sheet3D& sheet = carrier->sheet(0);
        const auto& v = sheet.getVertexArray();
        const auto& t = sheet.getTriangleArray();
        std::vector<Mesh::Vertex_index> vertices;
        // Vertices are added in array order, so vertices[i] is the mesh's handle for the sheet's
        // vertex i, and the triangle indices can be used on it directly.
        for (const auto& p : v) vertices.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
        for (std::size_t k = 0; k < t.size(); k += 3) {
            const auto at = [&](int c) { return Kernel::Point_3(v[t[k + c]].x, v[t[k + c]].y, v[t[k + c]].z); };
            triangles.emplace_back(at(0), at(1), at(2));
            // Neighbouring faces must run along their common edge in opposite directions; add_face
            // refuses a face that breaks this and returns a null face.
            mesh.add_face(vertices[t[k]], vertices[t[k + 1]], vertices[t[k + 2]]);
        }
    }
};

// The trees keep iterators into triangles, so that vector must stay unchanged and outlive them; a
// static scene ensures both.
const Scene& scene()
{
    static const Scene s;
    return s;
}

Kernel::Point_3 pointOf(const std::vector<double>& p) { return {p[0], p[1], p[2]}; }

void lineTq(benchmark::State& state)
{
    const Scene& s = scene();
    std::size_t hits = 0;
    for (auto _ : state) {
        // Made anew in each iteration, so hits counts one query's records and not a running total.
        std::vector<std::vector<double>> records;
        vngeom::RenderDrawGeom3DAlgo::findLineIntersections(*s.carrier, lineStart, lineEnd, records);
        hits = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    if (hits != 2) state.SkipWithError("the line does not cross the sphere twice");
}

void linePeer(benchmark::State& state)
{
    const Scene& s = scene();
    const Kernel::Line_3 line(pointOf(lineStart), pointOf(lineEnd));
    std::size_t hits = 0;
    for (auto _ : state) {
        // Built inside the loop, so that every timed query pays for its tree, as the comparison
        // intends.
        Tree tree(s.triangles.begin(), s.triangles.end());
        std::vector<Tree::Intersection_and_primitive_id<Kernel::Line_3>::Type> found;
        tree.all_intersections(line, std::back_inserter(found));
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (hits != 2) state.SkipWithError("the line does not cross the sphere twice");
}

double closestTq()
{
    std::vector<double> closest;
    vngeom::RenderDrawGeom3DAlgo::findClosestPoint(*scene().carrier, probe, {0}, closest);
    // The distance is compared and not the point, so two different points equally near to the
    // probe would still agree.
    return std::hypot(closest[0] - probe[0], closest[1] - probe[1], closest[2] - probe[2]);
}

double closestPeer()
{
    const Scene& s = scene();
    Tree tree(s.triangles.begin(), s.triangles.end());
    // Prepares the search structure that gives closest_point a good first guess; its cost is part
    // of the timing too.
    tree.accelerate_distance_queries();
    // The root brings the squared distance to the same measure as closestTq.
    return std::sqrt(CGAL::to_double(CGAL::squared_distance(tree.closest_point(pointOf(probe)), pointOf(probe))));
}

double volumeTq()
{
    bool complete = false;
    return vngeom::RenderDrawGeom3DAlgo::getMeasure(*scene().carrier, 3, {0}, complete);
}

// The volume is signed by the direction of the faces: were all triangles reversed, it would turn
// negative.
double volumePeer() { return CGAL::Polygon_mesh_processing::volume(scene().mesh); }

double insideTq() { return vngeom::RenderDrawGeom3DAlgo::pointInSolid(*scene().carrier, insidePoint, 0); }

// The answer becomes 1 or 0 as a double. A point on the surface itself counts as not inside, since
// only the bounded side gives 1.
double insidePeer()
{
    const CGAL::Side_of_triangle_mesh<Mesh, Kernel> side(scene().mesh);
    return side(pointOf(insidePoint)) == CGAL::ON_BOUNDED_SIDE;
}

double boxTq()
{
    std::vector<int> found;
    vngeom::RenderDrawGeom3DAlgo::findEntitiesInBox(*scene().carrier, pickBox, 2, false, {0}, found);
    return static_cast<double>(found.size());
}

double boxPeer()
{
    // Bbox_3 takes the three minima first and then the three maxima, hence the reordering of the
    // indices.
    const CGAL::Bbox_3 box(pickBox[0], pickBox[2], pickBox[4], pickBox[1], pickBox[3], pickBox[5]);
    std::size_t touching = 0;
    for (const Kernel::Triangle_3& t : scene().triangles) touching += CGAL::do_intersect(t, box) ? 1 : 0;
    // The other side lists sheets, not triangles, and is asked about sheet 0 alone. However many
    // triangles touch, 50 say, the count to compare is 1; with none it is 0. The loop has no early
    // exit, so every triangle is tested.
    return static_cast<double>(std::min<std::size_t>(touching, 1));
}

double ballTq()
{
    std::vector<int> found;
    vngeom::RenderDrawGeom3DAlgo::findEntitiesInBall(*scene().carrier, ballCentre, ballRadius, 2, false, {0}, found);
    return static_cast<double>(found.size());
}

double ballPeer()
{
    const Kernel::Point_3 c = pointOf(ballCentre);
    std::size_t touching = 0;
    // The distance is to the nearest point of the triangle, so one that cuts the ball with all its
    // corners outside counts too. Squares are compared, 0.36 here, which saves a root per
    // triangle, and a triangle just touching the ball is included.
    for (const Kernel::Triangle_3& t : scene().triangles)
        touching += CGAL::squared_distance(c, t) <= ballRadius * ballRadius ? 1 : 0;
    return static_cast<double>(std::min<std::size_t>(touching, 1));
}

}  // namespace

BENCHMARK(agreeing<true, boxTq, boxPeer>)->Name("renderdraw/box3d/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, boxTq, boxPeer>)->Name("renderdraw/box3d/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<true, ballTq, ballPeer>)->Name("renderdraw/ball3d/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, ballTq, ballPeer>)->Name("renderdraw/ball3d/peer")->Unit(benchmark::kMillisecond);
// The line benchmarks are registered directly, without agreeing: each checks its own number of
// hits against two.
BENCHMARK(lineTq)->Name("renderdraw/line/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(linePeer)->Name("renderdraw/line/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<true, closestTq, closestPeer>)->Name("renderdraw/closest/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, closestTq, closestPeer>)->Name("renderdraw/closest/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<true, volumeTq, volumePeer>)->Name("renderdraw/volume/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, volumeTq, volumePeer>)->Name("renderdraw/volume/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<true, insideTq, insidePeer>)->Name("renderdraw/inside/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, insideTq, insidePeer>)->Name("renderdraw/inside/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
