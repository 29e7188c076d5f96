#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// A full circle (sweepAngle at least 2 pi) or a circular sector (feature type 3).
// Sector: vertices 0 start, 1 end, 2 centre; edges 0 the counter-clockwise arc, 1 centre to
// end, 2 centre to start. Full circle: quadrant vertices 0 to 3 at startAngle + pi, + 3 pi/2,
// + 0, + pi/2, the centre as auxiliary vertex 4, four clockwise quarter arcs. The render object
// keeps the shape createObjects gave it until the next rebuild, whatever a drag does to the sweep.
class TQDRAWEDIT_API FreeDECircle : public FreeDrawEditFeature {
public:
    enum FullCircleVtx { Left = 0, Bottom = 1, Right = 2, Top = 3 };

    FreeDECircle(FreeDrawEditManager& manager, int featureId);
    FreeDECircle(FreeDECircle&& other) noexcept;
    FreeDECircle& operator=(FreeDECircle&& other) noexcept;

    // centre x, y, radius, sweepAngle, startAngle: 40 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    // The properties from the pointer; a sector's other end stays where it was at the drag start.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Always whole.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // A sector and a full circle's centre always; the rest of a full circle when its
    // startAngle is a multiple of pi/2.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;
    // For a sector.
    bool allowsVertexXYSnapping() const override;

    // The unit direction from the centre to a quadrant vertex; (0, 0) for another value.
    vnvec::DVec2 vertexDirFromCenter(int vertex) const;
    bool isFullCircle() const;

    vnvec::DVec2 center{0.0, 0.0};
    double radius = 0.0;
    double sweepAngle = 0.0;
    double startAngle = 0.0;
    vnvec::DVec2 origCenter{0.0, 0.0};
    double origRadius = 0.0;
    double origSweepAngle = 0.0;
    double origStartAngle = 0.0;
    double anglePeriodStart = 0.0;

private:
    // The shape of the render object, or of the properties without one.
    bool drawnAsFullCircle() const;
    void dragSector(const DEEntity& part, const vnvec::DVec2& position, const vnvec::DVec2& centre);
    void dragFullCircle(const DEEntity& part, const vnvec::DVec2& position, const vnvec::DVec2& centre);
    void moveSectorStart(double pointerAngle);
    // The sweep to the pointer in [0, 2pi): an end dragged onto the start gives 0, never a full circle.
    void moveSectorEnd(double pointerAngle);
};
