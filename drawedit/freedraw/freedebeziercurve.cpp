#include "tqdrawedit/freedebeziercurve.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEBEZIERCURVE_SOURCE = "freedebeziercurve";
constexpr int LINE_NO_OBJECT_IDS = 66;
constexpr int LINE_NEGATIVE_SIZE = 70;
constexpr int LINE_WEIGHTS = 79;
constexpr int LINE_CREATE_DEGREE = 83;
constexpr int LINE_UPDATE_DEGREE = 107;
constexpr int LINE_LIST_SIZES = 109;
constexpr int LINE_DRAG_DEGREE = 156;
constexpr int LINE_START_DEGREE = 207;
constexpr int FREEDEBEZIERCURVE_LINE_NO_OBJECT = 212;
constexpr int LINE_END_DEGREE = 224;

[[noreturn]] void freedebeziercurveFail(int line, const char* key) { throw vnbase::Exception(FREEDEBEZIERCURVE_SOURCE, line, key); }

bool supported(int degree) { return degree >= 1 && degree <= 3; }

// The weights' Bernstein sum at t (de Casteljau), and the same sum of their magnitudes, which
// bounds its rounding; degree 3 at most.
std::pair<double, double> denominatorAt(const std::vector<double>& weights, double t)
{
    std::array<double, 4> sum{};
    std::array<double, 4> size{};
    const std::size_t n = weights.size();
    for (std::size_t i = 0; i < n; ++i) {
        sum[i] = weights[i];
        size[i] = std::fabs(weights[i]);
    }
    for (std::size_t level = 1; level < n; ++level)
        for (std::size_t i = 0; i + level < n; ++i) {
            sum[i] = (1 - t) * sum[i] + t * sum[i + 1];
            size[i] = (1 - t) * size[i] + t * size[i + 1];
        }
    return {sum[0], size[0]};
}

// Where the Bernstein sum of 3 or 4 weights may have its extremes inside (0, 1): the roots of
// its derivative, whose Bernstein coefficients are the differences of the weights.
std::vector<double> criticalParameters(const std::vector<double>& weights)
{
    std::vector<double> roots;
    const double d0 = weights[1] - weights[0];
    const double d1 = weights[2] - weights[1];
    if (weights.size() == 3) {
        if (d0 != d1) roots.push_back(d0 / (d0 - d1));
        return roots;
    }
    const double d2 = weights[3] - weights[2];
    // d0 (1 - t)^2 + 2 d1 t (1 - t) + d2 t^2 = a t^2 + b t + c.
    const double a = d0 - 2 * d1 + d2;
    const double b = 2 * (d1 - d0);
    const double c = d0;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return roots;
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    if (a != 0) roots.push_back(q / a);
    if (q != 0) roots.push_back(c / q);
    return roots;
}

// Weights that give every point of the curve a finite place: all finite, and a denominator
// sum w_i B_i(t) that keeps one sign on all of [0, 1], beyond its rounding. Weights of one sign
// with non-zero ends always do; mixed signs are looked at in the degrees the curve draws.
bool usableWeights(const std::vector<double>& weights)
{
    if (!std::all_of(weights.begin(), weights.end(), [](double w) { return std::isfinite(w); })) return false;
    const double first = weights.front();
    const double last = weights.back();
    if (first == 0.0 || last == 0.0 || (first > 0.0) != (last > 0.0)) return false;
    const double sign = first > 0.0 ? 1.0 : -1.0;
    if (std::all_of(weights.begin(), weights.end(), [sign](double w) { return sign * w >= 0.0; })) return true;
    if (weights.size() != 3 && weights.size() != 4) return false;
    for (const double t : criticalParameters(weights)) {
        if (!(t > 0.0 && t < 1.0)) continue;
        const auto [sum, size] = denominatorAt(weights, t);
        if (!(sign * sum > 8 * std::numeric_limits<double>::epsilon() * size)) return false;
    }
    return true;
}

}  // namespace

FreeDEBezierCurve::FreeDEBezierCurve(FreeDrawEditManager& manager, int featureId)
    : FreeDECurveComponent(manager, featureId)
{
}

FreeDEBezierCurve::FreeDEBezierCurve(FreeDrawEditManager& manager, int featureId, int degree,
                                     std::vector<DVec2> controlPoints, std::vector<double> weights)
    : FreeDECurveComponent(manager, featureId),
      degree(degree),
      controlPoints(std::move(controlPoints)),
      weights(std::move(weights))
{
}

FreeDEBezierCurve::FreeDEBezierCurve(FreeDEBezierCurve&& other) noexcept
    : FreeDECurveComponent(std::move(other)),
      degree(other.degree),
      controlPoints(std::move(other.controlPoints)),
      weights(std::move(other.weights))
{
}

FreeDEBezierCurve& FreeDEBezierCurve::operator=(FreeDEBezierCurve&& other) noexcept
{
    FreeDECurveComponent::operator=(std::move(other));
    degree = other.degree;
    controlPoints = std::move(other.controlPoints);
    weights = std::move(other.weights);
    return *this;
}

void FreeDEBezierCurve::getProperties(OSerialBinaryByteStream& out)
{
    out << degree;
    for (std::size_t i = 0; i < controlPoints.size(); ++i)
        out << controlPoints[i].x() << controlPoints[i].y() << (i < weights.size() ? weights[i] : 0.0);
}

std::uint64_t FreeDEBezierCurve::getPropertiesStreamSize() const
{
    return static_cast<std::uint64_t>(24 * static_cast<std::int64_t>(degree) + 28);
}

void FreeDEBezierCurve::setProperties(ISerialBinaryByteStream& in)
{
    int newDegree = 0;
    in >> newDegree;
    const std::int64_t count = static_cast<std::int64_t>(newDegree) + 1;
    if (count < 0) freedebeziercurveFail(LINE_NEGATIVE_SIZE, "TOLVEX_assertion_failure");
    in.requireRemaining(24 * static_cast<std::uint64_t>(count));
    std::vector<DVec2> newPoints(count);
    std::vector<double> newWeights(count, 0.0);
    for (std::int64_t i = 0; i < count; ++i) in >> newPoints[i].x() >> newPoints[i].y() >> newWeights[i];
    if (count > 0 && !usableWeights(newWeights)) freedebeziercurveFail(LINE_WEIGHTS, "TOLVEX_assertion_failure");
    degree = newDegree;
    controlPoints = std::move(newPoints);
    weights = std::move(newWeights);
}

void FreeDEBezierCurve::setPropertiesPreTransformation() { savedControlPoints = controlPoints; }

void FreeDEBezierCurve::restorePropertiesPreTransformation() { controlPoints = savedControlPoints; }

void FreeDEBezierCurve::createObjects(const std::vector<int>& objectIds)
{
    if (objectIds.empty()) freedebeziercurveFail(LINE_NO_OBJECT_IDS, "TOLVEX_assertion_failure");
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    FreeDERenderObject::createDrawEdge(*object, 0, false, true, true);
    if (!supported(degree)) freedebeziercurveFail(LINE_CREATE_DEGREE, "Curve degree not supported");
    FreeDERenderObject::createDrawVertex(*object, 0, false, true, true);
    FreeDERenderObject::createDrawVertex(*object, 1, false, true, true);
    for (int i = 2; i <= degree; ++i) FreeDERenderObject::createDrawVertex(*object, i, true, true, true);
    renderObjects.push_back(std::move(object));
}

void FreeDEBezierCurve::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    if (!supported(degree)) freedebeziercurveFail(LINE_UPDATE_DEGREE, "Curve degree not supported");
    if (controlPoints.size() != static_cast<std::size_t>(degree) + 1 || weights.size() != controlPoints.size())
        freedebeziercurveFail(LINE_LIST_SIZES, "TOLVEX_assertion_failure");
    object->setVertexData(0, controlPoints[0]);
    for (int i = 1; i < degree; ++i) object->setVertexData(i + 1, controlPoints[i]);
    object->setVertexData(1, controlPoints[degree]);
    if (degree == 1)
        object->setDataForStraightEdge(0, 0, 1);
    else
        object->setDataForSplineEdge(0, 0, 1, 0.0, 1.0, degree, degree == 2 ? quadraticKnots : cubicKnots,
                                     controlPoints, weights);
}

void FreeDEBezierCurve::updateFeatureProps() {}

int FreeDEBezierCurve::controlPointOfVertex(int vertex) const
{
    if (vertex == 0) return 0;
    if (vertex == 1) return degree;
    if (vertex >= 2 && vertex <= degree) return vertex - 1;
    return -1;
}

void FreeDEBezierCurve::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2& startPosition,
                                   bool, bool)
{
    if (!part) return;
    if (part->type == DEEntityType::VertexPart) {
        if (!supported(degree)) freedebeziercurveFail(LINE_DRAG_DEGREE, "Curve degree not supported");
        const int point = controlPointOfVertex(part->id);
        if (point >= 0 && static_cast<std::size_t>(point) < controlPoints.size()) controlPoints[point] = position;
        updateObjects();
    } else if (part->type == DEEntityType::EdgePart) {
        moveObject(0, position - startPosition);
        updateObjects();
    }
}

void FreeDEBezierCurve::addEntitiesToMove(int, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                          MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    if (!entry.objectIndices.empty()) return;
    if (edgeIds.empty()) {
        entry.vertexIndices.insert(vertexIds.begin(), vertexIds.end());
        if (entry.vertexIndices.size() < static_cast<std::size_t>(degree) + 1) return;
    }
    moveWhole(moveState);
}

void FreeDEBezierCurve::moveObject(int, const DVec2& delta)
{
    for (std::size_t i = 0; i < controlPoints.size() && i < savedControlPoints.size(); ++i)
        controlPoints[i] = savedControlPoints[i] + delta;
}

bool FreeDEBezierCurve::allowSnapping(const DEEntity* part, bool, bool)
{
    return part && part->type == DEEntityType::VertexPart;
}

const DEVertex* FreeDEBezierCurve::endVertex(int vertex, int degreeLine) const
{
    if (!supported(degree)) freedebeziercurveFail(degreeLine, "Curve degree not supported");
    const FreeDERenderObject* object = firstObject();
    if (!object) freedebeziercurveFail(FREEDEBEZIERCURVE_LINE_NO_OBJECT, "TOLVEX_assertion_failure");
    return &object->vertices[vertex];
}

const DEVertex* FreeDEBezierCurve::getStartVertex() const { return endVertex(0, LINE_START_DEGREE); }

const DEVertex* FreeDEBezierCurve::getEndVertex() const { return endVertex(1, LINE_END_DEGREE); }

DVec2 FreeDEBezierCurve::getOrigStartVertexCoord() const
{
    return savedControlPoints.empty() ? DVec2() : savedControlPoints.front();
}

DVec2 FreeDEBezierCurve::getOrigEndVertexCoord() const
{
    return savedControlPoints.empty() ? DVec2() : savedControlPoints.back();
}
