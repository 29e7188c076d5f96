#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// A square by centre, side length and rotation (feature type 2), laid out as the rectangle:
// corners 0 to 3, centre vertex 4, sides 0 (bottom) to 3 (left) of its own frame. Drags keep
// it a square and never rotate it; flag1 resizes about the centre.
class TQDRAWEDIT_API FreeDESquare : public FreeDrawEditFeature {
public:
    FreeDESquare(FreeDrawEditManager& manager, int featureId);
    FreeDESquare(FreeDESquare&& other) noexcept;
    FreeDESquare& operator=(FreeDESquare&& other) noexcept;

    // centre x, y, side length, rotation: 32 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    // Centre and side from the drawn vertices.
    void updateFeatureProps() override;
    // A corner keeps the opposite corner and takes the larger offset as side; a side keeps the
    // opposite side's line and midpoint.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool aboutCenter, bool flag2) override;
    // Always whole.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // The centre always; the other parts when the rotation is a multiple of a quarter of pi/2.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;
    bool allowsVertexXYSnapping() const override;

    vnvec::DVec2 center{0.0, 0.0};
    double rotation = 0.0;
    double sideLength = 0.0;
    vnvec::DVec2 origCenter{0.0, 0.0};
    double origRotation = 0.0;
    double origSideLength = 0.0;

private:
    void dragCorner(FreeDERenderObject& object, int corner, const vnvec::DVec2& position);
    void dragSide(FreeDERenderObject& object, int side, const vnvec::DVec2& position);
};
