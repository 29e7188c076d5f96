/*
 * Answers measure, picking and render-array queries for a 1D carrier, whose curves are polylines
 * of float x values. Box and ball queries are both reduced to one closed interval and go through
 * the same walk over the listed curves, which either stops at the first touching curve or collects
 * the touching ones. The render arrays are built in two passes: the segment count sizes the index
 * tables, then points and curve vertices are written to one coordinate array that the tables refer
 * to. Bad arguments and curve numbers end in an exception that carries the line of the failing
 * check.
 */
#include "tqgeom/renderdrawgeom1dalgo.h"

#include "renderdrawlists.h"
#include "tqdatacarrier/renderdrawgeom1d.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

constexpr const char* renderdrawgeom1dalgoSource = "renderdrawgeom1dalgo";

// The line is a parameter because __LINE__ has to be expanded at the failing check; expanded here,
// it would give the same number for all failures.
[[noreturn]] void fail1D(int line, const char* key) { throw vnbase::Exception(renderdrawgeom1dalgoSource, line, key); }

const vndatacarrier::Curve1D& listedCurve(const vndatacarrier::RenderDrawGeom1D& carrier, int c)
{
    if (c < 0 || c >= carrier.getNumCurves()) fail1D(__LINE__, "TOLVEX_assertion_failure");
    return carrier.curve(c);
}

// The interval is closed, so a curve that merely reaches xmin or xmax touches it. The bounding box
// rejects cheaply, then the segments decide: for vertices 0, 1, 3 and the interval [1.5, 2],
// segment 0-1 ends too early, while segment 1-3 has its least value 1 <= 2 and its greatest 3 >=
// 1.5. A curve with fewer than two vertices has no segment and never touches.
bool curveTouchesInterval(const vndatacarrier::Curve1D& curve, double xmin, double xmax)
{
    if (!curve.isValid() || !curve.getBoundingBox().intersects({xmin, xmax})) return false;
    const std::vector<float>& v = curve.getVertexArray();
    for (std::size_t k = 1; k < v.size(); ++k)
        if (std::min(v[k - 1], v[k]) <= xmax && std::max(v[k - 1], v[k]) >= xmin) return true;
    return false;
}

// Calls found(c) for each listed curve touching [xmin, xmax] while it returns true.
template <typename Found>
void walkTouching(const vndatacarrier::RenderDrawGeom1D& carrier, double xmin, double xmax,
                  const std::vector<int>& entities, Found&& found)
{
    // Numbers are checked as the walk reaches them, so a bad number behind the curve that ends the
    // walk goes unnoticed, while one reached earlier throws.
    for (int c : entities)
        if (curveTouchesInterval(listedCurve(carrier, c), xmin, xmax) && !found(c)) return;
}

// Picking in 1D knows curves in the touching mode only.
void requireTouchingCurves(int dim, bool contained)
{
    if (dim != 1 || contained) fail1D(__LINE__, "Invalid entity dimension");
}

std::pair<double, double> intervalOf(const std::vector<double>& interval)
{
    if (interval.size() < 2) fail1D(__LINE__, "Invalid_function_argument");
    return {interval[0], interval[1]};
}

// The 1D ball is the interval around the first centre value: centre 3 and radius 0.5 give [2.5,
// 3.5]. Further values of centre are ignored.
std::pair<double, double> ballInterval(const std::vector<double>& centre, double radius)
{
    if (centre.empty()) fail1D(__LINE__, "Invalid_function_argument");
    return {centre[0] - radius, centre[0] + radius};
}

bool anyTouching(const vndatacarrier::RenderDrawGeom1D& carrier, std::pair<double, double> range,
                 const std::vector<int>& entities)
{
    bool any = false;
    walkTouching(carrier, range.first, range.second, entities, [&](int) {
        any = true;
        // Returning false ends the walk, since one touching curve settles the answer; an empty
        // list leaves any at false.
        return false;
    });
    return any;
}

void appendTouching(const vndatacarrier::RenderDrawGeom1D& carrier, std::pair<double, double> range,
                    const std::vector<int>& entities, std::vector<int>& result)
{
    walkTouching(carrier, range.first, range.second, entities, [&](int c) {
        // Matches are added behind whatever result already holds, in list order, and a curve
        // listed twice is added twice.
        result.push_back(c);
        return true;
    });
}

}  // namespace

// Sums the widths of the curves' bounding boxes, not their polyline lengths: boxes [0, 2] and [5,
// 6] give 3. Any dim other than 0 is taken to mean curves, and a curve listed twice counts twice.
double RenderDrawGeom1DAlgo::getMeasure(const vndatacarrier::RenderDrawGeom1D& carrier, int dim,
                                        const std::vector<int>& entities)
{
    if (dim == 0) return 0;
    double sum = 0;
    for (int c : entities) {
        const vndatacarrier::Curve1D& curve = listedCurve(carrier, c);
        // One curve that is not valid makes the whole measure 0, dropping what was summed so far.
        if (!curve.isValid()) return 0;
        sum += curve.getBoundingBox().getMaxX() - curve.getBoundingBox().getMinX();
    }
    return sum;
}

double RenderDrawGeom1DAlgo::getBndMeasure(const vndatacarrier::RenderDrawGeom1D&, int, const std::vector<int>&)
{
    return 0;
}

bool RenderDrawGeom1DAlgo::isInBox(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& interval,
                                   int dim, bool contained, const std::vector<int>& entities)
{
    // The mode is checked before the interval is unpacked, so an unsupported mode is the failure
    // reported when both are bad.
    requireTouchingCurves(dim, contained);
    return anyTouching(carrier, intervalOf(interval), entities);
}

void RenderDrawGeom1DAlgo::findEntitiesInBox(const vndatacarrier::RenderDrawGeom1D& carrier,
                                             const std::vector<double>& interval, int dim, bool contained,
                                             const std::vector<int>& entities, std::vector<int>& result)
{
    requireTouchingCurves(dim, contained);
    appendTouching(carrier, intervalOf(interval), entities, result);
}

bool RenderDrawGeom1DAlgo::isInBall(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& centre,
                                    double radius, int dim, bool contained, const std::vector<int>& entities)
{
    requireTouchingCurves(dim, contained);
    return anyTouching(carrier, ballInterval(centre, radius), entities);
}

void RenderDrawGeom1DAlgo::findEntitiesInBall(const vndatacarrier::RenderDrawGeom1D& carrier,
                                              const std::vector<double>& centre, double radius, int dim,
                                              bool contained, const std::vector<int>& entities,
                                              std::vector<int>& result)
{
    requireTouchingCurves(dim, contained);
    appendTouching(carrier, ballInterval(centre, radius), entities, result);
}

int RenderDrawGeom1DAlgo::getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom1D& carrier)
{
    return carrier.getNumPoints();
}

int RenderDrawGeom1DAlgo::getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom1D& carrier)
{
    int size = 0;
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const vndatacarrier::Curve1D& curve = carrier.curve(c);
        // A polyline of n vertices has n - 1 segments. This condition has to match the curves that
        // getMLRenderData skips, because its segment tables are sized from this count and then
        // written by index.
        if (curve.isValid() && curve.getNumVertices() >= 2) size += curve.getNumVertices() - 1;
    }
    return size;
}

int RenderDrawGeom1DAlgo::getMLRenderTriSize(const vndatacarrier::RenderDrawGeom1D&) { return 0; }

void RenderDrawGeom1DAlgo::getMLRenderData(const vndatacarrier::RenderDrawGeom1D& carrier,
                                           std::vector<std::vector<float>>& coordinates,
                                           std::vector<std::vector<int>>& indices)
{
    const int points = carrier.getNumPoints();
    const auto segments = static_cast<std::size_t>(getMLRenderEdgSize(carrier));
    coordinates.assign(1, {});
    indices.assign(5, {});
    std::vector<float>& x = coordinates[0];
    indices[0].resize(static_cast<std::size_t>(points));
    indices[1].resize(static_cast<std::size_t>(points));
    for (int a = 2; a < 5; ++a) indices[a].resize(segments);
    for (int i = 0; i < points; ++i) {
        // Points are appended first, so point i has coordinate index i, and the curve ends can be
        // given as point numbers below.
        x.push_back(carrier.point(i));
        indices[0][i] = i;
        // Coordinate indices count from 0, but the entity numbers in tables 1 and 4 count from 1.
        indices[1][i] = i + 1;
    }
    // Runs on across all curves, so each curve's segments follow those of the curve before it.
    std::size_t next = 0;
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const vndatacarrier::Curve1D& curve = carrier.curve(c);
        const std::vector<float>& v = curve.getVertexArray();
        if (!curve.isValid() || v.size() < 2) continue;
        std::pair<int, int> ends;
        if (!renderdraw::curveEnds(carrier.getCurveToPointAdjacent(), c, ends))
            fail1D(__LINE__, "TOLVEX_assertion_failure");
        renderdraw::polylineSegments(
            v.size(), ends.first, ends.second,
            [&](std::size_t k) {
                // Gives vertex k a new coordinate and returns its index, to be used in the segment
                // rows.
                x.push_back(v[k]);
                return static_cast<int>(x.size()) - 1;
            },
            [&](int first, int second) {
                indices[2][next] = first;
                indices[3][next] = second;
                indices[4][next] = c + 1;
                ++next;
            });
    }
}

void RenderDrawGeom1DAlgo::getRenderVertices(const vndatacarrier::RenderDrawGeom1D& carrier, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<float>>& out)
{
    if (!renderdraw::listWithin(entities, carrier.getNumPoints())) fail1D(__LINE__, "Invalid_function_argument");
    // The list is checked and out is sized before dim is looked at, so a bad list is reported
    // ahead of an unsupported dimension.
    out.resize(entities.size());
    if (dim != 0) fail1D(__LINE__, "Unsupported_dimension");
    for (std::size_t i = 0; i < entities.size(); ++i) out[i] = {carrier.point(entities[i])};
}

void RenderDrawGeom1DAlgo::getRenderElements(const vndatacarrier::RenderDrawGeom1D&, int dim,
                                             std::vector<int>& entities, std::vector<std::vector<int>>& out)
{
    out.resize(entities.size());
    if (dim != 0) fail1D(__LINE__, "Unsupported_dimension");
    // A point's element is the single index 0, its one vertex within its own entry; the entity
    // numbers are not read.
    for (auto& entry : out) entry = {0};
}

}  // namespace vngeom
