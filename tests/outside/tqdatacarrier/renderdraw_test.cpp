/*
 * Tests the drawing carriers for one, two and three dimensions through their shared RenderDrawGeom
 * base: construction, duplication, the entity maps and the binary record. The helpers recordOf and
 * read work on any Serializable, so carriers and RenderMeshCollection go through the same round
 * trip. Calling a map's init method again zeroes it, so stored maps are compared by the bytes of a
 * second record and not by asking for them. A shortened record must throw and leave the target's
 * fields alone.
 */
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/rendermeshcollection.h"

#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vndatacarrier::RenderDraw1D;
using vndatacarrier::RenderDraw2D;
using vndatacarrier::RenderDraw3D;
using vndatacarrier::RenderDrawGeom;
using vndatacarrier::RenderDrawGeom1D;
using vndatacarrier::RenderDrawGeom2D;
using vndatacarrier::RenderDrawGeom3D;
using vndatacarrier::RenderGeom3D;
using vndatacarrier::RenderMeshCollection;

// The expected values of the three fields that the carriers share, in the order type, id, label.
struct Fields {
    int type;
    int id;
    const char* label;
};

// Serializes with default options through the base reference, so the virtual call picks the
// object's own format.
std::vector<char> recordOf(const vnbase::Serializable& object)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    object.serialize(out, options);
    return bytes;
}

void read(vnbase::Serializable& object, const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    object.deserialize(in);
}

// Takes the base class, so one check serves carriers of every dimension. The label is compared by
// content.
void expectFields(const RenderDrawGeom& carrier, Fields expected)
{
    EXPECT_EQ(carrier.type, expected.type);
    EXPECT_EQ(carrier.id, expected.id);
    EXPECT_EQ(carrier.label, expected.label);
}

TEST(RenderDraw, ConstructorsSetKindIdAndLabel)
{
    expectFields(RenderDraw3D(), {0, 0, ""});
    expectFields(RenderDraw3D(4, 12), {4, 12, ""});
    expectFields(RenderDraw3D(6, 3, "edges"), {6, 3, "edges"});
    expectFields(RenderDraw2D(), {0, 0, ""});
    expectFields(RenderDraw2D(8, 2), {8, 2, ""});
    expectFields(RenderDraw2D(9, 5, "curves"), {9, 5, "curves"});
    expectFields(RenderDraw1D(), {0, 0, ""});
    expectFields(RenderDraw1D(11, 7), {11, 7, ""});
    expectFields(RenderDraw1D(10, 1, "points"), {10, 1, "points"});
    expectFields(RenderGeom3D(), {0, 0, ""});
    // The single argument is the id; the type stays 0, unlike the two-argument constructors above,
    // which take the type first.
    expectFields(RenderGeom3D(9), {0, 9, ""});
}

// duplicate keeps the class, the fields and the space dimension.
TEST(RenderDraw, DuplicateKeepsTheClass)
{
    RenderGeom3D geometry(5);
    // The init call returns a reference to the map, so this writes 8 into the geometry itself,
    // before the case table copies it.
    geometry.initFaceMap(2)[1] = 8;
    struct Case {
        std::shared_ptr<RenderDrawGeom> original;
        const char* classId;
        int sdim;
    };
    // The pointers are held as the base type, so duplicate has to find the real class by virtual
    // dispatch.
    const std::vector<Case> cases{{std::make_shared<RenderDraw3D>(3, 1, "points"), "RenderDraw3D", 3},
                                  {std::make_shared<RenderGeom3D>(geometry), "RenderGeom3D", 3},
                                  {std::make_shared<RenderDraw2D>(7, 2, "faces"), "RenderDraw2D", 2},
                                  {std::make_shared<RenderDraw1D>(10, 4, "edges"), "RenderDraw1D", 1}};
    for (const auto& [original, classId, sdim] : cases) {
        const std::shared_ptr<RenderDrawGeom> copy = original->duplicate();
        ASSERT_NE(copy, original);
        const RenderDrawGeom& copied = *copy;
        const RenderDrawGeom& source = *original;
        // For a reference to a polymorphic object typeid gives the dynamic type, so a copy cut
        // down to its base class would fail here.
        EXPECT_EQ(typeid(copied), typeid(source));
        EXPECT_EQ(copy->getClassID(), classId);
        EXPECT_EQ(copy->getSDim(), sdim);
        // Exactly one of the three casts may succeed, the one for the carrier's own dimension.
        EXPECT_EQ(dynamic_cast<RenderDrawGeom3D*>(copy.get()) != nullptr, sdim == 3);
        EXPECT_EQ(dynamic_cast<RenderDrawGeom2D*>(copy.get()) != nullptr, sdim == 2);
        EXPECT_EQ(dynamic_cast<RenderDrawGeom1D*>(copy.get()) != nullptr, sdim == 1);
        expectFields(*copy, {original->type, original->id, original->label.c_str()});
    }
    // Case 1 holds the RenderGeom3D, which makes the static cast valid; a change in the order of
    // the table must be followed here.
    auto copied = std::static_pointer_cast<RenderGeom3D>(cases[1].original->duplicate());
    EXPECT_EQ(copied->initFaceMap(2), (std::vector<int>{0, 0}));
}

TEST(RenderDrawGeom3D, MapsAreSizedAndWritable)
{
    RenderGeom3D carrier(1);
    std::vector<int>& points = carrier.initPointMap(3);
    points[2] = 7;
    // The second call returns the same vector, so the reference taken earlier stays usable, but
    // its values start over: the 7 is gone.
    EXPECT_EQ(&carrier.initPointMap(3), &points);
    EXPECT_EQ(points, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(carrier.initEdgeMap(0).size(), 0u);
    EXPECT_EQ(carrier.initDomainMap(1).size(), 1u);
    // A negative count throws std::length_error, not the assertion failure used for bad indices
    // elsewhere.
    EXPECT_THROW(carrier.initFaceMap(-1), std::length_error);
}

TEST(RenderDrawGeom3D, GeometryRecordKeepsTheMaps)
{
    RenderGeom3D original(4);
    original.label = "body";
    original.initEdgeMap(2)[0] = 5;
    original.initDomainMap(1)[0] = 2;
    std::vector<char> bytes = recordOf(original);

    RenderGeom3D copy;
    read(copy, bytes);
    expectFields(copy, {0, 4, "body"});
    // Writing the copy again must give the same bytes, which covers the edge and domain maps
    // without resetting them.
    EXPECT_EQ(recordOf(copy), bytes);

    // One missing byte at the end is enough to make the read fail, after nearly all of the record
    // has been available.
    bytes.pop_back();
    RenderGeom3D kept(8);
    kept.initPointMap(1);
    EXPECT_ANY_THROW(read(kept, bytes));
    expectFields(kept, {0, 8, ""});
    EXPECT_EQ(kept.initPointMap(1).size(), 1u);
}

TEST(RenderMeshCollection, KeepsItsSpaceDimensionThroughItsRecord)
{
    // A default collection has dimension 0 until a record is read into it.
    EXPECT_EQ(RenderMeshCollection().getSDim(), 0);
    const RenderMeshCollection original(2);
    EXPECT_EQ(original.getClassID(), "RenderMeshCollection");
    std::vector<char> bytes = recordOf(original);
    RenderMeshCollection copy;
    read(copy, bytes);
    EXPECT_EQ(copy.getSDim(), 2);

    bytes.pop_back();
    RenderMeshCollection kept(3);
    EXPECT_ANY_THROW(read(kept, bytes));
    EXPECT_EQ(kept.getSDim(), 3);
}

}  // namespace
