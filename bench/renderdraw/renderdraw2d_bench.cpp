// The 2D render-draw algorithms on a carrier of 20 000 triangulated square faces against
// Boost.Geometry: the faces touching a box (each face as the polygon of its boundary, tested
// with intersects) and the area of all faces (boost::geometry::area of their triangles). Both
// sides give the same answers.
#include "agreeing.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqgeom/renderdrawgeom2dalgo.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false>;
using Box = bg::model::box<Point>;

// Face f has its lower left corner at (f % columns, f / columns), so face 201 sits at (1, 1).
constexpr int columns = 200;
constexpr int rows = 100;
constexpr int cells = 3;  // per face side, two triangles per cell
// Ordered xmin, xmax, ymin, ymax. The values lie off the whole numbers, so the box border cuts
// through faces and runs along no face side: columns 37 to 121 and rows 12 to 71 meet it, 85 * 60
// = 5100 faces.
const std::vector<double> queryBox{37.3, 121.6, 12.2, 71.9};

struct Scene {
    // Set before the constructor's body runs, which fills it at once.
    std::shared_ptr<vndatacarrier::RenderDraw2D> carrier = std::make_shared<vndatacarrier::RenderDraw2D>(7, 1);
    std::vector<int> faces;
    std::vector<Polygon> outlines;
    std::vector<Polygon> triangles;

    Scene()
    {
        carrier->allocate(columns * rows, 0, 0);
        carrier->setBoundingBox({0.0, double(columns), 0.0, double(rows)});
        constexpr int side = cells + 1;
        for (int f = 0; f < columns * rows; ++f) {
            // f / columns is an integer division, done before the cast, and gives the row.
            const float x0 = static_cast<float>(f % columns), y0 = static_cast<float>(f / columns);
            vndatacarrier::Face2D& face = carrier->face(f);
            face.allocate(side * side, 2 * cells * cells);
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) face.setVertex(j * side + i, x0 + float(i) / cells, y0 + float(j) / cells);
            int t = 0;
            for (int j = 0; j < cells; ++j)
                for (int i = 0; i < cells; ++i) {
                    // Vertices are numbered row by row, side = 4 to a row. Cell (1, 1) has a = 5
                    // and gives the triangles 5, 6, 10 and 5, 10, 9, both counter-clockwise.
                    const int a = j * side + i;
                    face.setTriangle(t++, a, a + 1, a + side + 1);
                    face.setTriangle(t++, a, a + side + 1, a + side);
                }
            face.setBoundingBox({x0, x0 + 1.f, y0, y0 + 1.f});
            face.setValid(true);
            faces.push_back(f);
            // Comes after the vertices and triangles are set, as it reads them back from the face;
            // the peer thus works on the same float coordinates. One outline is added per face, in
            // face order, so an outline's index is its face number.
            addPolygons(face);
        }
    }

    void addPolygons(const vndatacarrier::Face2D& face)
    {
        const auto& v = face.getVertexArray();
        constexpr int side = cells + 1;
        Polygon outline;
        const auto add = [&](int k) { bg::append(outline.outer(), Point(v[k].x, v[k].y)); };
        // The four loops walk the boundary counter-clockwise, each leaving its last corner to the
        // next: 0 1 2, 3 7 11, 15 14 13, 12 8 4. No vertex comes twice.
        for (int i = 0; i < cells; ++i) add(i);
        for (int j = 0; j < cells; ++j) add(j * side + cells);
        for (int i = cells; i > 0; --i) add(cells * side + i);
        for (int j = cells; j > 0; --j) add(j * side);
        // The polygon type is counter-clockwise and closed; this appends the first point again, 13
        // points in all.
        bg::correct(outline);
        outlines.push_back(outline);
        const auto& t = face.getTriangleArray();
        // The triangle array is flat, three vertex indices to a triangle.
        for (std::size_t k = 0; k < t.size(); k += 3) {
            Polygon triangle;
            for (int c : {0, 1, 2}) bg::append(triangle.outer(), Point(v[t[k + c]].x, v[t[k + c]].y));
            bg::correct(triangle);
            triangles.push_back(triangle);
        }
    }
};

// Made on the first call and then shared. The functions given to agreeing take no arguments, so
// they reach their data through here.
const Scene& scene()
{
    static const Scene s;
    return s;
}

double touchingTq()
{
    std::vector<int> found;
    vngeom::RenderDrawGeom2DAlgo::findEntitiesInBox(*scene().carrier, queryBox, 2, false, scene().faces, found);
    return static_cast<double>(found.size());
}

double touchingPeer()
{
    const Box box(Point(queryBox[0], queryBox[2]), Point(queryBox[1], queryBox[3]));
    std::vector<int> found;
    for (std::size_t f = 0; f < scene().outlines.size(); ++f)
        if (bg::intersects(box, scene().outlines[f])) found.push_back(static_cast<int>(f));
    return static_cast<double>(found.size());
}

// The faces are unit squares, so the sum is about 20 000, for which agreeing allows a difference
// of about 0.02.
double areaTq() { return vngeom::RenderDrawGeom2DAlgo::getMeasure(*scene().carrier, 2, scene().faces); }

double areaPeer()
{
    double sum = 0;
    for (const Polygon& t : scene().triangles) sum += bg::area(t);
    return sum;
}

}  // namespace

BENCHMARK(agreeing<true, touchingTq, touchingPeer>)->Name("renderdraw/box2d/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, touchingTq, touchingPeer>)->Name("renderdraw/box2d/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<true, areaTq, areaPeer>)->Name("renderdraw/area2d/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(agreeing<false, areaTq, areaPeer>)->Name("renderdraw/area2d/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
