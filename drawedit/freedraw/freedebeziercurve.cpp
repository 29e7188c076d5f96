#include "tqdrawedit/freedebeziercurve.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

#include <cmath>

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

// Weights that give every point of the curve a finite place: all finite, not all zero.
bool usableWeights(const std::vector<double>& weights)
{
    bool anyNonZero = false;
    for (double w : weights) {
        if (!std::isfinite(w)) return false;
        anyNonZero = anyNonZero || w != 0.0;
    }
    return anyNonZero;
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
    degree = newDegree;
    const std::int64_t count = static_cast<std::int64_t>(newDegree) + 1;
    if (count < 0) freedebeziercurveFail(LINE_NEGATIVE_SIZE, "TOLVEX_assertion_failure");
    in.requireRemaining(24 * static_cast<std::uint64_t>(count));
    std::vector<DVec2> newPoints(count);
    std::vector<double> newWeights(count, 0.0);
    for (std::int64_t i = 0; i < count; ++i) in >> newPoints[i].x() >> newPoints[i].y() >> newWeights[i];
    if (count > 0 && !usableWeights(newWeights)) freedebeziercurveFail(LINE_WEIGHTS, "TOLVEX_assertion_failure");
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
