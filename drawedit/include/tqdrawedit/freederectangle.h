#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// A rectangle by centre, width, height and rotation (feature type 0): corners 0 to 3
// counter-clockwise from the lower left of its own frame, the centre as auxiliary vertex 4,
// edges 0 (1 to 0), 1 (2 to 1), 2 (3 to 2), 3 (0 to 3). Drags keep it rectangular and its
// rotation fixed; flag1 resizes about the centre, flag2 keeps the aspect of the drag start.
class TQDRAWEDIT_API FreeDERectangle : public FreeDrawEditFeature {
public:
    FreeDERectangle(FreeDrawEditManager& manager, int featureId);
    FreeDERectangle(FreeDERectangle&& other) noexcept;
    FreeDERectangle& operator=(FreeDERectangle&& other) noexcept;

    // centre x, y, width, height, rotation: 40 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    // Centre, width and height from the drawn vertices.
    void updateFeatureProps() override;
    // Keep-aspect drags of a rectangle without extent at the drag start run without it.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool aboutCenter, bool keepAspect) override;
    // Always whole.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // The centre always; the other parts unless keepAspect.
    bool allowSnapping(const DEEntity* part, bool aboutCenter, bool keepAspect) override;
    bool allowsVertexXYSnapping() const override;

    vnvec::DVec2 center{0.0, 0.0};
    double width = 0.0;
    double height = 0.0;
    double rotation = 0.0;
    vnvec::DVec2 origCenter{0.0, 0.0};
    double origWidth = 0.0;
    double origHeight = 0.0;
    double origRotation = 0.0;

private:
    void dragCorner(FreeDERenderObject& object, int corner, const vnvec::DVec2& position, bool aboutCenter,
                    bool keepAspect);
    void dragSide(FreeDERenderObject& object, int side, const vnvec::DVec2& position, bool aboutCenter,
                  bool keepAspect);
};
