#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// One straight segment between two points (feature type 9): object 0 with edge 0 and
// vertices 0 (start) and 1 (end).
class TQDRAWEDIT_API FreeDELineSegment : public FreeDrawEditFeature {
public:
    FreeDELineSegment(FreeDrawEditManager& manager, int featureId);
    FreeDELineSegment(FreeDELineSegment&& other) noexcept;
    FreeDELineSegment& operator=(FreeDELineSegment&& other) noexcept;

    // startEditable, start, endEditable, end: 40 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // A missing or zero id leaves one empty slot.
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    // A vertex sets its end; the edge translates the segment by the pointer's travel.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // The edge or both vertices move it whole; one vertex moves alone.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // For vertices only.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    int startEditable = 0;
    int endEditable = 0;
    vnvec::DVec2 start{0.0, 0.0};
    vnvec::DVec2 end{0.0, 0.0};
    vnvec::DVec2 origStart{0.0, 0.0};
    vnvec::DVec2 origEnd{0.0, 0.0};
};
