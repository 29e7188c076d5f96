#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/serialstream.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class DEEntity;
class DEVertex;
class FreeDERenderObject;
class FreeDrawEditFeature;
class FreeDrawEditManager;

// The type number at the head of a feature's incoming property bytes; 1 names no feature.
enum class FreeDrawEditFeatureType : std::int32_t {
    Rectangle = 0,
    Square = 2,
    Circle = 3,
    Polygon = 4,
    CircularArc = 5,
    Point = 6,
    BezierCurve = 7,
    Ellipse = 8,
    LineSegment = 9,
    InterpolationCurve = 10,
    CompositeCurve = 11,
};

// What one feature moves in a move of the selection.
struct EntitiesToMove {
    // Render objects moved whole, through moveObject.
    std::vector<int> objectIndices;
    // Draw vertices of object 0 moved on their own, through dragEntity.
    std::set<int> vertexIndices;
    // Their positions at the start of the move, in the set's order.
    std::vector<vnvec::DVec2> origVertexPositions;
};

// The state of a move, owned by the manager while the move runs.
struct MoveState {
    std::map<FreeDrawEditFeature*, EntitiesToMove> entitiesToMove;
    // The features owning the chosen objects: updated after each step, reported by getChanges.
    std::set<FreeDrawEditFeature*> movedFeatures;
    std::vector<FreeDERenderObject*> movedObjects;
};

// Writes property bytes into a buffer of known size; a write beyond its end throws
// "TOLVEX_assertion_failure" and writes nothing.
class TQDRAWEDIT_API OSerialBinaryByteStream : public OSerialBinaryStream {
public:
    OSerialBinaryByteStream(unsigned char* begin, std::uint64_t size);
    void writeBytes(const unsigned char* data, unsigned long n) override;
    std::uint64_t written() const { return written_; }

private:
    unsigned char* cursor_;
    std::uint64_t remaining_;
    std::uint64_t written_ = 0;
};

// Reads property bytes from a range; a read of more bytes than remain throws
// "Error_reading_file" and keeps the cursor and the count. It notes whether every double it
// read was finite, for its reader to refuse the record that was not.
class TQDRAWEDIT_API ISerialBinaryByteStream : public ISerialBinaryStream {
public:
    ISerialBinaryByteStream(const unsigned char* begin, std::uint64_t remaining);
    void readBytes(char* data, unsigned long n) override;
    void readDouble(double& value) override;
    void readDoubleArray(double* values, int n) override;
    std::uint64_t remaining() const { return remaining_; }
    // The short-read error unless n bytes remain: a count read from the bytes is checked
    // against what can follow before anything is sized by it.
    void requireRemaining(std::uint64_t n) const;
    // No NaN or infinity among the doubles read so far.
    bool readFiniteOnly() const { return finiteOnly_; }

private:
    void noteFinite(const double* values, int n);

    const unsigned char* cursor_;
    std::uint64_t remaining_;
    bool finiteOnly_ = true;
};

// One shape of a free-drawing sketch: its properties, their bytes, its render objects and what
// drags and moves do to it. Object access goes through getNumObjects, getObjectIds and
// getObjectByIndex, which features keeping their objects elsewhere override.
class TQDRAWEDIT_API FreeDrawEditFeature {
public:
    FreeDrawEditFeature(FreeDrawEditManager& manager, int featureId);
    // Moves the render objects over slot by slot; other keeps its slots, every one emptied.
    FreeDrawEditFeature(FreeDrawEditFeature&& other) noexcept;
    // Takes the id and appends other's render objects to its own.
    FreeDrawEditFeature& operator=(FreeDrawEditFeature&& other) noexcept;
    FreeDrawEditFeature(const FreeDrawEditFeature&) = delete;
    FreeDrawEditFeature& operator=(const FreeDrawEditFeature&) = delete;
    virtual ~FreeDrawEditFeature();

    // The property bytes, without the type number; exactly getPropertiesStreamSize() of them.
    virtual void getProperties(OSerialBinaryByteStream& out) = 0;
    virtual std::uint64_t getPropertiesStreamSize() const = 0;
    // The property bytes after the type number.
    virtual void setProperties(ISerialBinaryByteStream& in) = 0;
    virtual void setPropertiesPreTransformation() = 0;
    virtual void restorePropertiesPreTransformation() = 0;
    virtual void createObjects(const std::vector<int>& objectIds) = 0;
    virtual void updateObjects() = 0;
    // The box of every render object.
    virtual void updateBoundingBox();
    virtual void updateFeatureProps() = 0;
    virtual void preDragEntity(const vnvec::DVec2& startPosition);
    virtual void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                            const vnvec::DVec2& startPosition, bool flag1, bool flag2) = 0;
    virtual void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                   MoveState& moveState) = 0;
    // Render object objectIndex at its pre-transformation geometry displaced by delta.
    virtual void moveObject(int objectIndex, const vnvec::DVec2& delta) = 0;
    virtual bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) = 0;
    virtual int getFeatureId() const;
    // Empty slots included.
    virtual int getNumObjects() const;
    // The ids of the non-empty slots, in slot order.
    virtual std::vector<int> getObjectIds() const;
    // Null for an empty slot; "TOLVEX_assertion_failure" outside the slots.
    virtual FreeDERenderObject* getObjectByIndex(int index) const;
    virtual bool allowsVertexXYSnapping() const;

    FreeDrawEditManager& manager;
    int featureId;
    std::vector<std::unique_ptr<FreeDERenderObject>> renderObjects;

protected:
    // This feature's entry of the move state, created when missing.
    EntitiesToMove& entitiesToMove(MoveState& moveState);
    // Registers object 0 to move whole, no vertex on its own.
    void moveWhole(MoveState& moveState);
    // For a first object id of 0 (or none): exactly one slot, the first kept, and true.
    bool keepSingleSlotWithout(const std::vector<int>& objectIds);
    // Object 0, or null for an empty slot or none.
    FreeDERenderObject* firstObject() const;
};

// A feature that can also be a child of a composite curve.
class TQDRAWEDIT_API FreeDECurveComponent : public FreeDrawEditFeature {
public:
    using FreeDrawEditFeature::FreeDrawEditFeature;

    virtual const DEVertex* getStartVertex() const = 0;
    virtual const DEVertex* getEndVertex() const = 0;
    virtual vnvec::DVec2 getOrigStartVertexCoord() const = 0;
    virtual vnvec::DVec2 getOrigEndVertexCoord() const = 0;
    // Whether a drag at an end keeps the other end in place; false here.
    virtual bool requiresEndpointPreservingDrag() const;
};
