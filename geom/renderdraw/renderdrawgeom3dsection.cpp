// Where a line or a plane cuts the display triangulation of a 3D render carrier.
#include "renderdraw3dsupport.h"
#include "renderdrawgeom3dalgo.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include <emmintrin.h>

namespace vngeom {

namespace {

using renderdraw3d::fail;
using renderdraw3d::pointOf;
using renderdraw3d::positionOf;

struct LineHit {
    double t;
    int sheet;
    vnvec::DVec3 normal;
};

// Appends the hits of the line p0 + t (p1 - p0) with the sheet's triangles, barycentric
// coordinates allowed 1e-5 beyond the triangle.
void appendSheetHits(const vndatacarrier::Sheet3D& sheet, int number, const vnvec::DVec3& p0, const vnvec::DVec3& d,
                     std::vector<LineHit>& hits)
{
    if (!sheet.isValid()) return;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
        const vndatacarrier::VertexN3D& a = v[tri[k]];
        const vndatacarrier::VertexN3D& b = v[tri[k + 1]];
        const vndatacarrier::VertexN3D& c = v[tri[k + 2]];
        if (const auto hit = renderdraw3d::lineTriangleHit(a, b, c, p0, d))
            hits.push_back({hit->t, number, renderdraw3d::hitNormal(a, b, c, *hit)});
    }
}

// The hits of the line with every sheet, ascending in t, equal parameters in the order found.
std::vector<LineHit> lineHits(const vndatacarrier::RenderDrawGeom3D& carrier, const vnvec::DVec3& p0,
                              const vnvec::DVec3& p1)
{
    std::vector<LineHit> hits;
    const vnvec::DVec3 d = p0 - p1;
    for (int s = 0; s < carrier.getNumSheets(); ++s) appendSheetHits(carrier.sheet(s), s, p0, d, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const LineHit& a, const LineHit& b) { return a.t < b.t; });
    return hits;
}

void writeRecords(const std::vector<LineHit>& hits, std::vector<std::vector<double>>& records)
{
    records.resize(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        records[i] = {hits[i].t, hits[i].normal.x(), hits[i].normal.y(), hits[i].normal.z()};
}

// The signed distance of points from a plane, scaled by the normal's length.
class PlaneSide {
public:
    PlaneSide(const Array<double, 1>& point, const Array<double, 1>& normal)
    {
        if (point.numel() < 3 || normal.numel() < 3) fail(__LINE__, "Invalid_function_argument");
        normal_ = {normal.data()[0], normal.data()[1], normal.data()[2]};
        offset_ = dot(vnvec::DVec3(point.data()[0], point.data()[1], point.data()[2]), normal_);
    }

    template <typename V>
    double of(const V& v) const
    {
        return dot(positionOf(v), normal_) - offset_;
    }

    // The values of two vertices given as four floats each, x, y, z and one more: those of of
    // but for the sign of a zero (of's sum starts from +0).
    __m128d ofPair(__m128 a, __m128 b) const
    {
        const __m128 xy = _mm_unpacklo_ps(a, b);
        const __m128 z = _mm_unpackhi_ps(a, b);
        __m128d sum = _mm_mul_pd(_mm_cvtps_pd(xy), _mm_set1_pd(normal_.x()));
        sum = _mm_add_pd(sum, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(xy, xy)), _mm_set1_pd(normal_.y())));
        sum = _mm_add_pd(sum, _mm_mul_pd(_mm_cvtps_pd(z), _mm_set1_pd(normal_.z())));
        return _mm_sub_pd(sum, _mm_set1_pd(offset_));
    }

private:
    vnvec::DVec3 normal_;
    double offset_ = 0;
};

// A vertex's coordinates x, y, z in the first three of four lanes, the last filled with a value
// at hand.
__m128 lanesOf(const vndatacarrier::VertexN3D& v) { return _mm_loadu_ps(&v.x); }
__m128 lanesOf(const vndatacarrier::Vertex3D& v) { return _mm_set_ps(v.z, v.z, v.y, v.x); }

// The least and greatest coordinates of the vertices, from the first on; a coordinate that is
// not a number is passed over unless it comes first, as with std::min and std::max.
class CoordinateRange {
public:
    template <typename V>
    explicit CoordinateRange(const V& first) : lo_(lanesOf(first)), hi_(lo_)
    {
    }

    // The range that a box gives.
    explicit CoordinateRange(const vndatacarrier::BoundingBox3D& box)
        : lo_(_mm_set_ps(box.getMinZ(), box.getMinZ(), box.getMinY(), box.getMinX())),
          hi_(_mm_set_ps(box.getMaxZ(), box.getMaxZ(), box.getMaxY(), box.getMaxX()))
    {
    }

    template <typename V>
    void add(const V& v)
    {
        add(lanesOf(v));
    }

    // Takes in coordinates in lanes as lanesOf gives them.
    void add(__m128 p)
    {
        // Each lane keeps its value unless the new one is smaller (greater).
        lo_ = _mm_min_ps(p, lo_);
        hi_ = _mm_max_ps(p, hi_);
    }

    // Takes in the other range, made from the same first vertex.
    void add(const CoordinateRange& other)
    {
        lo_ = _mm_min_ps(other.lo_, lo_);
        hi_ = _mm_max_ps(other.hi_, hi_);
    }

    // 1e-7 times the largest coordinate range, 1e-7 when that is 0.
    double tolerance() const
    {
        std::array<float, 4> lo;
        std::array<float, 4> hi;
        _mm_storeu_ps(lo.data(), lo_);
        _mm_storeu_ps(hi.data(), hi_);
        const auto extent = [&](int k) { return static_cast<double>(hi[k]) - static_cast<double>(lo[k]); };
        const double range = std::max({extent(0), extent(1), extent(2)});
        return range > 0 ? 1e-7 * range : 1e-7;
    }

private:
    __m128 lo_;
    __m128 hi_;
};

// 1e-7 times the largest coordinate range of the vertices, 1e-7 when there are none.
template <typename V>
double sectionTolerance(const std::vector<V>& vertices)
{
    if (vertices.empty()) return 1e-7;
    // Two ranges taking every other vertex, so that each waits for half as many steps.
    CoordinateRange even(vertices[0]);
    CoordinateRange odd(vertices[0]);
    std::size_t i = 0;
    for (; i + 2 <= vertices.size(); i += 2) {
        even.add(vertices[i]);
        odd.add(vertices[i + 1]);
    }
    if (i < vertices.size()) even.add(vertices[i]);
    even.add(odd);
    return even.tolerance();
}

// One block of section segments, handed to the post carrier before it is filled.
class SectionBlock {
public:
    explicit SectionBlock(vndatacarrier::PostDataObject& out)
        : vertices_(std::make_shared<vndatacarrier::PostDataObject::Rows>(3)),
          indices_(std::make_shared<vndatacarrier::PostDataObject::IndexRows>(2))
    {
        out.addVertices(vertices_);
        out.addElementIndices(indices_);
        out.addData(std::make_shared<vndatacarrier::PostDataObject::Rows>());
    }

    void addSegment(const vnvec::DVec3& a, const vnvec::DVec3& b)
    {
        const int k = static_cast<int>((*vertices_)[0].size());
        for (const vnvec::DVec3* p : {&a, &b})
            for (int c = 0; c < 3; ++c) (*vertices_)[c].push_back((*p)[c]);
        (*indices_)[0].push_back(k);
        (*indices_)[1].push_back(k + 1);
    }

private:
    std::shared_ptr<vndatacarrier::PostDataObject::Rows> vertices_;
    std::shared_ptr<vndatacarrier::PostDataObject::IndexRows> indices_;
};

vnvec::DVec3 planeCrossing(const vnvec::DVec3& p, double sp, const vnvec::DVec3& q, double sq)
{
    const double w = sp / (sp - sq);
    return (1 - w) * p + w * q;
}

// Above the plane 1, below -1, on it 0.
int sideClass(double s, double tol) { return s > tol ? 1 : (s < -tol ? -1 : 0); }

void addTriangleSection(const std::array<vnvec::DVec3, 3>& p, const std::array<double, 3>& s, double tol,
                        SectionBlock& block)
{
    std::array<int, 3> side{};
    int above = 0;
    int on = 0;
    int onCorner = 0;
    int offCorner = 0;
    for (int c = 0; c < 3; ++c) {
        side[c] = sideClass(s[c], tol);
        above += side[c] > 0;
        if (side[c] == 0) {
            ++on;
            onCorner = c;
        } else {
            offCorner = c;
        }
    }
    if (on == 0 && (above == 1 || above == 2)) {
        std::array<vnvec::DVec3, 2> ends;
        int found = 0;
        for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
            if (side[i] == -side[j]) ends[found++] = planeCrossing(p[i], s[i], p[j], s[j]);
        block.addSegment(ends[0], ends[1]);
    } else if (on == 1 && above == 1) {
        const int i = (onCorner + 1) % 3;
        const int j = (onCorner + 2) % 3;
        block.addSegment(p[onCorner], planeCrossing(p[i], s[i], p[j], s[j]));
    } else if (on == 2 && above == 1) {
        // An edge in the plane comes from the triangle above it only, so a shared edge comes once.
        const int i = (offCorner + 1) % 3;
        const int j = (offCorner + 2) % 3;
        block.addSegment(p[std::min(i, j)], p[std::max(i, j)]);
    }
}

// Bits of a corner's class: above the plane, below it; neither for on it.
enum : unsigned char { CornerAbove = 1, CornerBelow = 2 };

// Each vertex's class, kept across the calls of a thread.
std::vector<unsigned char>& threadVertexClasses()
{
    thread_local std::vector<unsigned char> classes;
    return classes;
}

unsigned char vertexClassOf(double value, double tol)
{
    return static_cast<unsigned char>((value > tol ? CornerAbove : 0) | (value < -tol ? CornerBelow : 0));
}

// The classes of two vertices as one two-byte word in memory order, by the masks of the two
// vertices above (bits 0, 1) and below (bits 2, 3).
constexpr std::array<std::uint16_t, 16> pairClasses = [] {
    std::array<std::uint16_t, 16> table{};
    // The shift of the first vertex's byte: memory holds the low byte first on a little-endian machine.
    const unsigned first = std::endian::native == std::endian::little ? 0 : 8;
    for (unsigned masks = 0; masks < 16; ++masks)
        for (unsigned k = 0; k < 2; ++k) {
            const unsigned cls = ((masks >> k) & 1) * CornerAbove | ((masks >> (2 + k)) & 1) * CornerBelow;
            table[masks] |= static_cast<std::uint16_t>(cls << (k == 0 ? first : 8 - first));
        }
    return table;
}();

// Fills classes with each vertex's class for the tolerance given; answers the bits that all of
// them share. Takes each vertex into range.
unsigned classifyVertices(const std::vector<vndatacarrier::VertexN3D>& vertices, const PlaneSide& plane, double tol,
                          unsigned char* classes, CoordinateRange& range)
{
    const std::size_t n = vertices.size();
    const vndatacarrier::VertexN3D* const v = vertices.data();
    const __m128d up = _mm_set1_pd(tol);
    const __m128d down = _mm_set1_pd(-tol);
    // Local copies, which the stores of classes cannot be taken to change; the other vertices'
    // range apart, so that each range waits for half as many steps.
    const PlaneSide side = plane;
    CoordinateRange even = range;
    CoordinateRange odd = range;
    // Two at a time: bit k of each mask is vertex i + k; the two classes stored at once.
    unsigned pairs = 0xFFFF;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128 a = lanesOf(v[i]);
        const __m128 b = lanesOf(v[i + 1]);
        even.add(a);
        odd.add(b);
        const __m128d values = side.ofPair(a, b);
        const int above = _mm_movemask_pd(_mm_cmpgt_pd(values, up));
        const int below = _mm_movemask_pd(_mm_cmplt_pd(values, down));
        const std::uint16_t both = pairClasses[above | below << 2];
        std::memcpy(classes + i, &both, 2);
        pairs &= both;
    }
    even.add(odd);
    range = even;
    unsigned common = pairs & (pairs >> 8) & (CornerAbove | CornerBelow);
    for (; i < n; ++i) {
        range.add(v[i]);
        classes[i] = vertexClassOf(plane.of(v[i]), tol);
        common &= classes[i];
    }
    return common;
}

void sectionSheet(const vndatacarrier::Sheet3D& sheet, const PlaneSide& plane, SectionBlock& block)
{
    const std::vector<vndatacarrier::VertexN3D>& vertices = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    if (vertices.empty()) return;
    std::vector<unsigned char>& vertexClasses = threadVertexClasses();
    vertexClasses.resize(vertices.size());
    // Plain pointers, which the stores of classes cannot be taken to change.
    const vndatacarrier::VertexN3D* const v = vertices.data();
    unsigned char* const classes = vertexClasses.data();
    // Classified in one pass with the tolerance of the sheet's box, which is the vertices' own
    // when the box is their exact box; classified again with theirs when it is not.
    const double guess = CoordinateRange(sheet.getBoundingBox()).tolerance();
    CoordinateRange range(v[0]);
    unsigned common = classifyVertices(vertices, plane, guess, classes, range);
    const double tol = range.tolerance();
    if (tol != guess) common = classifyVertices(vertices, plane, tol, classes, range);
    // Every vertex on one side: nothing to add.
    if (common != 0) return;
    const int* const corners = tri.data();
    const std::size_t count = tri.size() / 3;
    const auto sideOf = [corners, classes](std::size_t t) {
        return classes[corners[3 * t]] & classes[corners[3 * t + 1]] & classes[corners[3 * t + 2]];
    };
    const auto add = [&](std::size_t t) {
        // All corners on one side: nothing to add.
        if (sideOf(t) != 0) return;
        const vndatacarrier::VertexN3D& a = v[corners[3 * t]];
        const vndatacarrier::VertexN3D& b = v[corners[3 * t + 1]];
        const vndatacarrier::VertexN3D& c = v[corners[3 * t + 2]];
        addTriangleSection({positionOf(a), positionOf(b), positionOf(c)}, {plane.of(a), plane.of(b), plane.of(c)}, tol,
                           block);
    };
    // Four triangles at a time, passed over at once when none meets the plane.
    std::size_t t = 0;
    for (; t + 4 <= count; t += 4) {
        if ((sideOf(t) != 0) & (sideOf(t + 1) != 0) & (sideOf(t + 2) != 0) & (sideOf(t + 3) != 0)) continue;
        for (std::size_t u = t; u < t + 4; ++u) add(u);
    }
    for (; t < count; ++t) add(t);
}

void sectionCurve(const vndatacarrier::Curve3D& curve, const PlaneSide& plane, SectionBlock& block)
{
    const std::vector<vndatacarrier::Vertex3D>& v = curve.getVertexArray();
    const double tol = sectionTolerance(v);
    for (std::size_t k = 1; k < v.size(); ++k)
        if (std::abs(plane.of(v[k - 1])) < tol && std::abs(plane.of(v[k])) < tol)
            block.addSegment(positionOf(v[k - 1]), positionOf(v[k]));
}

}  // namespace

void RenderDrawGeom3DAlgo::findLineIntersections(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                 const std::vector<double>& p0, const std::vector<double>& p1,
                                                 std::vector<std::vector<double>>& records)
{
    const std::vector<LineHit> hits = lineHits(carrier, pointOf(p0, __LINE__), pointOf(p1, __LINE__));
    writeRecords(hits, records);
}

void RenderDrawGeom3DAlgo::findLineIntersections(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                 const std::vector<double>& p0, const std::vector<double>& p1,
                                                 std::vector<std::vector<double>>& records, std::vector<int>& sheets)
{
    const std::vector<LineHit> hits = lineHits(carrier, pointOf(p0, __LINE__), pointOf(p1, __LINE__));
    writeRecords(hits, records);
    sheets.resize(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) sheets[i] = hits[i].sheet;
}

void RenderDrawGeom3DAlgo::findPlaneIntersections(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                  const Array<double, 1>& point, const Array<double, 1>& normal,
                                                  vndatacarrier::PostDataObject& out)
{
    const PlaneSide plane(point, normal);
    for (int s = 0; s < carrier.getNumSheets(); ++s) {
        SectionBlock block(out);
        sectionSheet(carrier.sheet(s), plane, block);
    }
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        SectionBlock block(out);
        sectionCurve(carrier.curve(c), plane, block);
    }
}

}  // namespace vngeom
