/*
 * Draws a smooth curve through a table of points, open or closed, as a single spline edge with a
 * draggable vertex for the points. Properties are read into the table, createObjects numbers the
 * vertices, and updateObjects places them and fits the spline through the points left after near
 * duplicates are dropped. Drags and moves write to the table, and drags then refit the curve.
 * Moving the whole curve starts from the saved points, so setPropertiesPreTransformation must run
 * first.
 */
#include "tqdrawedit/freedeinterpolationcurve.h"

#include "tqdrawedit/deboundingbox.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/commongeomutil.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEINTERPOLATIONCURVE_SOURCE = "freedeinterpolationcurve";
constexpr int LINE_NO_POINTS = 95;
constexpr int LINE_CONDITION = 104;
constexpr int LINE_TOO_FEW_CLOSED = 198;
constexpr int FREEDEINTERPOLATIONCURVE_LINE_NO_OBJECT = 276;
constexpr int LINE_CLOSED_END = 284;
constexpr double FREEDEINTERPOLATIONCURVE_CLOSING_TOLERANCE = 1e-10;

[[noreturn]] void freedeinterpolationcurveFail(int line) { throw vnbase::Exception(FREEDEINTERPOLATIONCURVE_SOURCE, line, "TOLVEX_assertion_failure"); }

// The range matters because setOpenSpline casts these values straight to the interpolator's end
// condition type.
bool isCondition(int value) { return value >= 0 && value <= 2; }

// The closing tolerance relative to the larger side of a valid box, else absolute.
double toleranceWithin(const DEBoundingBox& box)
{
    if (!box.isValid()) return FREEDEINTERPOLATIONCURVE_CLOSING_TOLERANCE;
    // A box of 200 by 50 gives 1e-10 * 200 = 2e-8. A box without extent gives 0.
    const double side = std::max(box.getMaxX() - box.getMinX(), box.getMaxY() - box.getMinY());
    return FREEDEINTERPOLATIONCURVE_CLOSING_TOLERANCE * side;
}

}  // namespace

FreeDEInterpolationCurve::FreeDEInterpolationCurve(FreeDrawEditManager& manager, int featureId)
    : FreeDECurveComponent(manager, featureId)
{
}

FreeDEInterpolationCurve::FreeDEInterpolationCurve(FreeDEInterpolationCurve&& other) noexcept
    : FreeDECurveComponent(std::move(other)), points(std::move(other.points))
{
}

FreeDEInterpolationCurve& FreeDEInterpolationCurve::operator=(FreeDEInterpolationCurve&& other) noexcept
{
    FreeDECurveComponent::operator=(std::move(other));
    points = std::move(other.points);
    return *this;
}

void FreeDEInterpolationCurve::getProperties(OSerialBinaryByteStream& out)
{
    out << static_cast<int>(points.size());
    for (const DVec2& p : points) out << p.x() << p.y();
}

// Four bytes for the count and two 8-byte coordinates per point, as getProperties writes them:
// three points take 52.
std::uint64_t FreeDEInterpolationCurve::getPropertiesStreamSize() const { return 8 * (2 * points.size()) + 4; }

// Reads more than getProperties writes: the closed flag comes before the count, and the flag for
// fixed interior points and both end conditions follow the points.
void FreeDEInterpolationCurve::setProperties(ISerialBinaryByteStream& in)
{
    int count = 0;
    in >> closed >> count;
    // The count must be positive before the cast to unsigned, and the stream must hold 16 bytes
    // per point before the table is resized, so a corrupt count cannot cause a huge allocation.
    if (count <= 0) freedeinterpolationcurveFail(LINE_NO_POINTS);
    in.requireRemaining(16 * static_cast<std::uint64_t>(count));
    points.resize(count);
    for (DVec2& p : points) in >> p.x() >> p.y();
    in >> interiorPointsFixed >> startCondition >> startDerivative[0] >> startDerivative[1] >> endCondition >>
        endDerivative[0] >> endDerivative[1];
    if (!isCondition(startCondition) || !isCondition(endCondition)) freedeinterpolationcurveFail(LINE_CONDITION);
}

void FreeDEInterpolationCurve::setPropertiesPreTransformation() { savedPoints = points; }

void FreeDEInterpolationCurve::restorePropertiesPreTransformation() { points = savedPoints; }

// Scales with the drawn curve when there is exactly one object; otherwise the empty box selects
// the absolute tolerance.
double FreeDEInterpolationCurve::closingTolerance() const
{
    const bool drawn = renderObjects.size() == 1 && renderObjects[0];
    return toleranceWithin(drawn ? renderObjects[0]->getBoundingBox() : DEBoundingBox());
}

bool FreeDEInterpolationCurve::endPointsCoincide(const std::vector<DVec2>& pts) const
{
    if (pts.empty()) return false;
    const double tol = closingTolerance();
    return std::abs(pts.back().x() - pts.front().x()) < tol && std::abs(pts.back().y() - pts.front().y()) < tol;
}

std::vector<DVec2> FreeDEInterpolationCurve::splinePoints() const
{
    // Relative to the points' own extent, so that a curve of any size keeps its points; a step whose
    // chord length underflows to 0 goes too.
    DEBoundingBox extent;
    for (const DVec2& p : points) extent.expandWithPoint(p);
    const double tol = toleranceWithin(extent);
    const auto near = [tol](const DVec2& a, const DVec2& b) {
        // The comparison includes equality so that identical points still count as near when the
        // tolerance is 0.
        return (std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol) || (a - b).norm2() == 0.0;
    };
    std::vector<DVec2> kept;
    kept.reserve(points.size());
    // Compares with the last kept point, not the previous one, so a run of tiny steps cannot
    // vanish altogether: at 0, 0.6 and 1.2 tolerances along a line, the second point goes and the
    // third stays.
    for (const DVec2& p : points)
        if (kept.empty() || !near(kept.back(), p)) kept.push_back(p);
    return kept;
}

// An open curve numbers its two ends first and the interior points after them. With five points,
// vertices 0, 1, 2, 3, 4 stand for table entries 0, 4, 1, 2, 3. A closed curve uses the table
// order.
int FreeDEInterpolationCurve::convertVertexIndexToTableIndex(int k) const
{
    if (closed || k == 0) return k;
    return k == 1 ? static_cast<int>(points.size()) - 1 : k - 1;
}

void FreeDEInterpolationCurve::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    FreeDERenderObject::createDrawVertex(*object, 0, false, true, true);
    if (!closed) FreeDERenderObject::createDrawVertex(*object, 1, false, true, true);
    int count = static_cast<int>(points.size());
    // A repeated closing point shares vertex 0. The object then has fewer vertices than the table
    // has points, which dragEntity uses to recognise this case.
    if (closed && endPointsCoincide(points)) --count;
    const bool movable = interiorPointsFixed == 0.0;
    for (int k = closed ? 1 : 2; k < count; ++k) FreeDERenderObject::createDrawVertex(*object, k, true, movable, movable);
    FreeDERenderObject::createDrawEdge(*object, 0, false, true, true);
    renderObjects.push_back(std::move(object));
}

void FreeDEInterpolationCurve::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    for (std::size_t k = 0; k < object->vertices.size(); ++k) {
        const int i = convertVertexIndexToTableIndex(static_cast<int>(k));
        if (i >= 0 && static_cast<std::size_t>(i) < points.size()) object->setVertexData(static_cast<int>(k), points[i]);
    }
    const std::vector<DVec2> chain = splinePoints();
    const std::size_t least = closed ? 3 : 2;
    // Applies when dropping near duplicates left too few points for a spline. If nothing was
    // dropped, a short table goes on to the spline methods, and setClosedSpline throws for fewer
    // than three points.
    if (chain.size() < least && chain.size() < points.size())
        object->setDataForStraightEdge(0, 0, closed ? 0 : 1);
    else if (closed)
        setClosedSpline(*object, chain);
    else
        setOpenSpline(*object, chain);
}

void FreeDEInterpolationCurve::setOpenSpline(FreeDERenderObject& object, const std::vector<DVec2>& chain) const
{
    const int n = static_cast<int>(chain.size());
    const auto start = static_cast<BSplineInterpolator::BndCond>(startCondition);
    const auto end = static_cast<BSplineInterpolator::BndCond>(endCondition);
    // The control count depends on the end conditions and is needed up front, because interpolate
    // writes through a raw pointer into a buffer sized here.
    const int controlCount = BSplineInterpolator::getNumControls(n, start, end);
    std::vector<double> coordinates;
    coordinates.reserve(2 * chain.size());
    for (const DVec2& p : chain) coordinates.insert(coordinates.end(), {p.x(), p.y()});
    std::vector<double> controls(2 * static_cast<std::size_t>(controlCount), 0.0);
    std::vector<double> parameters;
    std::vector<double> knots;
    int degree = 0;
    BSplineInterpolator interpolator;
    interpolator.interpolate(2, n, coordinates.data(), 1, 2, start, startDerivative.data(), end, endDerivative.data(),
                             degree, parameters, knots, controls.data());
    std::vector<DVec2> controlPoints(controlCount);
    for (int j = 0; j < controlCount; ++j) controlPoints[j] = DVec2(controls[2 * j], controls[2 * j + 1]);
    // Unit weights make the spline non-rational. Its edge runs over the whole parameter range,
    // from vertex 0 to vertex 1.
    object.setDataForSplineEdge(0, 0, 1, parameters.front(), parameters.back(), degree, knots, controlPoints,
                                std::vector<double>(controlCount, 1.0));
}

void FreeDEInterpolationCurve::setClosedSpline(FreeDERenderObject& object, const std::vector<DVec2>& chain) const
{
    const int n = static_cast<int>(chain.size());
    // The periodic spline needs two segments.
    if (n < 3) freedeinterpolationcurveFail(LINE_TOO_FEW_CLOSED);
    // n points bound n - 1 cubic Bezier segments that share their ends; four points need 10
    // columns, or 20 doubles. The last point is expected to repeat the first.
    const int columns = 3 * n - 2;
    // Column c holds x at 2c and y at 2c + 1; point i is column 3i, its segment's inner chain 3i + 1 and 3i + 2.
    std::vector<double> table(2 * static_cast<std::size_t>(columns), 0.0);
    for (int i = 0; i < n; ++i) {
        table[6 * i] = chain[i].x();
        table[6 * i + 1] = chain[i].y();
    }
    // One pointer per coordinate; the step of 6 doubles passed below leads from one segment's
    // column to the same column of the next.
    const double* pointRows[2] = {&table[0], &table[1]};
    double* firstInner[2] = {&table[2], &table[3]};
    double* secondInner[2] = {&table[4], &table[5]};
    std::vector<double> t(n, 0.0);
    // Scratch space for the solver, cut into five blocks of n values.
    std::vector<double> work(5 * static_cast<std::size_t>(n), 0.0);
    vnutil::bezierSplineInterpolatePeriodic(2, n - 1, 6, pointRows, t.data(), firstInner, secondInner, &work[0],
                                            &work[n], &work[2 * n], &work[3 * n], &work[4 * n]);
    const auto F = [&](int c) { return DVec2(table[2 * c], table[2 * c + 1]); };

    // t has to run from 0 to 1, so that with these extra copies each end knot occurs four times,
    // as a clamped cubic needs. Four points give 10 knots and 6 controls, matching 6 + 3 + 1.
    std::vector<double> knots{0.0, 0.0, 0.0};
    knots.insert(knots.end(), t.begin(), t.end());
    knots.insert(knots.end(), {1.0, 1.0, 1.0});
    std::vector<DVec2> d(n + 2);
    d[0] = F(0);
    d[1] = F(1);
    d[n] = F(3 * n - 4);
    // Using the first point again closes the curve exactly, whatever rounding the last column
    // holds.
    d[n + 1] = F(0);
    for (int m = 0; m + 2 < n; ++m) {
        const double s = (t[m + 1] - t[m]) / (t[m + 2] - t[m]);
        // Converts the Bezier points on both sides of a joint into one B-spline control, using the
        // equal second derivatives there. With s the left segment's share of the two, F(3m + 2) =
        // (1 - s) * F(3m + 1) + s * d and F(3m + 4) = (1 - s) * d + s * F(3m + 5); adding both
        // gives d without dividing by s. Parameters 0, 0.25 and 1 give s = 0.25.
        d[m + 2] = F(3 * m + 2) + F(3 * m + 4) - (1 - s) * F(3 * m + 1) - s * F(3 * m + 5);
    }
    object.setDataForSplineEdge(0, 0, 0, t.front(), t.back(), 3, knots, d, std::vector<double>(n + 2, 1.0));
}

void FreeDEInterpolationCurve::updateFeatureProps() {}

void FreeDEInterpolationCurve::dragEntity(int, const DEEntity* part, const DVec2& position,
                                          const DVec2& startPosition, bool, bool)
{
    if (!part) return;
    if (part->type == DEEntityType::VertexPart) {
        const int i = convertVertexIndexToTableIndex(part->id);
        if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return;
        points[i] = position;
        const FreeDERenderObject* object = firstObject();
        // Vertex 0 stands for both ends here, so the closing point must follow it or the loop
        // would open.
        if (closed && part->id == 0 && object && object->vertices.size() < points.size()) points.back() = points[0];
        updateObjects();
    } else if (part->type == DEEntityType::EdgePart) {
        // Dragging the edge shifts the whole curve by the total offset since the drag began, as
        // moveObject starts from the saved points.
        moveObject(0, position - startPosition);
        updateObjects();
    }
}

void FreeDEInterpolationCurve::addEntitiesToMove(int, const std::vector<int>& edgeIds,
                                                 const std::vector<int>& vertexIds, MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    // An entry that already lists objects moves as a whole, and adding vertices as well would be
    // redundant. One selected edge is enough to move the whole curve.
    if (!entry.objectIndices.empty()) return;
    if (!edgeIds.empty())
        moveWhole(moveState);
    else
        entry.vertexIndices.insert(vertexIds.begin(), vertexIds.end());
}

void FreeDEInterpolationCurve::moveObject(int, const DVec2& offset)
{
    // Bounded by both tables, so without saved points nothing moves. The drawn object is left for
    // updateObjects.
    for (std::size_t i = 0; i < points.size() && i < savedPoints.size(); ++i) points[i] = savedPoints[i] + offset;
}

bool FreeDEInterpolationCurve::allowSnapping(const DEEntity* part, bool, bool)
{
    return part && part->type == DEEntityType::VertexPart;
}

FreeDERenderObject& FreeDEInterpolationCurve::requireObject() const
{
    FreeDERenderObject* object = firstObject();
    if (!object) freedeinterpolationcurveFail(FREEDEINTERPOLATIONCURVE_LINE_NO_OBJECT);
    return *object;
}

const DEVertex* FreeDEInterpolationCurve::getStartVertex() const { return &requireObject().vertices[0]; }

const DEVertex* FreeDEInterpolationCurve::getEndVertex() const
{
    // On a closed curve vertex 1 is an interior point, not an end, so asking for the end vertex is
    // an error. getOrigEndVertexCoord returns the start point instead.
    if (closed) freedeinterpolationcurveFail(LINE_CLOSED_END);
    return &requireObject().vertices[1];
}

DVec2 FreeDEInterpolationCurve::getOrigStartVertexCoord() const
{
    // Without saved points this gives a default-constructed vector instead of failing.
    return savedPoints.empty() ? DVec2() : savedPoints.front();
}

DVec2 FreeDEInterpolationCurve::getOrigEndVertexCoord() const
{
    if (closed) return getOrigStartVertexCoord();
    return savedPoints.empty() ? DVec2() : savedPoints.back();
}
