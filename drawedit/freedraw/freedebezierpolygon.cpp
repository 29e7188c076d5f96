#include "tqdrawedit/freedebezierpolygon.h"

#include "tqdrawedit/freedebeziercurve.h"
#include "tqdrawedit/freedecompositecurve.h"
#include "tqutil/exception.h"

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEBEZIERPOLYGON_SOURCE = "freedebezierpolygon";
constexpr int LINE_INCONSISTENT = 58;
constexpr int FREEDEBEZIERPOLYGON_LINE_MOVE = 126;

}  // namespace

FreeDEBezierPolygon::FreeDEBezierPolygon(FreeDrawEditManager& manager, int featureId)
    : FreeDrawEditFeature(manager, featureId)
{
}

FreeDEBezierPolygon::FreeDEBezierPolygon(FreeDEBezierPolygon&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      segmentDegrees(std::move(other.segmentDegrees)),
      controlPoints(std::move(other.controlPoints)),
      weights(std::move(other.weights))
{
}

FreeDEBezierPolygon& FreeDEBezierPolygon::operator=(FreeDEBezierPolygon&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    segmentDegrees = std::move(other.segmentDegrees);
    controlPoints = std::move(other.controlPoints);
    weights = std::move(other.weights);
    return *this;
}

FreeDEBezierPolygon::~FreeDEBezierPolygon() = default;

std::size_t FreeDEBezierPolygon::writtenPointCount() const
{
    if (segmentDegrees.empty()) return 0;
    std::size_t count = 1;
    for (const int degree : segmentDegrees) count += static_cast<std::size_t>(degree);
    return std::min(count, controlPoints.size());
}

void FreeDEBezierPolygon::getProperties(OSerialBinaryByteStream& out)
{
    out << static_cast<int>(writtenPointCount());
    std::size_t k = 0;
    for (std::size_t s = 0; s < segmentDegrees.size(); ++s) {
        const std::size_t first = s == 0 ? k : k + 1;
        for (std::size_t i = first; i <= k + segmentDegrees[s] && i < controlPoints.size(); ++i)
            out << controlPoints[i].x() << controlPoints[i].y();
        k += segmentDegrees[s] + 1;
    }
}

std::uint64_t FreeDEBezierPolygon::getPropertiesStreamSize() const { return 4 + 16 * writtenPointCount(); }

void FreeDEBezierPolygon::setProperties(ISerialBinaryByteStream& in)
{
    int newClosed = 0;
    int newEndPointsCoincide = 0;
    int segments = 0;
    in >> newClosed >> newEndPointsCoincide >> segments;
    if (segments < 0) throw vnbase::Exception(FREEDEBEZIERPOLYGON_SOURCE, LINE_INCONSISTENT, "TOLVEX_assertion_failure");
    in.requireRemaining(4 * static_cast<std::uint64_t>(segments));
    std::vector<int> degrees(segments);
    for (int& degree : degrees) in >> degree;
    int count = 0;
    in >> count;
    // The degrees fix the points: degree + 1 per segment; a closed chain that must be closed
    // by a straight segment needs at least one.
    std::int64_t expected = 0;
    bool consistent = true;
    for (const int degree : degrees) {
        consistent = consistent && degree >= 0;
        expected += static_cast<std::int64_t>(degree) + 1;
    }
    if (!consistent || count != expected || (newClosed && !newEndPointsCoincide && count < 1))
        throw vnbase::Exception(FREEDEBEZIERPOLYGON_SOURCE, LINE_INCONSISTENT, "TOLVEX_assertion_failure");
    in.requireRemaining(24 * static_cast<std::uint64_t>(count));
    closed = newClosed;
    endPointsCoincide = newEndPointsCoincide;
    segmentDegrees = std::move(degrees);
    controlPoints.assign(count, DVec2());
    weights.assign(count, 0.0);
    for (int i = 0; i < count; ++i) in >> controlPoints[i].x() >> controlPoints[i].y() >> weights[i];
}

void FreeDEBezierPolygon::setPropertiesPreTransformation()
{
    if (compositeCurve) compositeCurve->setPropertiesPreTransformation();
}

void FreeDEBezierPolygon::restorePropertiesPreTransformation()
{
    if (compositeCurve) compositeCurve->restorePropertiesPreTransformation();
}

void FreeDEBezierPolygon::createObjects(const std::vector<int>& objectIds)
{
    compositeCurve = std::make_unique<FreeDECompositeCurve>(manager, 0, closed);
    std::size_t k = 0;
    for (const int degree : segmentDegrees) {
        const auto begin = static_cast<std::ptrdiff_t>(k);
        const auto end = static_cast<std::ptrdiff_t>(k + degree + 1);
        compositeCurve->addChildBezierCurve(degree, {controlPoints.begin() + begin, controlPoints.begin() + end},
                                            {weights.begin() + begin, weights.begin() + end});
        k += degree + 1;
    }
    if (closed && !endPointsCoincide)
        compositeCurve->addChildBezierCurve(1, {controlPoints.back(), controlPoints.front()}, {1.0, 1.0});
    compositeCurve->createObjects(objectIds);
}

void FreeDEBezierPolygon::updateObjects()
{
    if (compositeCurve) compositeCurve->updateObjects();
}

void FreeDEBezierPolygon::updateBoundingBox()
{
    if (compositeCurve) compositeCurve->updateBoundingBox();
}

void FreeDEBezierPolygon::updateFeatureProps()
{
    if (!compositeCurve) return;
    std::size_t k = 0;
    for (std::size_t s = 0; s < segmentDegrees.size() && s < compositeCurve->components.size(); ++s) {
        const auto& child = static_cast<const FreeDEBezierCurve&>(*compositeCurve->components[s]);
        for (const DVec2& p : child.getControlPoints())
            if (k < controlPoints.size()) controlPoints[k++] = p;
    }
}

void FreeDEBezierPolygon::dragEntity(int objectIndex, const DEEntity* part, const DVec2& position,
                                     const DVec2& startPosition, bool flag1, bool flag2)
{
    if (!compositeCurve) return;
    compositeCurve->dragEntity(objectIndex, part, position, startPosition, flag1, flag2);
    updateFeatureProps();
}

void FreeDEBezierPolygon::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState&) {}

void FreeDEBezierPolygon::moveObject(int, const DVec2&) { throw vnbase::Exception(FREEDEBEZIERPOLYGON_SOURCE, FREEDEBEZIERPOLYGON_LINE_MOVE, "Internal_error"); }

bool FreeDEBezierPolygon::allowSnapping(const DEEntity* part, bool flag1, bool flag2)
{
    return compositeCurve && compositeCurve->allowSnapping(part, flag1, flag2);
}

int FreeDEBezierPolygon::getNumObjects() const { return compositeCurve ? compositeCurve->getNumObjects() : 0; }

std::vector<int> FreeDEBezierPolygon::getObjectIds() const
{
    return compositeCurve ? compositeCurve->getObjectIds() : std::vector<int>{};
}

FreeDERenderObject* FreeDEBezierPolygon::getObjectByIndex(int index) const
{
    return compositeCurve ? compositeCurve->getObjectByIndex(index) : FreeDrawEditFeature::getObjectByIndex(index);
}
