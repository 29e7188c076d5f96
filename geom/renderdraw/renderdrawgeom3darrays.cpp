// The flat render arrays of a 3D render carrier: the whole-carrier tables and the per-entity
// entries.
#include "renderdraw3dsupport.h"
#include "renderdrawgeom3dalgo.h"
#include "renderdrawlists.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

using renderdraw3d::fail;

// The index arrays of getMLRenderData, by role.
enum MLIndexArray {
    PointVertex = 0,
    PointNumber,
    SegmentFirst,
    SegmentSecond,
    SegmentCurve,
    TriangleFirst,
    TriangleSecond,
    TriangleThird,
    TriangleSheet,
    MLIndexArrays
};
constexpr int vertexIndexArrays[] = {PointVertex, SegmentFirst, SegmentSecond, TriangleFirst, TriangleSecond,
                                     TriangleThird};

void appendPoints(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<std::vector<int>>& indices)
{
    const int n = carrier.getNumPoints();
    if (n == 0) return;
    const std::vector<int>& ids = carrier.pointVertexIds();
    if (ids.size() != static_cast<std::size_t>(n)) fail(__LINE__, "TOLVEX_assertion_failure");
    indices[PointVertex] = ids;
    indices[PointNumber].resize(ids.size());
    for (int i = 0; i < n; ++i) indices[PointNumber][i] = i + 1;
}

void appendCurveSegment(std::vector<std::vector<int>>& indices, int first, int second, int curveNumber)
{
    indices[SegmentFirst].push_back(first);
    indices[SegmentSecond].push_back(second);
    indices[SegmentCurve].push_back(curveNumber);
}

void appendSegments(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<std::vector<int>>& indices)
{
    const int n = carrier.getNumCurves();
    if (n == 0) return;
    const std::vector<std::vector<int>>& ids = carrier.curveVertexIds();
    if (ids.size() != static_cast<std::size_t>(n)) fail(__LINE__, "TOLVEX_assertion_failure");
    const auto size = static_cast<std::size_t>(RenderDrawGeom3DAlgo::getMLRenderEdgSize(carrier));
    for (int a : {SegmentFirst, SegmentSecond, SegmentCurve}) indices[a].reserve(size);
    for (int c = 0; c < n; ++c) {
        const vndatacarrier::Curve3D& curve = carrier.curve(c);
        if (!curve.isValid()) continue;
        const std::vector<int>& g = ids[c];
        if (g.size() != curve.getVertexArray().size()) fail(__LINE__, "TOLVEX_assertion_failure");
        // A single vertex makes one segment from it to itself.
        if (g.size() == 1) appendCurveSegment(indices, g[0], g[0], c + 1);
        for (std::size_t k = 1; k < g.size(); ++k) appendCurveSegment(indices, g[k - 1], g[k], c + 1);
    }
}

void appendTriangles(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<std::vector<int>>& indices)
{
    const int n = carrier.getNumSheets();
    if (n == 0) return;
    const std::vector<std::vector<int>>& ids = carrier.sheetVertexIds();
    if (ids.size() != static_cast<std::size_t>(n)) fail(__LINE__, "TOLVEX_assertion_failure");
    const auto size = static_cast<std::size_t>(RenderDrawGeom3DAlgo::getMLRenderTriSize(carrier));
    for (int a = TriangleFirst; a <= TriangleSheet; ++a) indices[a].reserve(size);
    for (int s = 0; s < n; ++s) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (!sheet.isValid()) continue;
        const std::vector<int>& g = ids[s];
        if (g.size() != sheet.getVertexArray().size()) fail(__LINE__, "TOLVEX_assertion_failure");
        const std::vector<int>& corners = sheet.getTriangleArray();
        for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
            for (int c = 0; c < 3; ++c) indices[TriangleFirst + c].push_back(g[corners[k + c]]);
            indices[TriangleSheet].push_back(s + 1);
        }
    }
}

// Keeps the coordinates of the global vertices that the index arrays name, in global order,
// and turns the indices into compact ones.
void compactVertices(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<std::vector<float>>& coordinates,
                     std::vector<std::vector<int>>& indices)
{
    const std::vector<vnvec::DVec3> all = carrier.getAllVertices();
    std::vector<int> compact(all.size(), -1);
    for (int a : vertexIndexArrays)
        for (int g : indices[a]) {
            if (g < 0 || static_cast<std::size_t>(g) >= all.size()) fail(__LINE__, "TOLVEX_assertion_failure");
            compact[g] = 0;
        }
    const auto used = static_cast<std::size_t>(std::count(compact.begin(), compact.end(), 0));
    coordinates.assign(3, {});
    for (auto& axis : coordinates) axis.reserve(used);
    int next = 0;
    for (std::size_t g = 0; g < all.size(); ++g) {
        if (compact[g] < 0) continue;
        compact[g] = next++;
        for (int k = 0; k < 3; ++k) coordinates[k].push_back(static_cast<float>(all[g][k]));
    }
    if (used == all.size()) return;
    for (int a : vertexIndexArrays)
        for (int& g : indices[a]) g = compact[g];
}

auto curveOf(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    return [&carrier](int c) -> const vndatacarrier::Curve3D& { return carrier.curve(c); };
}

auto sheetOf(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    return [&carrier](int s) -> const vndatacarrier::Sheet3D& { return carrier.sheet(s); };
}

template <typename V>
void copyPositions(const std::vector<V>& vertices, std::vector<float>& entry)
{
    entry.resize(3 * vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        entry[3 * i] = vertices[i].x;
        entry[3 * i + 1] = vertices[i].y;
        entry[3 * i + 2] = vertices[i].z;
    }
}

}  // namespace

int RenderDrawGeom3DAlgo::getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    return carrier.getNumPoints();
}

int RenderDrawGeom3DAlgo::getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    int size = 0;
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const vndatacarrier::Curve3D& curve = carrier.curve(c);
        if (curve.isValid()) size += std::max(static_cast<int>(curve.getVertexArray().size()) - 1, 0);
    }
    return size;
}

int RenderDrawGeom3DAlgo::getMLRenderTriSize(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    int size = 0;
    for (int s = 0; s < carrier.getNumSheets(); ++s) size += carrier.sheet(s).getNumTriangles();
    return size;
}

void RenderDrawGeom3DAlgo::getMLRenderData(const vndatacarrier::RenderDrawGeom3D& carrier,
                                           std::vector<std::vector<float>>& coordinates,
                                           std::vector<std::vector<int>>& indices)
{
    indices.assign(MLIndexArrays, {});
    appendPoints(carrier, indices);
    appendSegments(carrier, indices);
    appendTriangles(carrier, indices);
    compactVertices(carrier, coordinates, indices);
}

void RenderDrawGeom3DAlgo::getRenderVertices(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<float>>& out)
{
    switch (dim) {
    case 0:
        renderdraw::sizeListed(entities, carrier.getNumPoints(), out, renderdraw3d::source);
        for (std::size_t i = 0; i < entities.size(); ++i) {
            const vndatacarrier::Point3D& p = carrier.point(entities[i]);
            out[i] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
        }
        return;
    case 1:
        renderdraw::writeValidEntries(entities, carrier.getNumCurves(), out, renderdraw3d::source, curveOf(carrier),
                                      [](const vndatacarrier::Curve3D& curve, auto& entry) {
                                          copyPositions(curve.getVertexArray(), entry);
                                      });
        return;
    case 2:
        renderdraw::writeValidEntries(entities, carrier.getNumSheets(), out, renderdraw3d::source, sheetOf(carrier),
                                      [](const vndatacarrier::Sheet3D& sheet, auto& entry) {
                                          copyPositions(sheet.getVertexArray(), entry);
                                      });
        return;
    default:
        out.resize(entities.size());
        fail(__LINE__, "Unsupported_dimension");
    }
}

void RenderDrawGeom3DAlgo::getRenderElements(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<int>>& out)
{
    renderdraw::writeRenderElements(dim, entities, out, renderdraw3d::source, carrier.getNumCurves(), curveOf(carrier),
                                    carrier.getNumSheets(), sheetOf(carrier));
}

void RenderDrawGeom3DAlgo::getRenderNormals(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<int>& sheets,
                                            std::vector<std::vector<float>>& out)
{
    renderdraw::writeValidEntries(sheets, carrier.getNumSheets(), out, renderdraw3d::source, sheetOf(carrier),
                                  [](const vndatacarrier::Sheet3D& sheet, std::vector<float>& entry) {
                                      const std::vector<vndatacarrier::VertexN3D>& vertices = sheet.getVertexArray();
                                      entry.resize(3 * vertices.size());
                                      for (std::size_t k = 0; k < vertices.size(); ++k) {
                                          entry[3 * k] = vertices[k].nx;
                                          entry[3 * k + 1] = vertices[k].ny;
                                          entry[3 * k + 2] = vertices[k].nz;
                                      }
                                  });
}

}  // namespace vngeom
