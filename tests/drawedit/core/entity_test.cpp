/*
 * Checks what identifies a drawing entity and what is stored or derived for it: the object, part
 * and type triple with its hash, the serialized header, the marking bits and the bounding box. The
 * exact hash values, byte count and field order are fixed here, so a change to any of them shows
 * up as a failure. The last test covers the module id used for error logging.
 */
#include "sketchtestparts.h"
#include "tqdrawedit/deboundingbox.h"
#include "tqdrawedit/drawediterrorlog.h"
#include "tqutil/errorlog.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using M = DEEntityMarking;

// Recomputes the hash step by step. Negative ids are widened to 64-bit unsigned, and each step
// uses the previous h, so the order of the three values matters. For object 7 the first step gives
// 7 + 2654435769 = 2654435776.
std::uint64_t expectedHash(std::int64_t objectId, std::int64_t partId, std::int64_t type)
{
    std::uint64_t h = 0;
    for (std::int64_t v : {objectId, partId, type}) h ^= static_cast<std::uint64_t>(v) + 2654435769ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

TEST(RDEntity, EqualityAndHash)
{
    const RDEntity a{7, -1, DEEntityType::CurveObject};
    EXPECT_EQ(a, (RDEntity{7, -1, DEEntityType::CurveObject}));
    EXPECT_NE(a, (RDEntity{7, 0, DEEntityType::CurveObject}));
    EXPECT_NE(a, (RDEntity{7, -1, DEEntityType::PointObject}));
    EXPECT_EQ(std::hash<RDEntity>()(a), expectedHash(7, -1, 4));
    EXPECT_EQ(std::hash<RDEntity>()({-3, 5, DEEntityType::EdgePart}), expectedHash(-3, 5, 32));
    // A literal result, so that an error shared by the helper and the real hash cannot go
    // unnoticed.
    EXPECT_EQ(std::hash<RDEntity>()({-1, 2, DEEntityType::VertexPart}), 11093822419580ULL);
}

TEST(DEEntity, HeaderRoundTripsIdFirst)
{
    TestRenderObject object(12);
    object.marking = M::Selected | M::Default;
    object.reserved = 9;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    object.serializeRaw(out);
    ASSERT_EQ(bytes.size(), 16u);
    int firstInt = 0;
    // memcpy reads the number without treating the char buffer as an int object.
    std::memcpy(&firstInt, bytes.data(), sizeof firstInt);
    EXPECT_EQ(firstInt, 12);

    // Starts with id 0, so the 12 below can only come from the stream.
    TestRenderObject copy(0);
    ISerialBinaryMemoryStream in(bytes);
    copy.deserializeRaw(in);
    EXPECT_EQ(copy.id, 12);
    EXPECT_EQ(copy.type, DEEntityType::CurveObject);
    EXPECT_EQ(copy.marking, M::Selected | M::Default);
    EXPECT_EQ(copy.reserved, 9);
}

TEST(DEEntity, RenderPolicyAndReferences)
{
    TestRenderObject curve(4);
    DEVertex vertex(&curve, 2, M::None);
    auto edge = TestEdge::straight(curve, {0, 0}, {1, 0});
    EXPECT_EQ(curve.induceRenderPolicyImpl(), 2);
    EXPECT_EQ(vertex.induceRenderPolicyImpl(), 1);
    EXPECT_EQ(edge->induceRenderPolicyImpl(), 1);
    // Part id -1 stands for the object itself; a vertex combines its object's id with its own.
    EXPECT_EQ(curve.getRDEntity(), (RDEntity{4, -1, DEEntityType::CurveObject}));
    EXPECT_EQ(vertex.getRDEntity(), (RDEntity{4, 2, DEEntityType::VertexPart}));
    EXPECT_STREQ(getEntityTypeName(DEEntityType::ConstraintPart), "ConstraintPart");
    // Only single flags have a name; a combination gives a null pointer, which callers must
    // expect.
    EXPECT_EQ(getEntityTypeName(DEEntityType::VertexPart | DEEntityType::EdgePart), nullptr);
    EXPECT_STREQ(getEntityEventTypeName(DEEntityEventType::KeyModifierMask), "KeyModifierMask");
}

TEST(DESketchPart, MarkingMask)
{
    EXPECT_EQ(DESketchPart::getMarkingMask(false, true, true, false, false, false), M::None);
    EXPECT_EQ(DESketchPart::getMarkingMask(true, false, false, true, false, false),
              M::Auxiliary | M::Undraggable | M::Unpickable | M::Fixed | M::None);
    // Differs from the case above only in the last two arguments, which together add Extra1 and
    // Extra2.
    EXPECT_EQ(DESketchPart::getMarkingMask(true, false, false, true, true, true),
              M::Auxiliary | M::Undraggable | M::Unpickable | M::Fixed | M::Extra1 | M::Extra2);
}

TEST(DEBoundingBox, ConstructionOrdersBounds)
{
    // The arguments are two x values and then two y values, each pair in either order.
    const DEBoundingBox box(3, 1, 5, 2);
    EXPECT_EQ(box.getMinX(), 1);
    EXPECT_EQ(box.getMaxX(), 3);
    EXPECT_EQ(box.getMinY(), 2);
    EXPECT_EQ(box.getMaxY(), 5);
    EXPECT_TRUE(box.isValid());
    const DEBoundingBox empty;
    EXPECT_FALSE(empty.isValid());
    // An empty box reads as 0 on its getters, so only isValid distinguishes it from a real box at
    // the origin.
    EXPECT_EQ(empty.getMinX(), 0);
    EXPECT_EQ(empty.getMaxY(), 0);
}

TEST(DEBoundingBox, MergeAndExpand)
{
    DEBoundingBox box;
    box.merge(DEBoundingBox(0, 1, 0, 1));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.getMaxX(), 1);
    // Merging an empty box changes nothing; its zeros are not taken as a point.
    box.merge(DEBoundingBox());
    EXPECT_EQ(box.getMinX(), 0);
    EXPECT_EQ(box.getMaxY(), 1);
    box.merge(DEBoundingBox(-2, 0.5, 0.5, 3));
    EXPECT_EQ(box.getMinX(), -2);
    EXPECT_EQ(box.getMaxY(), 3);

    DEBoundingBox point;
    point.expandWithPoint({2, -1});
    EXPECT_TRUE(point.isValid());
    // The first point replaces the empty state: the minimum is 2, not the 0 that an empty box
    // reports.
    EXPECT_EQ(point.getMinX(), 2);
    EXPECT_EQ(point.getMaxX(), 2);
    EXPECT_EQ(point.getMinY(), -1);
    point.expandWithPoint({0, 4});
    EXPECT_EQ(point.getMinX(), 0);
    EXPECT_EQ(point.getMaxY(), 4);
}

TEST(DEBoundingBox, IntersectsAndContains)
{
    const DEBoundingBox a(0, 1, 0, 1);
    const DEBoundingBox touching(1, 2, 0, 1);
    const DEBoundingBox apart(1.5, 2, 0, 1);
    const DEBoundingBox empty;
    // Bounds are inclusive, so a shared side is enough to intersect.
    EXPECT_TRUE(a.intersects(touching));
    EXPECT_FALSE(a.intersects(apart));
    EXPECT_FALSE(a.intersects(empty));
    EXPECT_FALSE(empty.intersects(a));
    // An empty box intersects nothing and contains nothing, itself included, yet a valid box
    // contains it.
    EXPECT_TRUE(a.contains(empty));
    EXPECT_FALSE(empty.contains(empty));
    EXPECT_FALSE(empty.contains(a));
    EXPECT_TRUE(a.contains(DEBoundingBox(0, 1, 0.2, 0.8)));
    EXPECT_FALSE(a.contains(touching));
}

TEST(ErrorLoggerId, RegistersOneModule)
{
    const int id = vndrawedit::ErrorLoggerId();
    EXPECT_GE(id, 0);
    EXPECT_EQ(vndrawedit::ErrorLoggerId(), id);
    const char* subModules[] = {"drawedit", ""};
    // Registering the same name again returns the existing id, which shows under which name
    // ErrorLoggerId registered.
    EXPECT_EQ(vnutil::ErrorLog::getInstance()->registerModule("drawedit", subModules), id);
}
