// The render-draw queries that pass over a sheet's runs of triangles, 64 at a time on a sphere
// sheet of about 10^5 and 10^6 triangles, as made in bands and shuffled, against CGAL's AABB
// tree over the same triangles: plane sections, box, ball and cylinder picks, line hits,
// closest points and point in solid. Warm: the sheet's run bounds made by a call before the
// timing, the tree built before it. Cold: each round changes the sheet first, so that the
// first query makes the bounds again, and the peer builds its tree in the round. Both sides
// give the same answers (counts, or closest distances to 1e-6; the sections' counts to 1e-3). Each row reports the median of
// five rounds; the own rows also report the bytes of the run bounds per triangle.
#include "spherecarrier.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Triangles = std::vector<Kernel::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

constexpr int queries = 64;

// A query's place and unit direction; reach is the size of a pick region. Clear is the place,
// moved in to 0.95 of the radius when it lies on the sphere.
struct Query {
    std::array<double, 3> p;
    std::array<double, 3> u;
    std::array<double, 3> clear;
};

constexpr double reach = 0.05;

// Places at 0.7, 1 or 1.3 of the radius, so that a pick region lies clear inside, across the
// surface or clear outside and both sides agree whatever their rounding; directions tilted
// up to 60 degrees from z.
std::vector<Query> makeQueries()
{
    std::mt19937 rng(20231);
    std::uniform_real_distribution<double> unit(0, 1);
    const double pi = std::acos(-1.0);
    std::vector<Query> out;
    for (int q = 0; q < queries; ++q) {
        const double z = 2 * unit(rng) - 1, phi = 2 * pi * unit(rng);
        const double level = std::array<double, 3>{0.7, 1.0, 1.3}[q % 3];
        const double s = std::sqrt(1 - z * z);
        const double tilt = pi / 3 * unit(rng), turn = 2 * pi * unit(rng);
        const double in = level == 1 ? 0.95 : level;
        out.push_back({{level * s * std::cos(phi), level * s * std::sin(phi), level * z},
                       {std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)},
                       {in * s * std::cos(phi), in * s * std::sin(phi), in * z}});
    }
    return out;
}

struct Scene {
    std::shared_ptr<vndatacarrier::RenderDraw3D> carrier;
    Triangles triangles;
    std::vector<Query> queries = makeQueries();

    Scene(int bands, bool shuffled) : carrier(sphereCarrier(bands, 1))
    {
        vndatacarrier::Sheet3D& sheet = carrier->sheet(0);
        if (shuffled) shuffleSheet(sheet, 5);
        const auto& v = sheet.getVertexArray();
        const auto& t = sheet.getTriangleArray();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            const auto at = [&](int c) { return Kernel::Point_3(v[t[k + c]].x, v[t[k + c]].y, v[t[k + c]].z); };
            triangles.emplace_back(at(0), at(1), at(2));
        }
    }

    // A change that leaves the sheet as it was: its bounds are made again on the next request.
    void touch()
    {
        vndatacarrier::Sheet3D& sheet = carrier->sheet(0);
        const vndatacarrier::VertexN3D v = sheet.getVertexArray()[0];
        sheet.setVertex(0, v.x, v.y, v.z, v.nx, v.ny, v.nz);
    }
};

// The scene of the process: every benchmark runs in a process of its own.
Scene& scene(int bands, bool shuffled)
{
    static std::unique_ptr<Scene> s;
    static std::array<int, 2> made{};
    if (!s || made != std::array<int, 2>{bands, shuffled}) {
        s.reset();
        s = std::make_unique<Scene>(bands, shuffled);
        made = {bands, shuffled};
    }
    return *s;
}

std::vector<double> vec3(const std::array<double, 3>& a) { return {a[0], a[1], a[2]}; }
Kernel::Point_3 point3(const std::array<double, 3>& a) { return {a[0], a[1], a[2]}; }
Kernel::Vector_3 vector3(const std::array<double, 3>& a) { return {a[0], a[1], a[2]}; }

Array<double, 1> array3(const std::array<double, 3>& a)
{
    Array<double, 1> out(3);
    for (int k = 0; k < 3; ++k) out.data()[k] = a[k];
    return out;
}

std::array<double, 3> along(const Query& q, double t)
{
    return {q.p[0] + t * q.u[0], q.p[1] + t * q.u[1], q.p[2] + t * q.u[2]};
}

std::vector<double> pickBox(const Query& q)
{
    return {q.p[0] - reach, q.p[0] + reach, q.p[1] - reach, q.p[1] + reach, q.p[2] - reach, q.p[2] + reach};
}

Kernel::Iso_cuboid_3 peerBox(const Query& q)
{
    return {q.p[0] - reach, q.p[1] - reach, q.p[2] - reach, q.p[0] + reach, q.p[1] + reach, q.p[2] + reach};
}

// The sections through the queries' places across their directions; the count of segments. The
// section takes corners within its tolerance as on the plane and an edge in the plane once, so
// that the counts agree to a thousandth.
struct Section {
    static constexpr double agreement = 1e-3;
    static double tq(Scene& s, const Query& q)
    {
        vndatacarrier::PostDataObject out;
        vngeom::RenderDrawGeom3DAlgo::findPlaneIntersections(*s.carrier, array3(q.p), array3(q.u), out);
        return static_cast<double>(out.getElementIndices(0)[0].size());
    }
    static double peer(const Scene&, const Tree& tree, const Query& q)
    {
        std::vector<Tree::Intersection_and_primitive_id<Kernel::Plane_3>::Type> found;
        tree.all_intersections(Kernel::Plane_3(point3(q.p), vector3(q.u)), std::back_inserter(found));
        return static_cast<double>(found.size());
    }
};

// Whether the sheet touches the box of half side reach around the place.
struct Box {
    static constexpr double agreement = 1e-6;
    static double tq(Scene& s, const Query& q)
    {
        std::vector<int> found;
        vngeom::RenderDrawGeom3DAlgo::findEntitiesInBox(*s.carrier, pickBox(q), 2, false, {0}, found);
        return static_cast<double>(found.size());
    }
    static double peer(const Scene&, const Tree& tree, const Query& q) { return tree.do_intersect(peerBox(q)) ? 1 : 0; }
};

// Whether the sheet touches the ball of radius reach around the place.
struct Ball {
    static constexpr double agreement = 1e-6;
    static double tq(Scene& s, const Query& q)
    {
        std::vector<int> found;
        vngeom::RenderDrawGeom3DAlgo::findEntitiesInBall(*s.carrier, vec3(q.p), reach, 2, false, {0}, found);
        return static_cast<double>(found.size());
    }
    static double peer(const Scene&, const Tree& tree, const Query& q)
    {
        return tree.squared_distance(point3(q.p)) <= reach * reach ? 1 : 0;
    }
};

// Whether the sheet touches the solid cylinder of radius reach along the direction, reach either
// side of the place. The peer walks the tree's nodes whose box meets the cylinder's box and
// tests their triangles as the own side does, up to the first that touches the cylinder.
struct Cylinder {
    static constexpr double agreement = 1e-6;
    static std::vector<double> across(const Query& q)
    {
        return std::abs(q.u[0]) < 0.9 ? std::vector<double>{1, 0, 0} : std::vector<double>{0, 1, 0};
    }
    static double tq(Scene& s, const Query& q)
    {
        std::vector<int> found;
        vngeom::RenderDrawGeom3DAlgo::findEntitiesInCylinder(*s.carrier, vec3(q.p), vec3(q.u), across(q), reach, 0,
                                                             reach, -reach, 0, 7, 2, false, {0}, found);
        return static_cast<double>(found.size());
    }

    class Traversal {
    public:
        Traversal(const Scene& s, const vngeom::CylinderSector3D& region) : scene_(s), region_(region) {}
        bool go_further() const { return !found_; }
        template <typename Node>
        bool do_intersect(const CGAL::Bbox_3& box, const Node& node) const
        {
            return CGAL::do_overlap(box, node.bbox());
        }
        void intersection(const CGAL::Bbox_3&, const Primitive& primitive)
        {
            const std::size_t k = static_cast<std::size_t>(primitive.id() - scene_.triangles.begin());
            const vndatacarrier::Sheet3D& sheet = scene_.carrier->sheet(0);
            const auto& v = sheet.getVertexArray();
            const auto& t = sheet.getTriangleArray();
            const float* p0 = &v[t[3 * k]].x;
            const float* p1 = &v[t[3 * k + 1]].x;
            const float* p2 = &v[t[3 * k + 2]].x;
            found_ = region_.nearTriangle(p0, p1, p2) && region_.nearFrameTriangle(p0, p1, p2) &&
                     region_.intersectsTriangle(p0, p1, p2);
        }
        bool found() const { return found_; }

    private:
        const Scene& scene_;
        const vngeom::CylinderSector3D& region_;
        bool found_ = false;
    };

    static double peer(const Scene& s, const Tree& tree, const Query& q)
    {
        const std::vector<double> a = across(q);
        const vngeom::CylinderSector3D region({q.p[0], q.p[1], q.p[2]}, {q.u[0], q.u[1], q.u[2]}, {a[0], a[1], a[2]},
                                              reach, 0, reach, -reach, 0, 7);
        const vndatacarrier::BoundingBox3D& b = region.getBoundingBox();
        const CGAL::Bbox_3 box(b.getMinX(), b.getMinY(), b.getMinZ(), b.getMaxX(), b.getMaxY(), b.getMaxZ());
        Traversal traversal(s, region);
        tree.traversal(box, traversal);
        return traversal.found() ? 1 : 0;
    }
};

// The count of hits of the line through the place along the direction.
struct Line {
    static constexpr double agreement = 1e-6;
    static double tq(Scene& s, const Query& q)
    {
        std::vector<std::vector<double>> records;
        vngeom::RenderDrawGeom3DAlgo::findLineIntersections(*s.carrier, vec3(q.p), vec3(along(q, 1)), records);
        return static_cast<double>(records.size());
    }
    static double peer(const Scene&, const Tree& tree, const Query& q)
    {
        return static_cast<double>(
            tree.number_of_intersected_primitives(Kernel::Line_3(point3(q.p), vector3(q.u))));
    }
};

// The distance from the place to the closest point of the sheet.
struct Closest {
    static constexpr double agreement = 1e-6;
    static double tq(Scene& s, const Query& q)
    {
        std::vector<double> closest;
        vngeom::RenderDrawGeom3DAlgo::findClosestPoint(*s.carrier, vec3(q.p), {0}, closest);
        const double dx = closest[0] - q.p[0], dy = closest[1] - q.p[1], dz = closest[2] - q.p[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static double peer(const Scene&, const Tree& tree, const Query& q)
    {
        return std::sqrt(tree.squared_distance(point3(q.p)));
    }
};

// Whether the place lies in the sphere's solid; the peer counts the crossings of a ray from it.
struct Inside {
    static constexpr double agreement = 1e-6;
    static double tq(Scene& s, const Query& q)
    {
        return vngeom::RenderDrawGeom3DAlgo::pointInSolid(*s.carrier, vec3(q.clear), 0) ? 1 : 0;
    }
    static double peer(const Scene&, const Tree& tree, const Query& q)
    {
        return static_cast<double>(
            tree.number_of_intersected_primitives(Kernel::Ray_3(point3(q.clear), vector3(q.u))) % 2);
    }
};

template <typename Kind>
double tqRound(Scene& s)
{
    double sum = 0;
    for (const Query& q : s.queries) sum += Kind::tq(s, q);
    return sum;
}

template <typename Kind>
double peerRound(const Scene& s, const Tree& tree)
{
    double sum = 0;
    for (const Query& q : s.queries) sum += Kind::peer(s, tree, q);
    return sum;
}

void buildTree(Tree& tree, const Scene& s)
{
    tree.insert(s.triangles.begin(), s.triangles.end());
    tree.build();
    tree.accelerate_distance_queries();
}

// state.range(0) bands.
template <typename Kind, bool own>
void indexRound(benchmark::State& state, bool shuffled, bool cold)
{
    Scene& s = scene(static_cast<int>(state.range(0)), shuffled);
    Tree prebuilt;
    buildTree(prebuilt, s);
    double value = tqRound<Kind>(s);
    const double other = peerRound<Kind>(s, prebuilt);
    for (auto _ : state) {
        if (own) {
            if (cold) s.touch();
            value = tqRound<Kind>(s);
        } else if (cold) {
            Tree tree;
            buildTree(tree, s);
            value = peerRound<Kind>(s, tree);
        } else {
            value = peerRound<Kind>(s, prebuilt);
        }
        benchmark::DoNotOptimize(value);
    }
    state.counters["n"] = static_cast<double>(s.triangles.size());
    if (own)
        state.counters["index bytes/triangle"] =
            static_cast<double>(s.carrier->sheet(0).getTriangleRunBounds()->heapBytes()) / s.triangles.size();
    if (std::abs(value - other) > Kind::agreement * std::max(1.0, std::abs(other)))
        state.SkipWithError("the answers differ");
}

template <typename Kind, bool own>
void registerKind(const char* kind)
{
    for (const bool shuffled : {false, true})
        for (const bool cold : {false, true}) {
            const std::string name = std::string("renderdraw/index/") + kind + (shuffled ? "/shuffled" : "/stored") +
                                     (cold ? "/cold/" : "/warm/") + (own ? "tq" : "peer");
            benchmark::RegisterBenchmark(name.c_str(), indexRound<Kind, own>, shuffled, cold)
                ->Arg(158)
                ->Arg(500)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
}

template <typename Kind>
void registerBoth(const char* kind)
{
    registerKind<Kind, true>(kind);
    registerKind<Kind, false>(kind);
}

}  // namespace

int main(int argc, char** argv)
{
    registerBoth<Section>("section");
    registerBoth<Box>("box");
    registerBoth<Ball>("ball");
    registerBoth<Cylinder>("cylinder");
    registerBoth<Line>("line");
    registerBoth<Closest>("closest");
    registerBoth<Inside>("inside");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
