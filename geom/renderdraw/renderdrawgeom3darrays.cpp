// The flat render arrays of a 3D render carrier: the whole-carrier tables and the per-entity
// entries.
#include "renderdraw3dsupport.h"
#include "renderdrawlists.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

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

// The exact length of each index array: the points, the segments of the valid curves (a
// single vertex makes one segment from it to itself) and the triangles of the valid sheets.
// The numberings are checked against their entities here, before anything is written.
struct MLSizes {
    std::size_t points = 0;
    std::size_t segments = 0;
    std::size_t triangles = 0;
};

MLSizes mlSizes(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    MLSizes sizes;
    sizes.points = static_cast<std::size_t>(carrier.getNumPoints());
    if (sizes.points > 0 && carrier.pointVertexIds().size() != sizes.points) fail(__LINE__, "TOLVEX_assertion_failure");
    const int nCurves = carrier.getNumCurves();
    if (nCurves > 0 && carrier.curveVertexIds().size() != static_cast<std::size_t>(nCurves))
        fail(__LINE__, "TOLVEX_assertion_failure");
    for (int c = 0; c < nCurves; ++c) {
        const vndatacarrier::Curve3D& curve = carrier.curve(c);
        if (!curve.isValid()) continue;
        const std::size_t n = carrier.curveVertexIds()[c].size();
        if (n != curve.getVertexArray().size()) fail(__LINE__, "TOLVEX_assertion_failure");
        sizes.segments += n <= 1 ? n : n - 1;
    }
    const int nSheets = carrier.getNumSheets();
    if (nSheets > 0 && carrier.sheetVertexIds().size() != static_cast<std::size_t>(nSheets))
        fail(__LINE__, "TOLVEX_assertion_failure");
    for (int s = 0; s < nSheets; ++s) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (!sheet.isValid()) continue;
        // Corners are checked against the vertices when set, but a sheet sized with
        // triangles and no vertices keeps corners 0 that name none.
        if (carrier.sheetVertexIds()[s].size() != sheet.getVertexArray().size() ||
            (sheet.getVertexArray().empty() && !sheet.getTriangleArray().empty()))
            fail(__LINE__, "TOLVEX_assertion_failure");
        sizes.triangles += sheet.getTriangleArray().size() / 3;
    }
    return sizes;
}

// How far the carrier's numbers reach: the largest and how many numbers its lists hold.
struct NumberReach {
    int largest = -1;
    std::size_t held = 0;

    // One flag per number is kept when the flags take no more room than the lists themselves;
    // a sparser numbering is compacted by sorting the numbers the arrays name.
    bool dense() const { return largest < 0 || static_cast<std::size_t>(largest) < 4 * held + 4096; }
};

NumberReach numberReach(const vndatacarrier::RenderDrawGeom3D& carrier)
{
    NumberReach reach;
    const auto take = [&reach](const std::vector<int>& numbers) {
        for (int number : numbers) reach.largest = std::max(reach.largest, number);
        reach.held += numbers.size();
    };
    take(carrier.pointVertexIds());
    for (const auto& numbers : carrier.curveVertexIds()) take(numbers);
    for (const auto& numbers : carrier.sheetVertexIds()) take(numbers);
    return reach;
}

// Marks a number in one flag per number, a number outside (negative ones among them) in the
// flag past the others. A value copy, so that the flags written cannot be taken to change where
// they go. Without flags every number goes to one scratch flag.
struct Marker {
    unsigned char* used;
    unsigned outside;

    int operator()(int number) const
    {
        used[std::min(static_cast<unsigned>(number), outside)] = 1;
        return number;
    }
};

// Writes the index arrays, each sized once, and marks the vertex numbers they name.
class MLIndexWriter {
public:
    MLIndexWriter(std::vector<std::vector<int>>& indices, Marker marker) : indices_(indices), mark_(marker) {}

    void writePoints(const vndatacarrier::RenderDrawGeom3D& carrier) const
    {
        const std::vector<int>& ids = carrier.pointVertexIds();
        int* vertex = indices_[PointVertex].data();
        int* number = indices_[PointNumber].data();
        for (int i = 0; i < carrier.getNumPoints(); ++i) {
            vertex[i] = mark_(ids[i]);
            number[i] = i + 1;
        }
    }

    void writeSegments(const vndatacarrier::RenderDrawGeom3D& carrier) const
    {
        int* first = indices_[SegmentFirst].data();
        int* second = indices_[SegmentSecond].data();
        int* curveNumber = indices_[SegmentCurve].data();
        std::size_t at = 0;
        for (int c = 0; c < carrier.getNumCurves(); ++c) {
            if (!carrier.curve(c).isValid()) continue;
            const std::vector<int>& g = carrier.curveVertexIds()[c];
            const std::size_t from = at;
            if (g.size() == 1) {
                first[at] = second[at] = mark_(g[0]);
                ++at;
            }
            for (std::size_t k = 1; k < g.size(); ++k, ++at) {
                first[at] = mark_(g[k - 1]);
                second[at] = mark_(g[k]);
            }
            std::fill(curveNumber + from, curveNumber + at, c + 1);
        }
    }

    void writeTriangles(const vndatacarrier::RenderDrawGeom3D& carrier)
    {
        int* const first = indices_[TriangleFirst].data();
        int* const second = indices_[TriangleSecond].data();
        int* const third = indices_[TriangleThird].data();
        int* const sheetNumber = indices_[TriangleSheet].data();
        const Marker mark = mark_;
        std::size_t at = 0;
        for (int s = 0; s < carrier.getNumSheets(); ++s) {
            const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
            if (!sheet.isValid()) continue;
            const std::vector<int>& g = carrier.sheetVertexIds()[s];
            const int* const numbers = g.data();
            const int* const corners = sheet.getTriangleArray().data();
            const std::size_t n = sheet.getTriangleArray().size() / 3;
            // The corners mark the sheet's own vertices, apart from the numbers read through
            // them; each marked vertex marks its number once.
            named_.assign(g.size(), 0);
            unsigned char* const named = named_.data();
            for (std::size_t t = 0; t < n; ++t) {
                const int a = corners[3 * t], b = corners[3 * t + 1], c = corners[3 * t + 2];
                first[at + t] = numbers[a];
                second[at + t] = numbers[b];
                third[at + t] = numbers[c];
                named[a] = named[b] = named[c] = 1;
            }
            for (std::size_t v = 0, nv = g.size(); v < nv; ++v)
                if (named[v] != 0) mark(numbers[v]);
            std::fill(sheetNumber + at, sheetNumber + at + n, s + 1);
            at += n;
        }
    }

private:
    std::vector<std::vector<int>>& indices_;
    Marker mark_;
    // Per vertex of the current sheet whether a triangle names it.
    std::vector<unsigned char> named_;
};

// The compact number of each used vertex number: consecutive in the numbers' order, -1 for a
// number the arrays do not name.
class Compaction {
public:
    // From one flag per number 0 .. flags.size() - 1.
    static Compaction ofFlags(const std::vector<unsigned char>& flags)
    {
        Compaction compaction;
        compaction.count_ = static_cast<std::size_t>(std::count(flags.begin(), flags.end(), 1));
        if (compaction.count_ == flags.size()) return compaction;
        compaction.dense_.resize(flags.size());
        int next = 0;
        for (std::size_t g = 0; g < flags.size(); ++g) compaction.dense_[g] = flags[g] != 0 ? next++ : -1;
        return compaction;
    }

    // From the numbers the vertex index arrays name; a negative one is refused.
    static Compaction ofArrays(const std::vector<std::vector<int>>& indices)
    {
        Compaction compaction;
        std::vector<int>& sorted = compaction.sorted_;
        for (int a : vertexIndexArrays) sorted.insert(sorted.end(), indices[a].begin(), indices[a].end());
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        if (!sorted.empty() && sorted.front() < 0) fail(__LINE__, "TOLVEX_assertion_failure");
        compaction.count_ = sorted.size();
        compaction.sparse_ = true;
        return compaction;
    }

    std::size_t count() const { return count_; }
    // Whether every number is its own compact number.
    bool identity() const { return !sparse_ && dense_.empty(); }

    int operator()(int number) const
    {
        if (number < 0) return -1;
        if (sparse_) {
            const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), number);
            return at != sorted_.end() && *at == number ? static_cast<int>(at - sorted_.begin()) : -1;
        }
        if (dense_.empty()) return number;
        const auto g = static_cast<std::size_t>(number);
        return g < dense_.size() ? dense_[g] : -1;
    }

private:
    std::size_t count_ = 0;
    bool sparse_ = false;
    std::vector<int> dense_;
    std::vector<int> sorted_;
};

// The coordinates of the used vertices at their compact numbers. A number carried by several
// entities takes the coordinates of the first of points, curves and sheets, in their order: the
// entities are walked backwards, so that the first one writes last.
// position(number) gives the compact number, -1 for a number left out.
template <typename Position>
void writeCoordinates(const vndatacarrier::RenderDrawGeom3D& carrier, const Position& position,
                      std::vector<std::vector<float>>& coordinates)
{
    float* axes[3] = {coordinates[0].data(), coordinates[1].data(), coordinates[2].data()};
    // Vertices 0 .. count - 1 of one entity, vertex(i) giving each, numbered by numbers.
    const auto place = [&](std::size_t count, const std::vector<int>& numbers, const auto& vertex) {
        for (std::size_t i = std::min(count, numbers.size()); i-- > 0;) {
            // Read before the stores, which the compiler must take to reach the vertex.
            const auto& v = vertex(i);
            const auto x = static_cast<float>(v.x), y = static_cast<float>(v.y), z = static_cast<float>(v.z);
            const int compact = position(numbers[i]);
            if (compact < 0) continue;
            const auto at = static_cast<std::size_t>(compact);
            axes[0][at] = x;
            axes[1][at] = y;
            axes[2][at] = z;
        }
    };
    const auto placeAll = [&place](const auto& vertices, const std::vector<int>& numbers) {
        place(vertices.size(), numbers, [&vertices](std::size_t i) -> const auto& { return vertices[i]; });
    };
    for (auto s = std::min(carrier.sheetVertexIds().size(), static_cast<std::size_t>(carrier.getNumSheets())); s-- > 0;)
        placeAll(carrier.sheet(static_cast<int>(s)).getVertexArray(), carrier.sheetVertexIds()[s]);
    for (auto c = std::min(carrier.curveVertexIds().size(), static_cast<std::size_t>(carrier.getNumCurves())); c-- > 0;)
        placeAll(carrier.curve(static_cast<int>(c)).getVertexArray(), carrier.curveVertexIds()[c]);
    place(static_cast<std::size_t>(carrier.getNumPoints()), carrier.pointVertexIds(),
          [&carrier](std::size_t i) -> const auto& { return carrier.point(static_cast<int>(i)); });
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
    // Built aside, so that a refused carrier leaves both outputs as they were.
    const MLSizes sizes = mlSizes(carrier);
    std::vector<std::vector<int>> built(MLIndexArrays);
    for (int a : {PointVertex, PointNumber}) built[a].resize(sizes.points);
    for (int a : {SegmentFirst, SegmentSecond, SegmentCurve}) built[a].resize(sizes.segments);
    for (int a = TriangleFirst; a <= TriangleSheet; ++a) built[a].resize(sizes.triangles);
    const NumberReach reach = numberReach(carrier);
    const bool dense = reach.dense();
    // Dense: one flag per number 0 .. largest and one for the numbers outside.
    std::vector<unsigned char> used(dense ? static_cast<std::size_t>(reach.largest) + 2 : 1, 0);
    const auto outside = static_cast<unsigned>(used.size() - 1);
    MLIndexWriter writer(built, {used.data(), outside});
    writer.writePoints(carrier);
    writer.writeSegments(carrier);
    writer.writeTriangles(carrier);
    if (dense && used[outside] != 0) fail(__LINE__, "TOLVEX_assertion_failure");
    used.pop_back();
    const Compaction compact = dense ? Compaction::ofFlags(used) : Compaction::ofArrays(built);
    std::vector<std::vector<float>> axes(3);
    for (std::vector<float>& axis : axes) axis.resize(compact.count());
    if (compact.identity()) {
        writeCoordinates(carrier, [](int number) { return number; }, axes);
    } else {
        writeCoordinates(carrier, compact, axes);
        for (int a : vertexIndexArrays)
            for (int& g : built[a]) g = compact(g);
    }
    indices = std::move(built);
    coordinates = std::move(axes);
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
