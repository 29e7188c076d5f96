/*
 * Holds the geometry of one drawn edge, which is a straight segment, a circular arc or a spline,
 * and turns it into render vertices, points and derivatives. The setDataFor functions bind the
 * edge to two vertices of its render object, store the parameters of one curve type and mark the
 * edge changed when its shape or ends moved. End points are looked up in the object's vertices,
 * with stored coordinates as a fallback. The evaluators take t from 0 at the start to 1 at the end
 * and map it linearly onto the stored parameter range.
 */
#include "tqdrawedit/freedeedge.h"

#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/deutil.h"
#include "tqutil/commongeomutil.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEEDGE_SOURCE = "freedeedge";
constexpr int LINE_RENDER_CURVE_TYPE = 166;
constexpr int LINE_CIRCLE_DATA = 197;
constexpr int LINE_CIRCLE_ANGLES = 203;
constexpr int LINE_EVAL_CURVE_TYPE = 236;
constexpr int LINE_EVAL2_CURVE_TYPE = 270;

constexpr int STRAIGHT = 0;
constexpr int CIRCULAR = 1;
constexpr int SPLINE = 2;
constexpr int ARC_SEGMENTS = 99;

[[noreturn]] void freedeedgeFail(int line, const char* key) { throw vnbase::Exception(FREEDEEDGE_SOURCE, line, key); }

void addPoint(DERenderVerticesCollector& collector, const DVec2& p)
{
    collector.addVertex(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

// Sends samples 0 to segments as segment end pairs: the ends once, the others twice.
template <typename Sample>
void addPolyline(DERenderVerticesCollector& collector, int segments, Sample&& sample)
{
    // Three segments give p0 p1 p1 p2 p2 p3, six vertices, which matches the two per segment
    // announced by getNumberOfRenderVertices.
    addPoint(collector, sample(0));
    for (int i = 1; i < segments; ++i) {
        const DVec2 p = sample(i);
        addPoint(collector, p);
        addPoint(collector, p);
    }
    addPoint(collector, sample(segments));
}

}  // namespace

FreeDEEdge::FreeDEEdge(const FreeDERenderObject& object, int id, bool auxiliary, bool draggable, bool pickable,
                       bool fixed)
    : DEEdge(id, DESketchPart::getMarkingMask(auxiliary, draggable, pickable, fixed, false, false)), object(&object)
{
}

void FreeDEEdge::bind(int startVertex, int endVertex)
{
    startVertexIndex = startVertex;
    endVertexIndex = endVertex;
}

// Marks the edge changed if either bound vertex is. The setters call it after bind, as it reads
// the new indices; those out of range are skipped.
void FreeDEEdge::updateChangedStatusFromVertices()
{
    if (changed) return;
    const std::vector<DEVertex>& vertices = FreeDEEdge::getObject()->vertices;
    const int vertexCount = static_cast<int>(vertices.size());
    for (int index : {startVertexIndex, endVertexIndex})
        if (index >= 0 && index < vertexCount && vertices[index].changed) {
            setChanged();
            return;
        }
}

void FreeDEEdge::setDataForStraightEdge(int startVertex, int endVertex)
{
    curveType = STRAIGHT;
    bind(startVertex, endVertex);
    startParam = 0.0;
    endParam = 1.0;
    // The stored coordinates are both fallback and output here, so an end without a valid vertex
    // keeps its previous value.
    getStartEnd(startCoord, endCoord);
    updateChangedStatusFromVertices();
}

void FreeDEEdge::setDataForCircularEdge(int startVertex, int endVertex, const DVec2& newCenter, double newRadius,
                                        bool counterClockwise)
{
    // Must run before the fields are overwritten, since it compares old with new. Direction is
    // read from the order of the parameters, and the tolerances are relative: for radius 5, a
    // radius or centre shift above 5e-10 counts.
    if (!changed &&
        ((startParam < endParam) != counterClockwise || std::fabs(radius - newRadius) > 1e-10 * newRadius ||
         (center - newCenter).norm2() > 1e-20 * newRadius * newRadius))
        setChanged();
    curveType = CIRCULAR;
    bind(startVertex, endVertex);
    DVec2 s;
    DVec2 e;
    getStartEnd(s, e);
    startParam = std::atan2(s.y() - newCenter.y(), s.x() - newCenter.x());
    endParam = std::atan2(e.y() - newCenter.y(), e.x() - newCenter.x());
    // Raw atan2 angles do not carry the direction. A counterclockwise arc from the top of the
    // circle to the bottom gives pi/2 and -pi/2, an order that would read as clockwise, so the
    // pair is adjusted using the flag.
    DEUtil::computeStartEndCirclePars(startParam, endParam, counterClockwise);
    center = newCenter;
    radius = newRadius;
    startCoord = s;
    endCoord = e;
    updateChangedStatusFromVertices();
}

void FreeDEEdge::setDataForSplineEdge(int startVertex, int endVertex, double newStartParam, double newEndParam,
                                      int newDegree, const std::vector<double>& newKnots,
                                      const std::vector<DVec2>& newControlPoints, const std::vector<double>& newWeights)
{
    if (!changed) {
        // Differing sizes settle the question at once and keep the loop from indexing past the
        // shorter vector. Otherwise the summed squared displacement is weighed against the summed
        // squared control points, a relative tolerance of 1e-10.
        bool moved = controlPoints.size() != newControlPoints.size();
        if (!moved) {
            double displacement = 0.0;
            double size = 0.0;
            for (std::size_t i = 0; i < controlPoints.size(); ++i) {
                displacement += (controlPoints[i] - newControlPoints[i]).norm2();
                size += controlPoints[i].norm2();
            }
            moved = displacement > 1e-20 * size;
        }
        if (moved) setChanged();
    }
    curveType = SPLINE;
    bind(startVertex, endVertex);
    startParam = newStartParam;
    endParam = newEndParam;
    degree = newDegree;
    // A caller may pass the edge's own vectors back in; the address tests then skip the copy.
    if (&newKnots != &knots) knots = newKnots;
    if (&newControlPoints != &controlPoints) controlPoints = newControlPoints;
    if (&newWeights != &weights) weights = newWeights;
    getStartEnd(startCoord, endCoord);
    updateChangedStatusFromVertices();
}

// Takes over the other edge's shape but not its vertex indices or object, so this edge stays bound
// to its own vertices. The changed flag is only ever raised here, never cleared.
void FreeDEEdge::copyData(const FreeDEEdge& other)
{
    if (&other == this) return;
    // Resolves the ends through the other edge's vertices, which may be newer than its stored
    // coordinates.
    other.getStartEnd(startCoord, endCoord);
    curveType = other.curveType;
    startParam = other.startParam;
    endParam = other.endParam;
    center = other.center;
    radius = other.radius;
    degree = other.degree;
    knots = other.knots;
    controlPoints = other.controlPoints;
    weights = other.weights;
    if (other.changed) setChanged();
}

// Has to agree with what fillRenderVertices emits: 198 vertices for an arc of 99 segments. An
// unknown type yields 0 here, whereas filling throws.
int FreeDEEdge::getNumberOfRenderVertices() const
{
    switch (curveType) {
    case STRAIGHT:
        return 2;
    case CIRCULAR:
        return 2 * ARC_SEGMENTS;
    case SPLINE:
        return 2 * nSplineRenderSegments(2 * static_cast<int>(controlPoints.size()));
    default:
        return 0;
    }
}

DVec2 FreeDEEdge::splinePoint(double u) const
{
    BSplineEvaluator evaluator;
    DVec2 point;
    // Derivative order 0 requests the position alone, so the derivative outputs can be null.
    evaluator.evalCurveRat2(degree, knots, controlPoints, weights, -1, u, 0, &point, nullptr, nullptr);
    return point;
}

void FreeDEEdge::fillRenderVertices(DERenderVerticesCollector& collector) const
{
    switch (curveType) {
    case STRAIGHT: {
        DVec2 s;
        DVec2 e;
        getStartEnd(s, e);
        addPoint(collector, s);
        addPoint(collector, e);
        return;
    }
    case CIRCULAR: {
        // The step is signed and therefore negative for clockwise arcs. Its sine and cosine are
        // computed once, and each later sample is the previous one rotated by that angle.
        const double step = (endParam - startParam) / ARC_SEGMENTS;
        const double cosStep = std::cos(step);
        const double sinStep = std::sin(step);
        double c = std::cos(startParam);
        double s = std::sin(startParam);
        int next = 0;
        addPolyline(collector, ARC_SEGMENTS, [&](int i) {
            // Samples are asked in order, each once; rotate to sample i.
            for (; next < i; ++next) {
                // The new cosine waits in a temporary because the sine update still needs the old
                // c.
                const double rotated = c * cosStep - s * sinStep;
                s = s * cosStep + c * sinStep;
                c = rotated;
            }
            return center + radius * DVec2(c, s);
        });
        return;
    }
    case SPLINE: {
        const int segments = getNumberOfRenderVertices() / 2;
        addPolyline(collector, segments, [&](int i) {
            // The product with i is formed in floating point before the division, so no integer
            // truncation occurs.
            return splinePoint(startParam + (endParam - startParam) * i / segments);
        });
        return;
    }
    default:
        freedeedgeFail(LINE_RENDER_CURVE_TYPE, "Unknown curve type");
    }
}

bool FreeDEEdge::isStraight() const { return curveType == STRAIGHT; }

bool FreeDEEdge::isCircular() const { return curveType == CIRCULAR; }

// A valid index gives the vertex's current position; any other index falls back to the stored
// coordinate, separately for each end.
void FreeDEEdge::getStartEnd(DVec2& start, DVec2& end) const
{
    const std::vector<DEVertex>& vertices = FreeDEEdge::getObject()->vertices;
    const int vertexCount = static_cast<int>(vertices.size());
    start = startVertexIndex >= 0 && startVertexIndex < vertexCount ? vertices[startVertexIndex].pos : startCoord;
    end = endVertexIndex >= 0 && endVertexIndex < vertexCount ? vertices[endVertexIndex].pos : endCoord;
}

void FreeDEEdge::getCircleData(DVec2& centre, double& r) const
{
    if (!isCircular()) freedeedgeFail(LINE_CIRCLE_DATA, "TOLVEX_assertion_failure");
    centre = center;
    r = radius;
}

// Sorted angles lose the direction of travel: parameters 2 to 0.5 come back as low 0.5 and high 2.
// Edges that are not circular throw.
void FreeDEEdge::getCircleAngles(double& low, double& high) const
{
    if (!isCircular()) freedeedgeFail(LINE_CIRCLE_ANGLES, "TOLVEX_assertion_failure");
    low = std::min(startParam, endParam);
    high = std::max(startParam, endParam);
}

// Returns the point at t and the unit tangent in the direction of travel. A zero derivative, as on
// a segment with equal ends, is left as the zero vector.
void FreeDEEdge::evalPosDir(double t, DVec2& pos, DVec2& dir) const
{
    switch (curveType) {
    case STRAIGHT: {
        DVec2 s;
        DVec2 e;
        getStartEnd(s, e);
        dir = e - s;
        pos = s + t * (e - s);
        break;
    }
    case CIRCULAR: {
        const double a = (1 - t) * startParam + t * endParam;
        pos = center + radius * DVec2(std::cos(a), std::sin(a));
        // Halfway along an arc from 0 to pi the angle is pi/2 and the tangent (-1, 0); for
        // descending parameters the sign flips.
        dir = startParam <= endParam ? DVec2(-std::sin(a), std::cos(a)) : DVec2(std::sin(a), -std::cos(a));
        break;
    }
    case SPLINE: {
        BSplineEvaluator evaluator;
        dir = DVec2(0.0, 0.0);
        evaluator.evalCurveRat2(degree, knots, controlPoints, weights, -1, (1 - t) * startParam + t * endParam,
                                std::min(degree, 1), &pos, &dir, nullptr);
        // The evaluator differentiates by the spline parameter, which falls as t rises on a
        // reversed edge.
        if (startParam > endParam) dir = -dir;
        break;
    }
    default:
        freedeedgeFail(LINE_EVAL_CURVE_TYPE, "Unknown curve type");
    }
    const double length2 = dir.norm2();
    if (length2 > 0.0) dir /= std::sqrt(length2);
}

// Unlike evalPosDir, the derivatives are taken with respect to t and keep their length.
void FreeDEEdge::evalEdge2(double t, DVec2& pos, DVec2& d1, DVec2& d2) const
{
    switch (curveType) {
    case STRAIGHT: {
        DVec2 s;
        DVec2 e;
        getStartEnd(s, e);
        d1 = e - s;
        pos = s + t * d1;
        d2 = DVec2(0.0, 0.0);
        return;
    }
    case CIRCULAR: {
        const double h = endParam - startParam;
        const double a = startParam + t * h;
        pos = center + radius * DVec2(std::cos(a), std::sin(a));
        d1 = DVec2(-radius * std::sin(a) * h, radius * std::cos(a) * h);
        d2 = DVec2(-radius * std::cos(a) * h * h, -radius * std::sin(a) * h * h);
        return;
    }
    case SPLINE: {
        const double h = endParam - startParam;
        BSplineEvaluator evaluator;
        // Derivatives beyond the degree vanish.
        d1 = DVec2(0.0, 0.0);
        d2 = DVec2(0.0, 0.0);
        evaluator.evalCurveRat2(degree, knots, controlPoints, weights, -1, startParam + t * h, std::min(degree, 2),
                                &pos, &d1, &d2);
        // Chain rule for the parameter range: from 2 to 6, h is 4, so the first derivative grows
        // by 4 and the second by 16. A negative h reverses only the first.
        d1 *= h;
        d2 *= h * h;
        return;
    }
    default:
        freedeedgeFail(LINE_EVAL2_CURVE_TYPE, "Unknown curve type");
    }
}
