// Where a line or a plane cuts the display triangulation of a 3D render carrier.
#include "renderdraw3druns.h"
#include "renderdraw3dsupport.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/trianglerunbounds.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace vngeom {

namespace {

using renderdraw3d::fail;
using renderdraw3d::pointOf;
using renderdraw3d::positionOf;

struct LineHit {
    double t;
    int sheet;
    vnvec::DVec3 normal;
    std::size_t triangle;
};

// Appends the hits of the line p0 + t (p1 - p0) with the sheet's triangles in their order,
// barycentric coordinates allowed 1e-5 beyond the triangle; the runs of triangles the line
// cannot reach are passed over.
void appendSheetHits(const vndatacarrier::Sheet3D& sheet, int number, const vnvec::DVec3& p0, const vnvec::DVec3& d,
                     std::vector<LineHit>& hits)
{
    if (!sheet.isValid()) return;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    const std::size_t first = hits.size();
    const renderdraw3d::LineReach reach(p0, d, -std::numeric_limits<double>::infinity());
    renderdraw3d::visitReachedTriangles(
        *sheet.getTriangleRunBounds(), sheet, [&](const renderdraw3d::RunBox& box) { return reach.meets(box); },
        [&](std::size_t t) {
            const vndatacarrier::VertexN3D& a = v[tri[3 * t]];
            const vndatacarrier::VertexN3D& b = v[tri[3 * t + 1]];
            const vndatacarrier::VertexN3D& c = v[tri[3 * t + 2]];
            if (const auto hit = renderdraw3d::lineTriangleHit(a, b, c, p0, d))
                hits.push_back({hit->t, number, renderdraw3d::hitNormal(a, b, c, *hit), t});
            return false;
        });
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const LineHit& x, const LineHit& y) { return x.triangle < y.triangle; });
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
        for (int k = 0; k < 3; ++k) {
            const bool rising = normal_[k] >= 0;
            leastAt_[k] = rising ? k : 3 + k;
            greatestAt_[k] = rising ? 3 + k : k;
        }
    }

    template <typename V>
    double of(const V& v) const
    {
        return ofPosition(positionOf(v));
    }

    // Whether every point of the box (least x, y, z, then greatest) has a value above tol, or
    // every one below -tol. Each product and sum of a value rounds monotonically, so no point
    // of the box has a value beyond those of its corners of least and greatest value.
    bool clears(const std::array<float, 6>& box, double tol) const
    {
        const vnvec::DVec3 least(box[leastAt_[0]], box[leastAt_[1]], box[leastAt_[2]]);
        const vnvec::DVec3 greatest(box[greatestAt_[0]], box[greatestAt_[1]], box[greatestAt_[2]]);
        return ofPosition(least) > tol || ofPosition(greatest) < -tol;
    }

private:
    double ofPosition(const vnvec::DVec3& p) const { return dot(p, normal_) - offset_; }

    vnvec::DVec3 normal_;
    double offset_ = 0;
    // Where a box's coordinates of least and greatest value lie among its six.
    std::array<int, 3> leastAt_{};
    std::array<int, 3> greatestAt_{};
};

// 1e-7 times the largest coordinate range, 1e-7 when that is 0.
double toleranceOfRange(const std::array<float, 3>& lo, const std::array<float, 3>& hi)
{
    const auto extent = [&](int k) { return static_cast<double>(hi[k]) - static_cast<double>(lo[k]); };
    const double range = std::max({extent(0), extent(1), extent(2)});
    return range > 0 ? 1e-7 * range : 1e-7;
}

// 1e-7 times the largest coordinate range of the vertices, 1e-7 when there are none.
double sectionTolerance(const std::vector<vndatacarrier::Vertex3D>& vertices)
{
    if (vertices.empty()) return 1e-7;
    std::array<float, 3> lo{};
    std::array<float, 3> hi{};
    vndatacarrier::coordinateRange(vertices, lo, hi);
    return toleranceOfRange(lo, hi);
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

struct Segment {
    vnvec::DVec3 a, b;
};

// The segment the plane cuts from a triangle of corners p and signed distances s, if any.
std::optional<Segment> triangleSection(const std::array<vnvec::DVec3, 3>& p, const std::array<double, 3>& s,
                                       double tol)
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
        return Segment{ends[0], ends[1]};
    }
    if (on == 1 && above == 1) {
        const int i = (onCorner + 1) % 3;
        const int j = (onCorner + 2) % 3;
        return Segment{p[onCorner], planeCrossing(p[i], s[i], p[j], s[j])};
    }
    if (on == 2 && above == 1) {
        // An edge in the plane comes from the triangle above it only, so a shared edge comes once.
        const int i = (offCorner + 1) % 3;
        const int j = (offCorner + 2) % 3;
        return Segment{p[std::min(i, j)], p[std::max(i, j)]};
    }
    return std::nullopt;
}

struct NumberedSegment {
    std::size_t triangle;
    Segment segment;
};

// The segments of the sheet's triangles in the triangles' order. The walk passes over the groups
// of runs and the runs of triangles whose box lies wholly on one side of the plane beyond the
// tolerance (none of their triangles adds any), and the segments found are put in order after.
void sectionSheet(const vndatacarrier::Sheet3D& sheet, const PlaneSide& plane, SectionBlock& block)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    if (v.empty()) return;
    const std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds = sheet.getTriangleRunBounds();
    const double tol = toleranceOfRange(bounds->vertexMin, bounds->vertexMax);
    std::vector<NumberedSegment> found;
    renderdraw3d::visitReachedTriangles(
        *bounds, sheet, [&](const renderdraw3d::RunBox& box) { return !plane.clears(box, tol); },
        [&](std::size_t t) {
            const vndatacarrier::VertexN3D& a = v[tri[3 * t]];
            const vndatacarrier::VertexN3D& b = v[tri[3 * t + 1]];
            const vndatacarrier::VertexN3D& c = v[tri[3 * t + 2]];
            if (const auto segment = triangleSection({positionOf(a), positionOf(b), positionOf(c)},
                                                     {plane.of(a), plane.of(b), plane.of(c)}, tol))
                found.push_back({t, *segment});
            return false;
        });
    std::sort(found.begin(), found.end(),
              [](const NumberedSegment& x, const NumberedSegment& y) { return x.triangle < y.triangle; });
    for (const NumberedSegment& f : found) block.addSegment(f.segment.a, f.segment.b);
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
