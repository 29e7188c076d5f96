// The flat render arrays of a 2D render carrier: one shared coordinate table with the point,
// segment and triangle tables, and the per-entity entries.
#include "renderdraw2dsupport.h"
#include "renderdrawlists.h"
#include "tqdatacarrier/renderdrawgeom2d.h"
#include "tqgeom/renderdrawgeom2dalgo.h"
#include "tqutil/coordhashmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

using renderdraw2d::fail2D;

// The shared coordinates being appended to, two float arrays.
class Coordinates2D {
public:
    // Binds to the two inner arrays themselves, so the outer vector must already have its two
    // entries and must not be resized while this object is in use.
    explicit Coordinates2D(std::vector<std::vector<float>>& arrays) : x_(arrays[0]), y_(arrays[1]) {}

    int append(float x, float y)
    {
        x_.push_back(x);
        y_.push_back(y);
        // Both arrays grow together, so the index of the new x is also that of the new y.
        return static_cast<int>(x_.size()) - 1;
    }
    vnvec::DVec2 at(int i) const { return {x_[i], y_[i]}; }

private:
    std::vector<float>& x_;
    std::vector<float>& y_;
};

// Counts 0 for a curve that is not drawn. The table size and the filling loop both rely on this
// function, which keeps the rows written in step with the rows allocated.
int curveSegments(const vndatacarrier::Curve2D& curve)
{
    return curve.isValid() && curve.getNumVertices() >= 2 ? curve.getNumVertices() - 1 : 0;
}

// The segments of the valid curves; the coordinate indices of each curve's interior vertices.
std::vector<std::vector<int>> appendCurves(const vndatacarrier::RenderDrawGeom2D& carrier, Coordinates2D& coordinates,
                                           std::vector<std::vector<int>>& indices)
{
    // Has an entry for each curve, left empty for skipped ones, so that faces can look it up by
    // curve number.
    std::vector<std::vector<int>> interior(static_cast<std::size_t>(carrier.getNumCurves()));
    std::size_t next = 0;
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const vndatacarrier::Curve2D& curve = carrier.curve(c);
        if (curveSegments(curve) == 0) continue;
        std::pair<int, int> ends;
        if (!renderdraw::curveEnds(carrier.getCurveToPointAdjacent(), c, ends))
            fail2D(__LINE__, "TOLVEX_assertion_failure");
        const std::vector<vndatacarrier::Vertex2D>& v = curve.getVertexArray();
        renderdraw::polylineSegments(
            v.size(), ends.first, ends.second,
            [&](std::size_t k) {
                // The index is kept as well as returned, since the faces along this curve reuse
                // the coordinate instead of adding their own.
                interior[c].push_back(coordinates.append(v[k].x, v[k].y));
                return interior[c].back();
            },
            [&](int first, int second) {
                indices[2][next] = first;
                indices[3][next] = second;
                // Curve numbers in this table count from 1, while the coordinate indices beside
                // them count from 0.
                indices[4][next] = c + 1;
                ++next;
            });
    }
    return interior;
}

// The coordinate index of each vertex of face f: a boundary coordinate it coincides with, or
// a new coordinate.
std::vector<int> faceVertexCoordinates(const vndatacarrier::RenderDrawGeom2D& carrier, int f,
                                       const std::vector<std::vector<int>>& interior, Coordinates2D& coordinates)
{
    const std::vector<vndatacarrier::Vertex2D>& v = carrier.face(f).getVertexArray();
    // The largest absolute coordinate of the face, which gives the hash map the magnitude of the
    // values it has to compare.
    double scale = 0;
    for (const auto& p : v) scale = std::max({scale, std::abs(static_cast<double>(p.x)), std::abs(static_cast<double>(p.y))});
    const vndatacarrier::Adjacent& facePoints = carrier.getFaceToPointAdjacent();
    const vndatacarrier::Adjacent& faceCurves = carrier.getFaceToCurveAdjacent();
    const int* points = facePoints.getAdjacents(f);
    const int* curves = faceCurves.getAdjacents(f);
    // Point numbers serve directly as coordinate indices here, because getMLRenderData appends the
    // points before anything else. Interior curve vertices join them below by the indices that
    // appendCurves recorded.
    std::vector<int> boundary(points, points + facePoints.getNumberOfAdjacents(f));
    // Checked before use, because Coordinates2D::at reads its arrays without a range check.
    for (int p : boundary)
        if (p < 0 || p >= carrier.getNumPoints()) fail2D(__LINE__, "TOLVEX_assertion_failure");
    for (int k = 0; k < faceCurves.getNumberOfAdjacents(f); ++k) {
        if (curves[k] < 0 || curves[k] >= carrier.getNumCurves()) fail2D(__LINE__, "TOLVEX_assertion_failure");
        const std::vector<int>& inner = interior[static_cast<std::size_t>(curves[k])];
        boundary.insert(boundary.end(), inner.begin(), inner.end());
    }
    CoordHashMap known(2, scale, static_cast<unsigned>(boundary.size()), false, 1e-9, 0.001);
    for (int i : boundary) {
        const vnvec::DVec2 p = coordinates.at(i);
        const double xy[2] = {p.x(), p.y()};
        // The boundary coordinates of a face must be distinct: one that coincides with an earlier
        // entry could not be mapped to a single index, and fails.
        if (!known.insert(xy, i, true).second) fail2D(__LINE__, "TOLVEX_assertion_failure");
    }
    std::vector<int> mapped(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        const double xy[2] = {v[k].x, v[k].y};
        const auto [found, absent] = known.insert(xy, 0, false);
        // A vertex on the boundary takes the index already used by the point or curve there, so
        // face and curve share that coordinate; another vertex is appended. The index of an
        // appended coordinate is not entered in the map, which is filled from the boundary.
        mapped[k] = found && !absent ? *found : coordinates.append(v[k].x, v[k].y);
    }
    return mapped;
}

void appendFaces(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<std::vector<int>>& interior,
                 Coordinates2D& coordinates, std::vector<std::vector<int>>& indices)
{
    // Counts triangles across all faces, so it is advanced in the inner loop but never reset.
    std::size_t next = 0;
    for (int f = 0; f < carrier.getNumFaces(); ++f) {
        const vndatacarrier::Face2D& face = carrier.face(f);
        if (face.getNumVertices() == 0) continue;
        const std::vector<int> mapped = faceVertexCoordinates(carrier, f, interior, coordinates);
        const std::vector<int>& t = face.getTriangleArray();
        for (std::size_t k = 0; k + 2 < t.size(); k += 3, ++next) {
            // Triangle corners number the face's own vertices, and mapped turns them into shared
            // coordinates. With mapped {7, 4, 9}, the corners 0, 2, 1 become 7, 9, 4.
            for (int c = 0; c < 3; ++c) indices[5 + c][next] = mapped[t[k + c]];
            indices[8][next] = f + 1;
        }
    }
}

// The returned function refers to the carrier, which must outlive it. The spelled-out return type
// matters: without it the lambda would return each curve by value, as a copy.
auto curve2DOf(const vndatacarrier::RenderDrawGeom2D& carrier)
{
    return [&carrier](int c) -> const vndatacarrier::Curve2D& { return carrier.curve(c); };
}

auto face2DOf(const vndatacarrier::RenderDrawGeom2D& carrier)
{
    return [&carrier](int f) -> const vndatacarrier::Face2D& { return carrier.face(f); };
}

// Writes the vertices interleaved, replacing what entry held: (1,2), (3,4) become 1, 2, 3, 4.
void copyXY(const std::vector<vndatacarrier::Vertex2D>& v, std::vector<float>& entry)
{
    entry.resize(2 * v.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        entry[2 * k] = v[k].x;
        entry[2 * k + 1] = v[k].y;
    }
}

}  // namespace

int RenderDrawGeom2DAlgo::getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom2D& carrier)
{
    return carrier.getNumPoints();
}

int RenderDrawGeom2DAlgo::getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom2D& carrier)
{
    int size = 0;
    for (int c = 0; c < carrier.getNumCurves(); ++c) size += curveSegments(carrier.curve(c));
    return size;
}

int RenderDrawGeom2DAlgo::getMLRenderTriSize(const vndatacarrier::RenderDrawGeom2D& carrier)
{
    int size = 0;
    for (int f = 0; f < carrier.getNumFaces(); ++f) size += carrier.face(f).getNumTriangles();
    return size;
}

// Fills one x and one y array and nine index tables: 0 and 1 for points, 2 to 4 for segments, 5 to
// 8 for triangles. In each group the last table holds the entity number counted from 1 and the
// others hold coordinate indices counted from 0. The order points, curves, faces is required, as
// each stage refers to coordinates appended by the ones before.
void RenderDrawGeom2DAlgo::getMLRenderData(const vndatacarrier::RenderDrawGeom2D& carrier,
                                           std::vector<std::vector<float>>& coordinates,
                                           std::vector<std::vector<int>>& indices)
{
    const auto points = static_cast<std::size_t>(carrier.getNumPoints());
    coordinates.assign(2, {});
    indices.assign(9, {});
    // Constructed after the assign above, which creates the two arrays it refers to.
    Coordinates2D shared(coordinates);
    indices[0].resize(points);
    indices[1].resize(points);
    for (int i = 0; i < carrier.getNumPoints(); ++i) {
        shared.append(carrier.point(i).x, carrier.point(i).y);
        indices[0][i] = i;
        indices[1][i] = i + 1;
    }
    const auto segments = static_cast<std::size_t>(getMLRenderEdgSize(carrier));
    // appendCurves writes rows by index rather than appending, so the tables need their full
    // length beforehand.
    for (int a = 2; a <= 4; ++a) indices[a].resize(segments);
    const std::vector<std::vector<int>> interior = appendCurves(carrier, shared, indices);
    const auto triangles = static_cast<std::size_t>(getMLRenderTriSize(carrier));
    // Without triangles, tables 5 to 8 stay empty and no face vertices are added to the
    // coordinates.
    if (triangles == 0) return;
    for (int a = 5; a <= 8; ++a) indices[a].resize(triangles);
    appendFaces(carrier, interior, shared, indices);
}

void RenderDrawGeom2DAlgo::getRenderVertices(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<float>>& out)
{
    switch (dim) {
    case 0:
        renderdraw::sizeListed(entities, carrier.getNumPoints(), out, renderdraw2d::source);
        for (std::size_t i = 0; i < entities.size(); ++i)
            out[i] = {carrier.point(entities[i]).x, carrier.point(entities[i]).y};
        return;
    case 1:
        renderdraw::writeValidEntries(entities, carrier.getNumCurves(), out, renderdraw2d::source, curve2DOf(carrier),
                                      [](const vndatacarrier::Curve2D& curve, std::vector<float>& entry) {
                                          copyXY(curve.getVertexArray(), entry);
                                      });
        return;
    case 2:
        renderdraw::writeValidEntries(entities, carrier.getNumFaces(), out, renderdraw2d::source, face2DOf(carrier),
                                      [](const vndatacarrier::Face2D& face, std::vector<float>& entry) {
                                          copyXY(face.getVertexArray(), entry);
                                      });
        return;
    default:
        // Sized even though the call then fails, so out has one entry for each listed entity when
        // the exception leaves.
        out.resize(entities.size());
        fail2D(__LINE__, "Unsupported_dimension");
    }
}

// Passes on the counts and accessors of both curves and faces, leaving the choice by dim to the
// shared writer.
void RenderDrawGeom2DAlgo::getRenderElements(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<int>>& out)
{
    renderdraw::writeRenderElements(dim, entities, out, renderdraw2d::source, carrier.getNumCurves(),
                                    curve2DOf(carrier), carrier.getNumFaces(), face2DOf(carrier));
}

}  // namespace vngeom
