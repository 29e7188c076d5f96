/*
 * Turns ready-made representations of vertices and edges into render objects and keeps them as
 * fixed geometry. The constructor does all the work: it checks the representations, creates the
 * objects and then fills in their positions and curves. The feature has no properties of its own,
 * so the property, update and drag methods do nothing, and moving an object is an error.
 */
#include "tqdrawedit/freedegeneral.h"

#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* FREEDEGENERAL_SOURCE = "freedegeneral";
constexpr int FREEDEGENERAL_LINE_MOVE = 98;
constexpr int LINE_INCONSISTENT_REP = 40;

bool isVertexOf(int vertex, int vertexCount) { return vertex >= 0 && vertex < vertexCount; }

// The counts lie within the lists and every edge joins vertices of the representation.
void checkRepresentation(const vnutil::FreeDrawEditGenericRep& rep)
{
    bool consistent = rep.numVertices >= 0 && rep.numEdges >= 0 &&
                      static_cast<std::size_t>(rep.numVertices) <= rep.vertices.size() &&
                      static_cast<std::size_t>(rep.numEdges) <= rep.edges.size();
    // Stops at the first bad edge, and does not start when the counts are already wrong, so two
    // edges claimed for a list of one are never indexed.
    for (int j = 0; consistent && j < rep.numEdges; ++j)
        consistent = isVertexOf(rep.edges[j].startVertex, rep.numVertices) &&
                     isVertexOf(rep.edges[j].endVertex, rep.numVertices);
    if (!consistent) throw vnbase::Exception(FREEDEGENERAL_SOURCE, LINE_INCONSISTENT_REP, "TOLVEX_assertion_failure");
}

void placeEdge(FreeDERenderObject& object, int index, const vnutil::FreeDrawEditGenericRep::EdgeData& edge)
{
    // Type 0 is a straight edge, 1 a circular one and 2 a spline. Any other type leaves the
    // created edge without geometry from here.
    switch (edge.type) {
    case 0:
        object.setDataForStraightEdge(index, edge.startVertex, edge.endVertex);
        break;
    case 1:
        object.setDataForCircularEdge(index, edge.startVertex, edge.endVertex, edge.center, edge.radius,
                                      edge.orientation);
        break;
    case 2:
        object.setDataForSplineEdge(index, edge.startVertex, edge.endVertex, edge.startParam, edge.endParam,
                                    edge.degree, edge.knots, edge.controlPoints, edge.weights);
        break;
    default:
        break;
    }
}

}  // namespace

FreeDEGeneral::FreeDEGeneral(FreeDrawEditManager& manager, int featureId,
                             const std::vector<vnutil::FreeDrawEditGenericRep>& reps, const std::vector<int>& objectIds)
    : FreeDrawEditFeature(manager, featureId)
{
    // All representations are checked before the first object is created, so the loops below can
    // index vertices and edges without further tests.
    for (const vnutil::FreeDrawEditGenericRep& rep : reps) checkRepresentation(rep);
    for (std::size_t i = 0; i < reps.size(); ++i) {
        // Ids pair with representations by position. A missing, zero or negative id leaves an
        // empty slot, so that slot i still belongs to representation i: three representations with
        // ids 7 and 0 give one object and two empty slots.
        const int objectId = i < objectIds.size() ? objectIds[i] : 0;
        if (objectId <= 0) {
            renderObjects.emplace_back();
            continue;
        }
        auto object = std::make_unique<FreeDERenderObject>(*this, objectId, true);
        for (int j = 0; j < reps[i].numVertices; ++j) FreeDERenderObject::createDrawVertex(*object, j, false, false, true);
        for (int j = 0; j < reps[i].numEdges; ++j) FreeDERenderObject::createDrawEdge(*object, j, false, false, true);
        renderObjects.push_back(std::move(object));
    }
    for (std::size_t i = 0; i < reps.size(); ++i) {
        FreeDERenderObject* object = renderObjects[i].get();
        if (!object) continue;
        for (int j = 0; j < reps[i].numVertices; ++j) object->setVertexData(j, reps[i].vertices[j]);
        for (int j = 0; j < reps[i].numEdges; ++j) placeEdge(*object, j, reps[i].edges[j]);
    }
}

void FreeDEGeneral::getProperties(OSerialBinaryByteStream&) {}

std::uint64_t FreeDEGeneral::getPropertiesStreamSize() const { return 0; }

void FreeDEGeneral::setProperties(ISerialBinaryByteStream&) {}

void FreeDEGeneral::setPropertiesPreTransformation() {}

void FreeDEGeneral::restorePropertiesPreTransformation() {}

void FreeDEGeneral::createObjects(const std::vector<int>&) {}

void FreeDEGeneral::updateObjects() {}

void FreeDEGeneral::updateFeatureProps() {}

void FreeDEGeneral::dragEntity(int, const DEEntity*, const vnvec::DVec2&, const vnvec::DVec2&, bool, bool) {}

// Registers nothing to move, in keeping with moveObject, which throws.
void FreeDEGeneral::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState&) {}

void FreeDEGeneral::moveObject(int, const vnvec::DVec2&) { throw vnbase::Exception(FREEDEGENERAL_SOURCE, FREEDEGENERAL_LINE_MOVE, "Internal_error"); }

bool FreeDEGeneral::allowSnapping(const DEEntity*, bool, bool) { return false; }
