#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/freedraweditgenericrep.h"

// Geometry shown but not edited, built from generic representations: one render object per
// representation with its vertices and edges, every part non-draggable.
class TQDRAWEDIT_API FreeDEGeneral : public FreeDrawEditFeature {
public:
    // "TOLVEX_assertion_failure" before anything is built for a representation whose counts
    // exceed its lists or whose edge names a vertex it does not have. Missing ids count as 0.
    FreeDEGeneral(FreeDrawEditManager& manager, int featureId, const std::vector<vnutil::FreeDrawEditGenericRep>& reps,
                  const std::vector<int>& objectIds);
    FreeDEGeneral(FreeDEGeneral&& other) noexcept = default;

    // No properties.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    // "Internal_error": nothing moves.
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;
};
