/*
 * Holds the vertices and edges shown for one object id and offers the calls that fill them. A
 * feature creates the vertices and edges, then sets vertex positions, and then the edge data,
 * whose setters also renew the edge's bounding box. Vertices and edges are looked up by their
 * place in the vectors, so they have to be created in the order of their indices.
 */
#include "tqdrawedit/freederenderobject.h"

#include "tqdrawedit/freedeedge.h"

FreeDERenderObject::FreeDERenderObject(FreeDrawEditFeature& feature, int objectId, bool draggable)
    : DERenderObject(objectId, DEEntityType::CurveObject, draggable), feature(feature)
{
}

FreeDERenderObject::FreeDERenderObject(FreeDERenderObject&& other) noexcept
    : DERenderObject(std::move(other)),
      feature(other.feature),
      numPrimaryVertices(other.numPrimaryVertices),
      numPrimaryEdges(other.numPrimaryEdges)
{
    // The edges point back at the object they belong to and would otherwise still refer to the one
    // moved from. The cast relies on the edges being FreeDEEdge, as createDrawEdge makes them.
    for (const std::shared_ptr<DEEdge>& edge : edges) static_cast<FreeDEEdge&>(*edge).object = this;
}

void FreeDERenderObject::createDrawVertex(FreeDERenderObject& owner, int index, bool auxiliary, bool draggable,
                                          bool selectable)
{
    const DEEntityMarking marking =
        DESketchPart::getMarkingMask(auxiliary, draggable, selectable, !draggable, false, false);
    owner.vertices.emplace_back(&owner, index, marking);
    // Auxiliary vertices are stored in the same vector but left out of the primary count.
    if (!auxiliary) ++owner.numPrimaryVertices;
}

void FreeDERenderObject::createDrawEdge(FreeDERenderObject& owner, int index, bool auxiliary, bool draggable,
                                        bool selectable)
{
    owner.edges.push_back(std::make_shared<FreeDEEdge>(owner, index, auxiliary, draggable, selectable, !draggable));
    if (!auxiliary) ++owner.numPrimaryEdges;
}

// The lookup is range-checked, so an index without a vertex throws instead of writing past the
// end.
void FreeDERenderObject::setVertexData(int index, const vnvec::DVec2& position) { vertices.at(index).setPos(position); }

void FreeDERenderObject::setVertexData(int index, double x, double y) { setVertexData(index, {x, y}); }

// The edge's owner seen as a render object, where the object is complete.
const DERenderObject* FreeDEEdge::getObject() const { return object; }

FreeDEEdge& FreeDERenderObject::edge(int index) const { return static_cast<FreeDEEdge&>(*edges.at(index)); }

void FreeDERenderObject::setDataForStraightEdge(int index, int startVertex, int endVertex)
{
    FreeDEEdge& e = edge(index);
    e.setDataForStraightEdge(startVertex, endVertex);
    // The box is derived from the edge data, so it has to be computed after the new data is in
    // place.
    e.computeBoundingBox();
}

void FreeDERenderObject::setDataForCircularEdge(int index, int startVertex, int endVertex,
                                                const vnvec::DVec2& center, double radius, bool counterClockwise)
{
    FreeDEEdge& e = edge(index);
    e.setDataForCircularEdge(startVertex, endVertex, center, radius, counterClockwise);
    e.computeBoundingBox();
}

void FreeDERenderObject::setDataForSplineEdge(int index, int startVertex, int endVertex, double startParam,
                                              double endParam, int degree, const std::vector<double>& knots,
                                              const std::vector<vnvec::DVec2>& controlPoints,
                                              const std::vector<double>& weights)
{
    FreeDEEdge& e = edge(index);
    e.setDataForSplineEdge(startVertex, endVertex, startParam, endParam, degree, knots, controlPoints, weights);
    e.computeBoundingBox();
}

void FreeDERenderObject::copyEdgeData(int index, const FreeDEEdge& source)
{
    FreeDEEdge& e = edge(index);
    e.copyData(source);
    e.computeBoundingBox();
}

// Changes only which vertices the edge joins; its curve data and bounding box stay as they were.
void FreeDERenderObject::setEdgeStartEnd(int index, int startVertex, int endVertex)
{
    FreeDEEdge& e = edge(index);
    e.startVertexIndex = startVertex;
    e.endVertexIndex = endVertex;
}

// Lists for each vertex the edges that meet there. For edges 0-1, 1-2 and 2-0, vertex 0 gets edges
// 0 and 2. Entries are appended without clearing, so a second run would list them twice.
void FreeDERenderObject::setupVtxToEdgAdj()
{
    const int vertexCount = static_cast<int>(vertices.size());
    const auto enter = [&](int vertex, int edgeIndex) {
        if (vertex >= 0 && vertex < vertexCount) vertices[vertex].adjacentEdges.push_back(edgeIndex);
    };
    // The first numPrimaryEdges entries are taken as the primary edges, which holds only if
    // auxiliary edges are added after them.
    for (int i = 0; i < numPrimaryEdges && i < static_cast<int>(edges.size()); ++i) {
        const FreeDEEdge& e = edge(i);
        enter(e.startVertexIndex, i);
        enter(e.endVertexIndex, i);
    }
}

// These four mappings add nothing and leave the caller's vector as it was.
void FreeDERenderObject::drawEdgeIDToGeomEdges(int, std::vector<int>&) const {}

void FreeDERenderObject::drawVertexIDToGeomVertices(int, std::vector<int>&) const {}

void FreeDERenderObject::geomEdgeToDrawEdgeIDs(int, std::vector<int>&) const {}

void FreeDERenderObject::geomVertexToDrawVertexIDs(int, std::vector<int>&) const {}
