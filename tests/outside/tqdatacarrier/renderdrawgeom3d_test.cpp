#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"

#include "prop.h"
#include "serialstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vndatacarrier::RenderDraw3D;
using vndatacarrier::RenderDrawGeom;
using vndatacarrier::RenderDrawGeom3D;
using vndatacarrier::RenderGeom3D;

struct Fields {
    int type;
    int id;
    const char* label;
};

void expectFields(const RenderDrawGeom& carrier, Fields expected)
{
    EXPECT_EQ(carrier.type, expected.type);
    EXPECT_EQ(carrier.id, expected.id);
    EXPECT_EQ(carrier.label, expected.label);
}

TEST(RenderDrawGeom3D, ConstructorsSetKindIdAndLabel)
{
    expectFields(RenderDraw3D(), {0, 0, ""});
    expectFields(RenderDraw3D(4, 12), {4, 12, ""});
    expectFields(RenderDraw3D(6, 3, "edges"), {6, 3, "edges"});
    expectFields(RenderGeom3D(), {0, 0, ""});
    expectFields(RenderGeom3D(9), {0, 9, ""});
}

// duplicate keeps the class, the fields and the space dimension of 3.
TEST(RenderDrawGeom3D, DuplicateKeepsTheClass)
{
    RenderGeom3D geometry(5);
    geometry.initFaceMap(2)[1] = 8;
    const std::vector<std::shared_ptr<RenderDrawGeom>> originals{std::make_shared<RenderDraw3D>(3, 1, "points"),
                                                                  std::make_shared<RenderGeom3D>(geometry)};
    for (const auto& original : originals) {
        const std::shared_ptr<RenderDrawGeom> copy = original->duplicate();
        ASSERT_NE(copy, original);
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->getClassID(), original->getClassID());
        EXPECT_EQ(copy->getSDim(), 3);
        EXPECT_NE(dynamic_cast<RenderDrawGeom3D*>(copy.get()), nullptr);
        expectFields(*copy, {original->type, original->id, original->label.c_str()});
    }
    auto copied = std::static_pointer_cast<RenderGeom3D>(originals[1]->duplicate());
    EXPECT_EQ(copied->initFaceMap(2), (std::vector<int>{0, 0}));
}

TEST(RenderDrawGeom3D, MapsAreSizedAndWritable)
{
    RenderGeom3D carrier(1);
    std::vector<int>& points = carrier.initPointMap(3);
    points[2] = 7;
    EXPECT_EQ(&carrier.initPointMap(3), &points);
    EXPECT_EQ(points, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(carrier.initEdgeMap(0).size(), 0u);
    EXPECT_EQ(carrier.initDomainMap(1).size(), 1u);
    EXPECT_THROW(carrier.initFaceMap(-1), std::length_error);
}

TEST(RenderDrawGeom3D, GeometryRecordKeepsTheMaps)
{
    RenderGeom3D original(4);
    original.label = "body";
    original.initEdgeMap(2)[0] = 5;
    original.initDomainMap(1)[0] = 2;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    original.serialize(out, options);

    RenderGeom3D copy;
    ISerialBinaryMemoryStream in(bytes);
    copy.deserialize(in);
    expectFields(copy, {0, 4, "body"});
    std::vector<char> again;
    OSerialBinaryMemoryStream copyOut(again);
    copy.serialize(copyOut, options);
    EXPECT_EQ(again, bytes);

    bytes.pop_back();
    RenderGeom3D kept(8);
    kept.initPointMap(1);
    ISerialBinaryMemoryStream truncated(bytes);
    EXPECT_ANY_THROW(kept.deserialize(truncated));
    expectFields(kept, {0, 8, ""});
    EXPECT_EQ(kept.initPointMap(1).size(), 1u);
}

}  // namespace
