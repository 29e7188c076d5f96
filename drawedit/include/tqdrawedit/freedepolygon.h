#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// A chain of straight edges through points, open or closed (feature type 4). A closed polygon
// may repeat its first point last; that point is then no vertex of its own but is kept, written
// and held on the first point in drags. Dragging an edge keeps its neighbours' directions.
class TQDRAWEDIT_API FreeDEPolygon : public FreeDECurveComponent {
public:
    FreeDEPolygon(FreeDrawEditManager& manager, int featureId);
    FreeDEPolygon(FreeDEPolygon&& other) noexcept;
    FreeDEPolygon& operator=(FreeDEPolygon&& other) noexcept;

    // count, then x and y per point: 16 count + 4 bytes; the closed flag is read only.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    // closed, count, points; a negative count fails before any point is read.
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // One vertex per point (a repeated closing point excepted), then the edges; below two
    // vertices there are no edges.
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    // A vertex follows the pointer; an edge moves parallel through it, its ends sliding along
    // non-parallel neighbours; a single edge translates with its grab point's foot.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Whole when the edges' ends and the vertices cover every vertex, else vertex by vertex.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // For vertices only.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    const DEVertex* getStartVertex() const override;
    // The last vertex, also when closed.
    const DEVertex* getEndVertex() const override;
    vnvec::DVec2 getOrigStartVertexCoord() const override;
    // The start when closed.
    vnvec::DVec2 getOrigEndVertexCoord() const override;

    int getStartVertexIdForEdge(int edge) const;
    // 0 for the closing edge.
    int getEndVertexIdForEdge(int edge) const;
    // Vertex k moved perpendicular to edge's saved line by the pointer's distance from it.
    void fixedLengthDragEdge(int edge, int k, const vnvec::DVec2& position);
    // Vertex k on the line through the pointer along edge's saved direction and on neighbour's
    // current line; where they do not meet, as fixedLengthDragEdge.
    void fixedAngleDragEdge(int edge, int k, int neighbour, const vnvec::DVec2& position);
    // The last point within 1e-10 of the first, relative to the drawn box when there is one.
    bool endPointsCoincide(const std::vector<vnvec::DVec2>& list) const;

    int closed = 0;
    std::vector<vnvec::DVec2> points;
    std::vector<vnvec::DVec2> origPoints;

private:
    // Sets point k and moves its vertex.
    void placeVertex(int k, const vnvec::DVec2& position);
    // Holds a repeated closing point on the first one.
    void applyClosingPointRule();
    void dragEdge(int edge, const vnvec::DVec2& position, const vnvec::DVec2& startPosition);
    // Saved start to end of edge, and whether it has a direction.
    bool savedDirection(int edge, vnvec::DVec2& direction) const;
    int edgeCount() const;
};
