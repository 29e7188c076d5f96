// The render-draw point location, cylinder picking and plane section at three sizes of a
// sphere sheet (about 10^4, 10^5 and 10^6 triangles). One point-in-solid test against one line
// scan over the same sheet counting the crossings of a ray; the picking of a cylinder sector
// clear of the sheet inside it against the picking of its box, so that both test every
// triangle; the section by a plane against CGAL's all_intersections on a tree built beforehand
// (the sheet's run bounds, which the section passes over, are made by the first call). Both
// sides give the same answers.
#include "spherecarrier.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Triangles = std::vector<Kernel::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

const std::vector<double> insidePoint{0.2, -0.3, 0.4};
const std::vector<double> rayThrough{0.5, -0.1, 1.4};
constexpr double sectionHeight = 0.1234;

// The sphere carrier of the bands and, for the peer, its triangles in a tree, made once per size.
struct Scene {
    std::shared_ptr<vndatacarrier::RenderDraw3D> carrier;
    Triangles triangles;
    std::unique_ptr<Tree> tree;

    explicit Scene(int bands) : carrier(sphereCarrier(bands, 1))
    {
        const vndatacarrier::Sheet3D& sheet = carrier->sheet(0);
        const auto& v = sheet.getVertexArray();
        const auto& t = sheet.getTriangleArray();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            const auto at = [&](int c) { return Kernel::Point_3(v[t[k + c]].x, v[t[k + c]].y, v[t[k + c]].z); };
            triangles.emplace_back(at(0), at(1), at(2));
        }
        tree = std::make_unique<Tree>(triangles.begin(), triangles.end());
        tree->build();
    }
};

const Scene& scene(int bands)
{
    static std::map<int, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& s = scenes[bands];
    if (!s) s = std::make_unique<Scene>(bands);
    return *s;
}

using Answer = double (*)(const Scene&);

// Times the own side (tq) or the peer on the scene of state.range(0) bands; both answers must agree.
template <bool own, Answer tq, Answer peer>
void agreeingAtSize(benchmark::State& state)
{
    const Scene& s = scene(static_cast<int>(state.range(0)));
    double value = 0;
    for (auto _ : state) {
        value = own ? tq(s) : peer(s);
        benchmark::DoNotOptimize(value);
    }
    state.counters["n"] = static_cast<double>(s.triangles.size());
    if (value != (own ? peer(s) : tq(s))) state.SkipWithError("the answers differ");
}

double insideTq(const Scene& s) { return vngeom::RenderDrawGeom3DAlgo::pointInSolid(*s.carrier, insidePoint, 0); }

// The parity of the crossings in front of the point along one ray.
double insidePeer(const Scene& s)
{
    std::vector<std::vector<double>> records;
    vngeom::RenderDrawGeom3DAlgo::findLineIntersections(*s.carrier, insidePoint, rayThrough, records);
    const auto ahead = std::count_if(records.begin(), records.end(), [](const auto& r) { return r[0] > 0; });
    return static_cast<double>(ahead % 2);
}

double cylinderTq(const Scene& s)
{
    std::vector<int> found;
    vngeom::RenderDrawGeom3DAlgo::findEntitiesInCylinder(*s.carrier, {0, 0, -0.1}, {0, 0, 1}, {1, 0, 0}, 0.2, 0, 0.2,
                                                         0, 0, 3, 2, false, {0}, found);
    return static_cast<double>(found.size());
}

double cylinderPeer(const Scene& s)
{
    std::vector<int> found;
    vngeom::RenderDrawGeom3DAlgo::findEntitiesInBox(*s.carrier, {-0.2, 0.2, -0.2, 0.2, -0.1, 0.1}, 2, false, {0},
                                                    found);
    return static_cast<double>(found.size());
}

double sectionTq(const Scene& s)
{
    Array<double, 1> point(3), normal(3);
    point.data()[0] = 0;
    point.data()[1] = 0;
    point.data()[2] = sectionHeight;
    normal.data()[0] = 0;
    normal.data()[1] = 0;
    normal.data()[2] = 1;
    vndatacarrier::PostDataObject out;
    vngeom::RenderDrawGeom3DAlgo::findPlaneIntersections(*s.carrier, point, normal, out);
    return static_cast<double>(out.getElementIndices(0)[0].size());
}

double sectionPeer(const Scene& s)
{
    const Kernel::Plane_3 plane(Kernel::Point_3(0, 0, sectionHeight), Kernel::Vector_3(0, 0, 1));
    std::vector<Tree::Intersection_and_primitive_id<Kernel::Plane_3>::Type> found;
    s.tree->all_intersections(plane, std::back_inserter(found));
    return static_cast<double>(found.size());
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(50)->Arg(158)->Arg(500)->Unit(benchmark::kMicrosecond); }

}  // namespace

BENCHMARK(agreeingAtSize<true, insideTq, insidePeer>)->Name("renderdraw/inside/tq")->Apply(sizes);
BENCHMARK(agreeingAtSize<false, insideTq, insidePeer>)->Name("renderdraw/inside/peer")->Apply(sizes);
BENCHMARK(agreeingAtSize<true, cylinderTq, cylinderPeer>)->Name("renderdraw/cylinder/tq")->Apply(sizes);
BENCHMARK(agreeingAtSize<false, cylinderTq, cylinderPeer>)->Name("renderdraw/cylinder/peer")->Apply(sizes);
BENCHMARK(agreeingAtSize<true, sectionTq, sectionPeer>)->Name("renderdraw/section/tq")->Apply(sizes);
BENCHMARK(agreeingAtSize<false, sectionTq, sectionPeer>)->Name("renderdraw/section/peer")->Apply(sizes);

BENCHMARK_MAIN();
