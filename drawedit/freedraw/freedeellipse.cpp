/*
 * Models an ellipse or an elliptic sector as a centre, two semi-axes, a rotation and a sweep
 * angle, and derives its vertices and rational quadratic spline edges from them. createObjects
 * fixes the vertex and edge numbering, updateObjects places geometry into that layout, and the
 * drag methods interpret part ids by the same numbering. A drag needs this order:
 * setPropertiesPreTransformation saves the starting values, preDragEntity picks the axis to scale,
 * then dragEntity changes the properties and redraws. Axis scaling works from the saved values, so
 * repeated calls within one drag do not build up.
 */
#include "tqdrawedit/freedeellipse.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEELLIPSE_SOURCE = "freedeellipse";
constexpr int LINE_Q_NOT_FOUND = 378;
// Sectors are told from full ellipses by this count: arc start 0, arc end 1 and centre 2, against
// five vertices for a full ellipse.
constexpr int FREEDEELLIPSE_SECTOR_VERTICES = 3;
constexpr int FREEDEELLIPSE_CENTER_OF_SECTOR = 2;
constexpr int CENTER_OF_ELLIPSE = 4;
// One segment draws an arc up to seven eighths of a turn exactly; beyond, its middle weight nears -1 and
// the segment leaves the ellipse, so a longer arc takes three equal segments of at most a third of a turn.
constexpr double MAX_ONE_SEGMENT_SPAN = 1.75 * std::numbers::pi;
constexpr int LONG_ARC_SEGMENTS = 3;
// Tangents this close to parallel (sine of their angle) count as parallel: a shorter arc is its chord to
// rounding, and a half turn has no tangent intersection.
constexpr double PARALLEL_TANGENTS = 1e-8;

// 1 when the tangents are parallel and point the same way, -1 when they point opposite ways, 0 when their
// lines meet (or are not finite).
int tangentAlignment(const DVec2& t0, const DVec2& t1)
{
    // Negated so that a NaN fails the comparison and yields 0. A zero-length tangent passes it as
    // 0 <= 0 and, with a dot product of 0, comes out as -1.
    if (!(std::abs(t0.x() * t1.y() - t0.y() * t1.x()) <= PARALLEL_TANGENTS * t0.norm() * t1.norm())) return 0;
    return dot(t0, t1) > 0.0 ? 1 : -1;
}

// The rational quadratic B-spline of an elliptic arc, unrotated.
struct EllipticArc {
    // Neighbouring segments share their joint, so n segments have 2n + 1 controls, weighted 1, w,
    // 1, ..., w, 1, and 2n + 4 knots. Three segments give 7 controls and the knots 0, 0, 0, 1/3,
    // 1/3, 2/3, 2/3, 1, 1, 1.
    std::vector<DVec2> controls;
    std::vector<double> weights;
    std::vector<double> knots;
};

// The arc from parametric angle u0 to u1 > u0 of the ellipse with semi-axes a and b about its centre.
EllipticArc ellipticArc(const FreeDEEllipse& ellipse, double a, double b, double u0, double u1)
{
    // Both lambdas take parametric angles, not polar ones, and work in the unrotated frame.
    const auto point = [&](double u) { return ellipse.center + DVec2(a * std::cos(u), b * std::sin(u)); };
    const auto tangent = [&](double u) { return DVec2(-a * std::sin(u), b * std::cos(u)); };
    int segments = 1;
    // A full turn has to be caught by its length: its end tangents point the same way, just as on
    // a tiny arc, and a single segment would collapse to the chord.
    if (u1 - u0 > MAX_ONE_SEGMENT_SPAN)
        segments = LONG_ARC_SEGMENTS;
    else if (tangentAlignment(tangent(u0), tangent(u1)) < 0)
        segments = 2;  // half a turn: its tangents do not meet
    EllipticArc arc{{point(u0)}, {1.0}, {0.0, 0.0, 0.0}};
    double start = u0;
    for (int i = 1; i <= segments; ++i) {
        // The last segment takes u1 itself, so the end point carries no rounding from the
        // division.
        const double end = i == segments ? u1 : u0 + (u1 - u0) * i / segments;
        const DVec2 p0 = arc.controls.back();
        const DVec2 p1 = point(end);
        const auto [q, w] = ellipse.calcSectorArcInnerCtrlPoint(p0, p1, tangent(start), tangent(end), a, b, start, end);
        arc.controls.insert(arc.controls.end(), {q, p1});
        arc.weights.insert(arc.weights.end(), {w, 1.0});
        const double knot = i == segments ? 1.0 : static_cast<double>(i) / segments;
        // A doubled inner knot makes the degree 2 curve pass through the joint; the third copy at
        // the end clamps it to the last control.
        arc.knots.insert(arc.knots.end(), i == segments ? 3 : 2, knot);
        start = end;
    }
    return arc;
}

}  // namespace

FreeDEEllipse::FreeDEEllipse(FreeDrawEditManager& manager, int featureId) : FreeDrawEditFeature(manager, featureId) {}

// The base move takes over the base part of other; the fields declared here can still be read from
// it afterwards.
FreeDEEllipse::FreeDEEllipse(FreeDEEllipse&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      center(other.center),
      semiAxisX(other.semiAxisX),
      semiAxisY(other.semiAxisY),
      sweepAngle(other.sweepAngle),
      rotation(other.rotation)
{
}

FreeDEEllipse& FreeDEEllipse::operator=(FreeDEEllipse&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    center = other.center;
    semiAxisX = other.semiAxisX;
    semiAxisY = other.semiAxisY;
    sweepAngle = other.sweepAngle;
    rotation = other.rotation;
    return *this;
}

// Writes six 8-byte values in the order setProperties reads them; getPropertiesStreamSize must
// stay equal to their 48 bytes.
void FreeDEEllipse::getProperties(OSerialBinaryByteStream& out)
{
    out << center.x() << center.y() << semiAxisX << semiAxisY << sweepAngle << rotation;
}

std::uint64_t FreeDEEllipse::getPropertiesStreamSize() const { return 48; }

void FreeDEEllipse::setProperties(ISerialBinaryByteStream& in)
{
    in >> center.x() >> center.y() >> semiAxisX >> semiAxisY >> sweepAngle >> rotation;
}

// Takes the baseline for a drag or a move. findClosestExtremePoints, scaleChosenAxis and
// moveObject read these copies, so this has to run before them.
void FreeDEEllipse::setPropertiesPreTransformation()
{
    origCenter = center;
    origSemiAxisX = semiAxisX;
    origSemiAxisY = semiAxisY;
    origSweepAngle = sweepAngle;
    origRotation = rotation;
}

void FreeDEEllipse::restorePropertiesPreTransformation()
{
    center = origCenter;
    semiAxisX = origSemiAxisX;
    semiAxisY = origSemiAxisY;
    sweepAngle = origSweepAngle;
    rotation = origRotation;
}

bool FreeDEEllipse::isFullEllipse() const { return sweepAngle >= DEUtil::TWO_PI; }

// Goes by the layout already built rather than by the sweep, because dragging can change a
// sector's sweep while its object keeps three vertices, and updateFull would then index a vertex 4
// that does not exist. Without an object the sweep decides.
bool FreeDEEllipse::drawnAsFullEllipse() const
{
    const FreeDERenderObject* object = firstObject();
    return object ? object->vertices.size() != FREEDEELLIPSE_SECTOR_VERTICES : isFullEllipse();
}

// Turns p about the current centre, not about the origin: with centre (1, 1) and a rotation of 90
// degrees, (3, 1) becomes (1, 3).
DVec2 FreeDEEllipse::rotatePoint(const DVec2& p) const
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const DVec2 d = p - center;
    return center + DVec2(c * d.x() - s * d.y(), s * d.x() + c * d.y());
}

// Gives a unit vector along the rotated axis, so callers scale it by the matching semi-axis. Any
// other index gives the zero vector.
DVec2 FreeDEEllipse::vertexDirFromCenter(int vertex) const
{
    const DVec2 ex(std::cos(rotation), std::sin(rotation));
    const DVec2 ey(-ex.y(), ex.x());
    switch (vertex) {
    case MinusX:
        return -ex;
    case MinusY:
        return -ey;
    case PlusX:
        return ex;
    case PlusY:
        return ey;
    default:
        return {0.0, 0.0};
    }
}

// Full ellipse: vertices 0 to 3 are the axis ends, 4 is the centre, and the edges are four
// quarters. Sector: edge 0 is the arc, edge 1 joins the centre to the arc end and edge 2 joins it
// to the arc start. The update and drag methods rely on these numbers.
void FreeDEEllipse::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    const int parts = isFullEllipse() ? 4 : 3;
    for (int i = 0; i < parts; ++i) FreeDERenderObject::createDrawVertex(*object, i, false, true, true);
    for (int i = 0; i < parts; ++i) FreeDERenderObject::createDrawEdge(*object, i, false, true, true);
    if (parts == 4) FreeDERenderObject::createDrawVertex(*object, CENTER_OF_ELLIPSE, true, true, true);
    renderObjects.push_back(std::move(object));
}

void FreeDEEllipse::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    if (drawnAsFullEllipse())
        updateFull(*object);
    else
        updateSector(*object);
}

void FreeDEEllipse::updateFeatureProps() {}

// Returns the corner of the ellipse's rotated bounding rectangle where the tangents of the quarter
// starting at this vertex meet. With semi-axes 3 and 2 about the origin, unrotated, MinusX at (-3,
// 0) gives (-3, 2). It reads the drawn vertex, which must already be placed.
DVec2 FreeDEEllipse::calcFullEllipseInnerControlPoint(int vertex) const
{
    const FreeDERenderObject* object = firstObject();
    if (!object || vertex < 0 || vertex > 3) return {0.0, 0.0};
    const DVec2& p = object->vertices[vertex].pos;
    switch (vertex) {
    case MinusX:
        return p + semiAxisY * vertexDirFromCenter(PlusY);
    case MinusY:
        return p - semiAxisX * vertexDirFromCenter(PlusX);
    case PlusX:
        return p - semiAxisY * vertexDirFromCenter(PlusY);
    default:
        return p + semiAxisX * vertexDirFromCenter(PlusX);
    }
}

void FreeDEEllipse::updateFull(FreeDERenderObject& object)
{
    // The axis ends go first because the edges below take their end points and inner controls from
    // these positions.
    for (const int k : {MinusY, MinusX, PlusY, PlusX}) {
        const double axis = k == MinusX || k == PlusX ? semiAxisX : semiAxisY;
        object.setVertexData(k, center + axis * vertexDirFromCenter(k));
    }
    object.setVertexData(CENTER_OF_ELLIPSE, center);
    for (int i = 0; i < 4; ++i) {
        // The inner control depends on the start vertex alone, so a pair must run the way that
        // function assumes: MinusX to PlusY to PlusX to MinusY and back to MinusX.
        const auto [s, e] = quarterEdgeVertices[i];
        const std::vector<DVec2> controls{object.vertices[s].pos, calcFullEllipseInnerControlPoint(s),
                                          object.vertices[e].pos};
        object.setDataForSplineEdge(i, s, e, 0.0, 1.0, splineDegree, knots, controls, quarterWeights);
    }
}

void FreeDEEllipse::updateSector(FreeDERenderObject& object)
{
    const double a = semiAxisX;
    const double b = semiAxisY;
    const double s = sweepAngle;
    double u0 = 0.0;
    double u1 = s;
    // The sweep is a polar angle while the arc needs parametric ones. With a = 2, b = 1 and a
    // sweep of 45 degrees, u1 is atan2(2, 1), about 63.4 degrees, whose point (0.894, 0.894) does
    // lie at 45 degrees. On a circle both angles agree.
    if (a != b) {
        u0 = std::atan2(a * 0.0, b);
        u1 = std::atan2(a * std::sin(s), b * std::cos(s));
    }
    DEUtil::moveToCircleInterval(0.0, DEUtil::TWO_PI, u0);
    DEUtil::moveToCircleInterval(0.0, DEUtil::TWO_PI, u1);
    // ellipticArc expects u1 above u0, so a start beyond the end goes back one turn.
    if (u0 > u1) u0 -= DEUtil::TWO_PI;
    // Everything is computed before the render object is touched.
    EllipticArc arc = ellipticArc(*this, a, b, u0, u1);
    // Rotating the controls rotates the whole spline; weights and knots stay as they are.
    for (DVec2& p : arc.controls) p = rotatePoint(p);
    object.setVertexData(FREEDEELLIPSE_CENTER_OF_SECTOR, center);
    object.setVertexData(0, arc.controls.front());
    object.setVertexData(1, arc.controls.back());
    object.setDataForStraightEdge(2, FREEDEELLIPSE_CENTER_OF_SECTOR, 0);
    object.setDataForStraightEdge(1, FREEDEELLIPSE_CENTER_OF_SECTOR, 1);
    object.setDataForSplineEdge(0, 0, 1, 0.0, 1.0, splineDegree, arc.knots, arc.controls, arc.weights);
}

std::pair<DVec2, double> FreeDEEllipse::calcSectorArcInnerCtrlPoint(const DVec2& p0, const DVec2& p1, const DVec2& t0,
                                                                     const DVec2& t1, double a, double b, double u0,
                                                                     double u1) const
{
    // Parallel tangents leave no usable intersection, so the midpoint with weight 1 draws the
    // chord.
    if (tangentAlignment(t0, t1) != 0) return {(p0 + p1) / 2, 1.0};
    // The tangents meet at the middle point of the arc scaled by 1 / cos of half its span, and that cosine
    // is the weight that puts the segment through the middle point. Intersecting the tangent lines and
    // fitting the weight through the middle point computes the same, but loses it all on a short arc,
    // whose tangents meet where rounding puts them.
    const double um = (u0 + u1) / 2;
    // A quarter turn gives cos 45 degrees, about 0.707. Three quarters of a turn give -0.707, and
    // the division then puts the control on the other side of the centre.
    const double w = std::cos((u1 - u0) / 2);
    const DVec2 x = center + DVec2(a * std::cos(um), b * std::sin(um)) / w;
    // NaN angles or axes get this far because tangentAlignment returns 0 for them.
    if (!std::isfinite(x.x()) || !std::isfinite(x.y()))
        throw vnbase::Exception(FREEDEELLIPSE_SOURCE, LINE_Q_NOT_FOUND, "Q not found");
    return {x, w};
}

// Solves the rational quadratic with end points p0 and p1 and inner control x for the weight that
// makes it pass through m at parameter u, by projecting the equation onto x - m. For a quarter of
// the unit circle with u = 0.5 and m its middle point, the result is 0.707. u must lie strictly
// between 0 and 1, and x must differ from m, or the denominator is 0.
double FreeDEEllipse::calcInnerCtrlPointWeight(double u, const DVec2& p0, const DVec2& x, const DVec2& p1,
                                               const DVec2& m) const
{
    const double numerator = (1 - 2 * u + u * u) * dot(m - p0, x - m) + u * u * dot(m - p1, x - m);
    return numerator / ((2 * u - 2 * u * u) * (x - m).norm2());
}

// The quadrant of p about the saved centre, counted from the rotated x axis, names the two axis
// ends that bound it: 100 degrees past that axis yields MinusX and PlusY.
std::pair<FreeDEEllipse::FullEllipseVtx, FreeDEEllipse::FullEllipseVtx> FreeDEEllipse::findClosestExtremePoints(
    const DVec2& p) const
{
    const DVec2 d = p - origCenter;
    const double alpha = DEUtil::angleInPeriod(d.x(), d.y(), rotation) - rotation;
    if (alpha < DEUtil::HALF_PI) return {PlusX, PlusY};
    if (alpha < 2 * DEUtil::HALF_PI) return {MinusX, PlusY};
    if (alpha < 3 * DEUtil::HALF_PI) return {MinusX, MinusY};
    return {PlusX, MinusY};
}

std::pair<DVec2, DVec2> FreeDEEllipse::findClosestExtremePointValues(const DVec2& p) const
{
    const DVec2 d = p - origCenter;
    const double alpha = DEUtil::angleInPeriod(d.x(), d.y(), 0.0);
    const double sx = alpha < DEUtil::HALF_PI || alpha >= 3 * DEUtil::HALF_PI ? 1.0 : -1.0;
    const double sy = alpha < 2 * DEUtil::HALF_PI ? 1.0 : -1.0;
    return {rotatePoint(origCenter + DVec2(sx * origSemiAxisX, 0.0)),
            rotatePoint(origCenter + DVec2(0.0, sy * origSemiAxisY))};
}

// Changes no length; it records which axis a later drag scales and in which direction. The nearer
// axis end wins and a tie goes to y. With semi-axes 3 and 2, unrotated about the origin, p = (2.5,
// 1) has squared distances 1.25 and 7.25, so x is chosen.
void FreeDEEllipse::modifyClosestAxisLength(const DVec2& p)
{
    const auto [xEnd, yEnd] = findClosestExtremePoints(p);
    const DVec2 ex = center + semiAxisX * vertexDirFromCenter(xEnd);
    const DVec2 ey = center + semiAxisY * vertexDirFromCenter(yEnd);
    closestIsAxisX = (p - ex).norm2() < (p - ey).norm2();
    dragAxisDirection = vertexDirFromCenter(closestIsAxisX ? xEnd : yEnd);
}

void FreeDEEllipse::preDragEntity(const DVec2& startPosition) { modifyClosestAxisLength(startPosition); }

bool FreeDEEllipse::scaleChosenAxis(const DVec2& position, const DVec2& startPosition, bool clampAtZero,
                                    bool keepRatio)
{
    // Scales by the ratio of the projections onto the chosen axis, so the curve need not be
    // grabbed at its axis end. With a saved semi-axis of 3, a grab at projection 2 and the cursor
    // at 4, the new length is 4 / (2 / 3) = 6.
    const double s0 = std::abs(dot(startPosition - origCenter, dragAxisDirection));
    const double s = dot(position - origCenter, dragAxisDirection);
    const double start = closestIsAxisX ? origSemiAxisX : origSemiAxisY;
    const double otherStart = closestIsAxisX ? origSemiAxisY : origSemiAxisX;
    // A grab at right angles to the axis, or an axis of length 0, has no ratio; nothing is changed
    // and the caller skips the redraw.
    if (s0 == 0.0 || start == 0.0) return false;
    // Past the centre a clamped axis stays at 0, while an unclamped one grows again as its mirror
    // image.
    const double scaled = clampAtZero ? std::max(0.0, s) / (s0 / start) : std::abs(s / (s0 / start));
    (closestIsAxisX ? semiAxisX : semiAxisY) = scaled;
    if (keepRatio) (closestIsAxisX ? semiAxisY : semiAxisX) = scaled * (otherStart / start);
    return true;
}

void FreeDEEllipse::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2& startPosition, bool,
                               bool keepRatio)
{
    const FreeDERenderObject* object = firstObject();
    if (!part || !object) return;
    if (part->type != DEEntityType::VertexPart && part->type != DEEntityType::EdgePart) return;
    const bool changed = drawnAsFullEllipse() ? dragFull(*object, *part, position, startPosition, keepRatio)
                                              : dragSector(*part, position, startPosition);
    if (changed) updateObjects();
}

bool FreeDEEllipse::dragSector(const DEEntity& part, const DVec2& position, const DVec2& startPosition)
{
    const bool vertex = part.type == DEEntityType::VertexPart;
    const DVec2 r = position - center;
    if (vertex && part.id == FREEDEELLIPSE_CENTER_OF_SECTOR) {
        center = position;
        return true;
    }
    if ((vertex && (part.id == 0 || part.id == 1)) || (!vertex && part.id == 0))
        return scaleChosenAxis(position, startPosition, true, false);
    // Dragging the start side turns the whole sector, since the sweep is kept. Dragging the end
    // side, below, changes the sweep and keeps the rotation.
    if (!vertex && part.id == 2) {
        rotation = DEUtil::angleInPeriod(r.x(), r.y(), 0.0);
        return true;
    }
    if (!vertex && part.id == 1) {
        double first = origRotation;
        DEUtil::moveToCircleInterval(0.0, DEUtil::TWO_PI, first);
        sweepAngle = DEUtil::sweepFromTo(first, DEUtil::angleInPeriod(r.x(), r.y(), 0.0));
        return true;
    }
    return false;
}

bool FreeDEEllipse::dragFull(const FreeDERenderObject& object, const DEEntity& part, const DVec2& position,
                             const DVec2& startPosition, bool keepRatio)
{
    const DVec2 centre = object.vertices[CENTER_OF_ELLIPSE].pos;
    if (part.type == DEEntityType::EdgePart) return scaleChosenAxis(position, startPosition, false, keepRatio);
    if (part.id == CENTER_OF_ELLIPSE) {
        center = position;
        return true;
    }
    if (part.id < 0 || part.id > 3) return false;
    const bool xAxis = part.id == MinusX || part.id == PlusX;
    const double start = xAxis ? origSemiAxisX : origSemiAxisY;
    const double otherStart = xAxis ? origSemiAxisY : origSemiAxisX;
    if (keepRatio && start == 0.0) return false;
    // The dragged axis end follows the cursor's projection directly, so unlike scaleChosenAxis
    // this needs no grab position. With saved semi-axes 3 and 2 and the ratio kept, pulling x to 6
    // sets y to 6 * 2 / 3 = 4.
    const double axis = std::abs(dot(position - centre, vertexDirFromCenter(part.id)));
    (xAxis ? semiAxisX : semiAxisY) = axis;
    if (keepRatio) (xAxis ? semiAxisY : semiAxisX) = axis * otherStart / start;
    return true;
}

void FreeDEEllipse::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState& moveState)
{
    moveWhole(moveState);
}

// delta is the total offset from the saved centre, not a step since the last call. The drawn
// object stays as it is until updateObjects runs.
void FreeDEEllipse::moveObject(int, const DVec2& delta) { center = origCenter + delta; }

// The centre may snap in either layout. Other parts may do so when the rotation, and for a sector
// the sweep too, is axis-aligned.
bool FreeDEEllipse::allowSnapping(const DEEntity* part, bool, bool)
{
    const bool vertex = part && part->type == DEEntityType::VertexPart;
    if (!isFullEllipse()) {
        if (vertex && part->id == FREEDEELLIPSE_CENTER_OF_SECTOR) return true;
        return DEUtil::isAxisAligned(rotation) && DEUtil::isAxisAligned(sweepAngle);
    }
    if (vertex && part->id == CENTER_OF_ELLIPSE) return true;
    return DEUtil::isAxisAligned(rotation);
}

bool FreeDEEllipse::allowsVertexXYSnapping() const { return false; }
