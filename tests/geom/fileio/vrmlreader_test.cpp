/*
 * Builds vngeom::VrmlReader objects from scene texts and checks what they refuse, which points and
 * triangles they hold and what their conversions produce. The constructor does the reading, so a
 * bad file shows as an exception from the fixture's read, while convertToGeoms and
 * convertToMeshData come afterwards and report through run. The fixture replaces a global geometry
 * utility for the length of a test and puts the former one back.
 */
#include "tqgeom/vrmlreader.h"

#include "geommeshimporttesting.h"
#include "tempdir.h"
#include "thrown.h"
#include "tqgeom/geom3.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class VrmlReaderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        geommeshimporttesting::geomimportOptions();
        // The former utility must be saved before it is overwritten, since TearDown restores it
        // for tests that run later in the same process.
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
    }
    void TearDown() override
    {
        ITolvexGeomUtil::theTolvexGeomUtil = saved_;
        TempDirTest::TearDown();
    }

    // The text overwrites in.wrl on each call, so a test can build several readers in turn.
    // Exceptions of the constructor pass through to the caller.
    std::unique_ptr<vngeom::VrmlReader> read(const std::string& content)
    {
        write("in.wrl", content);
        return std::make_unique<vngeom::VrmlReader>(widePath(L"in.wrl"));
    }
    std::string refusal(const std::string& content)
    {
        return thrownBy([&] { read(content); }).getMessage(0);
    }
    // The detail of the refusal after the file's name: ", line 3", ", face 2", empty for the name
    // alone; the whole detail when it does not begin with the name.
    std::string placeOfRefusal(const std::string& content)
    {
        const std::string detail = thrownBy([&] { read(content); }).getDetail(0);
        const std::string name = file("in.wrl").string();
        return detail.compare(0, name.size(), name) == 0 ? detail.substr(name.size()) : detail;
    }

    // Collects the messages of the conversions. GoogleTest builds a new fixture for each test, so
    // none carry over from another test.
    geommeshimporttesting::GeomimportRun run;

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

// Four points, so the valid indices in the face lists of these tests are 0 to 3.
const std::string vrmlreaderPoints = "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] }\n";

std::string vrmlreaderFaces(const std::string& indices)
{
    return vrmlreaderPoints + "IndexedFaceSet { coordIndex [ " + indices + " ] }\n";
}

// The list is taken in groups of four, three corners and a -1. In "0, 1, 2, 3, -1" the fourth
// entry is 3, in "0, -1, 2, -1" a corner is -1, and 4 lies past the last point. Faces are numbered
// from 1 in the refusal.
TEST_F(VrmlReaderTest, FacesMustBeTrianglesOfPointNumbersClosedByMinusOne)
{
    // Each refused face list with the first face that is no triangle closed by -1.
    const std::pair<const char*, const char*> refused[] = {
        {"0, 1, 2, 3, -1", ", face 1"}, {"0, 1, 2, -1, 0, 2, 3", ", face 2"}, {"0, 1, 4, -1", ", face 1"},
        {"0, -1, 2, -1", ", face 1"},   {"0, 1, 2, 3", ", face 1"},           {"0, 1, 2, -1, 1, 2, 3, 0", ", face 2"}};
    for (const auto& [indices, place] : refused) {
        EXPECT_EQ(refusal(vrmlreaderFaces(indices)), "Error_parsing_file") << indices;
        EXPECT_EQ(placeOfRefusal(vrmlreaderFaces(indices)), place) << indices;
    }
    // The second dimension counts points or triangles and the first selects the coordinate or
    // corner, so (0, 3) is the x of point 3. The closing -1 entries are not stored in tri.
    const auto reader = read(vrmlreaderFaces("0, 1, 2, -1, 2, 1, 3, -1"));
    EXPECT_EQ(reader->getPtCoord().dims()[1], 4u);
    EXPECT_EQ(reader->getPtCoord()(0, 3), 1.0);
    ASSERT_EQ(reader->tri.dims()[1], 2u);
    EXPECT_EQ((std::vector<int>{reader->tri(0, 1), reader->tri(1, 1), reader->tri(2, 1)}), (std::vector<int>{2, 1, 3}));
}

TEST_F(VrmlReaderTest, RefusalsByHeaderPathAndContent)
{
    // The header alone does not bring this message: below, a V2.0 file that parses but has no
    // points gets the general error, as does one whose header says utf instead of utf8.
    EXPECT_EQ(refusal("#VRML V2.0 utf8 rest\nTransform { children [ Shape { } ] }\n"), "VRML_version_2.0_is_not_supported");
    // Each refused file with the line where reading stopped, or nothing after the file's name
    // when it parses but holds no points; LF, CR and CR LF end lines.
    const std::pair<std::string, const char*> refused[] = {
        {"#VRML V2.0 utf\nTransform { children [ Shape { } ] }\n", ", line 2"},
        {"#VRML V2.0 utf8\nCube { }\n", ""},
        {"", ""},
        {"Coordinate3 { }", ""},
        {"#VRML V1.0 ascii\r\n\r\nSeparator {\r  # note\r\n\n  Coordinate3 { point [ 0 0 0, 1 0 ] }\n}\n", ", line 6"},
        {"Separator {\n  Coordinate3 { point [ 0 0 0 ] }\n  \"quoted\n text\" }\n", ", line 4"},
    };
    for (const auto& [content, place] : refused) {
        EXPECT_EQ(refusal(content), "Error_parsing_file") << content;
        EXPECT_EQ(placeOfRefusal(content), place) << content;
    }
    // An empty path gives a different error from a path whose file does not exist; only the latter
    // is reported as a file that cannot be opened.
    EXPECT_EQ(thrownBy([] { vngeom::VrmlReader(L""); }).getMessage(0), "Internal_geometry_error");
    const vnbase::Exception missing = thrownBy([&] { vngeom::VrmlReader(widePath(L"none.wrl")); });
    EXPECT_EQ(missing.getMessage(0), "Cannot_open_VRML_file");
    EXPECT_NE(missing.getDetails().front().find("none.wrl"), std::string::npos);
}

TEST_F(VrmlReaderTest, PointsWithoutFacesOnlyWarn)
{
    // Points alone are enough for the constructor, unlike a file without points, which it refuses.
    // Both conversions then warn instead of throwing.
    const auto reader = read(vrmlreaderPoints);
    vnbase::Prop prop;
    reader->convertToGeoms(prop, run.run);
    reader->convertToMeshData(prop, run.run);
    EXPECT_TRUE(reader->getGeoms().empty());
    EXPECT_EQ(run.messages(), (Strings{"Warning: VRML file is empty.", "Warning: VRML file is empty."}));
}

TEST_F(VrmlReaderTest, ConversionsCountTheTriangles)
{
    vnbase::Prop prop;
    read(vrmlreaderFaces("0, 1, 2, -1"))->convertToMeshData(prop, run.run);
    read(vrmlreaderFaces("0, 1, 2, -1, 2, 1, 3, -1"))->convertToMeshData(prop, run.run);
    EXPECT_EQ(run.messages(), (Strings{"VRML file contains 1 triangle.", "VRML file contains 2 triangles."}));
}

// A cube in a Separator of its own, after the transformation given.
std::string vrmlreaderCubePart(const std::string& transform = "")
{
    // The transformation stands inside the Separator and before the points, so it moves this part
    // and ends with it.
    std::string out = "Separator {\n" + transform + " Coordinate3 { point [\n";
    for (const auto& p : geommeshimporttesting::geomimportCubePoints(2))
        out += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ",\n";
    out += "] }\n IndexedFaceSet { coordIndex [\n";
    for (const auto& t : geommeshimporttesting::geomimportCubeTriangles())
        out += std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) + ", -1,\n";
    return out + "] }\n}\n";
}

std::string vrmlreaderCube() { return "#VRML V1.0 ascii\n" + vrmlreaderCubePart(); }

TEST_F(VrmlReaderTest, CubeBecomesOneGeometry)
{
    const auto reader = read(vrmlreaderCube());
    vnbase::Prop prop = geommeshimporttesting::geomimportOptions();
    reader->convertToGeoms(prop, run.run);
    EXPECT_EQ(prop.getInt("creategeom"), 1);
    ASSERT_EQ(reader->getGeoms().size(), 1u);
    EXPECT_EQ(reader->getGeoms()[0]->getNumVtx(), 8);
    EXPECT_EQ(run.messages().front(), "VRML_file_contains_X_triangles#12");

    // The first entry is now the message of this conversion, so the earlier call to messages has
    // already taken those of the cube.
    const auto single = read(vrmlreaderFaces("0, 1, 2, -1"));
    vnbase::Prop plain = geommeshimporttesting::geomimportOptions();
    single->convertToGeoms(plain, run.run);
    EXPECT_EQ(run.messages().front(), "VRML_file_contains_1_triangle");

    // Known to the option schema, validated by no import.
    vnbase::Prop stray;
    // The same cube converts without error above, so the exception can only come from this
    // property.
    stray.init<std::string>("solidify", "on");
    EXPECT_EQ(thrownBy([&] { read(vrmlreaderCube())->convertToGeoms(stray, run.run); }).getMessage(0),
              "Unknown_or_unsupported_property");
}

TEST_F(VrmlReaderTest, PartsInSeparatorsStandWhereTheirTransformsPlaceThem)
{
    const auto reader = read("#VRML V1.0 ascii\n" + vrmlreaderCubePart() +
                             vrmlreaderCubePart("Transform { translation 10 0 0 }"));
    // Two cubes of 8 points: point p of the second is column p + 8, moved by 10 in x alone.
    ASSERT_EQ(reader->ptCoord.dim(1), 16u);
    for (std::size_t p = 0; p < 8; ++p) {
        EXPECT_EQ(reader->ptCoord(0, p + 8), reader->ptCoord(0, p) + 10) << p;
        EXPECT_EQ(reader->ptCoord(1, p + 8), reader->ptCoord(1, p)) << p;
    }
    ASSERT_EQ(reader->tri.dim(1), 24u);
    // Triangles 12 to 23 belong to the second cube and repeat the first 12 with 8 added to each
    // corner. Without that shift they would refer to the first cube's points.
    for (std::size_t t = 12; t < 24; ++t)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(reader->tri(k, t), reader->tri(k, t - 12) + 8);
    vnbase::Prop prop = geommeshimporttesting::geomimportOptions();
    reader->convertToGeoms(prop, run.run);
    // Both parts end up in one geometry with all 16 vertices, not in one geometry per part.
    ASSERT_EQ(reader->getGeoms().size(), 1u);
    EXPECT_EQ(reader->getGeoms()[0]->getNumVtx(), 16);
}

}  // namespace
