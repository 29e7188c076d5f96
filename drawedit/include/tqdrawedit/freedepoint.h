#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// Independent points, one render object with one vertex per point (feature type 6).
class TQDRAWEDIT_API FreeDEPoint : public FreeDrawEditFeature {
public:
    FreeDEPoint(FreeDrawEditManager& manager, int featureId);
    FreeDEPoint(FreeDEPoint&& other) noexcept;
    FreeDEPoint& operator=(FreeDEPoint&& other) noexcept;

    // count, then x and y per point: 16 count + 4 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // One object per point; an id of 0 or below, or a missing one, leaves an empty slot.
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // The object moves whole.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    std::vector<vnvec::DVec2> points;
    std::vector<vnvec::DVec2> origPoints;
    int vertexIndex = 0;
};
