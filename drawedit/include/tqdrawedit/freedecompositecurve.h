#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>
#include <vector>

class FreeDEEdge;

// A chain of curve components joined end to start (feature type 11): polygons, circular arcs,
// Bezier and interpolation curves, owned here and invisible to the manager. Its render object
// mirrors theirs: first every component's primary vertices (each junction once; when closed,
// the last end is vertex 0) and primary edges, then their secondary vertices and edges. Edits
// go to the owning component, and the neighbours' junction vertices follow.
class TQDRAWEDIT_API FreeDECompositeCurve : public FreeDrawEditFeature {
public:
    // closable 1.
    FreeDECompositeCurve(FreeDrawEditManager& manager, int featureId);
    FreeDECompositeCurve(FreeDrawEditManager& manager, int featureId, int closable);
    FreeDECompositeCurve(FreeDECompositeCurve&& other) noexcept;
    FreeDECompositeCurve& operator=(FreeDECompositeCurve&& other) noexcept;
    ~FreeDECompositeCurve() override;

    // closable, count, then each component's written bytes without its type.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    // closable, count, then per component its type and its bytes; each component is saved.
    void setProperties(ISerialBinaryByteStream& in) override;
    // The closure test first, then every component.
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // The components' objects (id 1), then the mirror.
    void createObjects(const std::vector<int>& objectIds) override;
    // The components, then the mirror in the numbering createObjects made.
    void updateObjects() override;
    void updateFeatureProps() override;
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Registers the owning components and the neighbours' junction vertices; none for itself.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    // "Internal_error": a composite curve never moves whole.
    void moveObject(int objectIndex, const vnvec::DVec2& offset) override;
    // The owning component's answer for its mirrored part.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    // A new empty component of type 4, 5, 7 or 10 with feature id index.
    std::unique_ptr<FreeDECurveComponent> createNewChild(int index, int type);
    void addChildBezierCurve(int degree, const std::vector<vnvec::DVec2>& controlPoints,
                             const std::vector<double>& weights);
    // closed from the components' saved end coordinates.
    void initEndPointsCoincide();
    // Within 1e-10 per axis, relative to the drawn box when there is one.
    bool compareTwoPoints(const vnvec::DVec2& a, const vnvec::DVec2& b) const;
    // The component owning a mirrored vertex or edge, or null.
    FreeDECurveComponent* getChildFeatureOwningThePart(const RDEntity& part) const;
    // Drags the previous component's end onto component k's start.
    void movePreviousAdjacentFeatureVertex(int k, const vnvec::DVec2& startPosition, bool flag1, bool flag2);
    // Drags the next component's start onto component k's end.
    void moveNextAdjacentFeatureVertex(int k, const vnvec::DVec2& startPosition, bool flag1, bool flag2);

    int closable = 1;
    bool closed = false;
    std::vector<std::unique_ptr<FreeDECurveComponent>> components;
    std::vector<int> edgeComponent;
    std::vector<int> vertexComponent;
    std::vector<const FreeDEEdge*> componentEdges;
    std::vector<const DEVertex*> componentVertices;
    std::vector<int> firstVertex;

private:
    // Component k's neighbours, or null.
    FreeDECurveComponent* previousOf(int k) const;
    FreeDECurveComponent* nextOf(int k) const;
    // One mirrored vertex or edge of component k.
    void mirrorVertex(FreeDERenderObject& object, int k, const DEVertex& vertex);
    void mirrorEdge(FreeDERenderObject& object, int k, const FreeDEEdge& edge);
    // The primary vertices of component k that the chain shows.
    int shownPrimaryVertices(int k, bool chainClosed) const;

    // closed as createObjects numbered the mirror.
    bool mirroredClosed = false;
};
