/*
 * Feeds small STL contents to StlReader and checks its two conversions, one to geometries and one
 * to mesh data. The fixture sets up the libraries and puts a TolvexGeomUtil into a global pointer
 * for the length of a test. A test reads a file, converts it with a set of properties, then looks
 * at the counts, the labels and the properties written back. Contents that parse but hold no
 * triangle must fail in the conversion, not in the reading.
 */
#include "tqgeom/stlreader.h"

#include "geommeshimporttesting.h"
#include "stltesting.h"
#include "thrown.h"
#include "tqgeom/geom3.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include <gtest/gtest.h>

namespace {

using stltesting::DVec3;
using stltesting::stlBinary;
using stltesting::stlFacet;
using Strings = std::vector<std::string>;

// The closed cube of side 2 as one ASCII solid.
std::string stlconvertCube()
{
    const std::vector<DVec3> corners = geommeshimporttesting::geomimportCubePoints(2);
    std::string out = "solid box\n";
    // Each facet spells out its own three corners, so the text has 36 vertex lines for 8 distinct
    // points and the reader has to find the shared ones again.
    for (const auto& t : geommeshimporttesting::geomimportCubeTriangles())
        out += stlFacet(corners[static_cast<std::size_t>(t[0])], corners[static_cast<std::size_t>(t[1])],
                        corners[static_cast<std::size_t>(t[2])]);
    return out + "endsolid box\n";
}

class StlConvertTest : public stltesting::StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        // Called for its side effect: it initializes the util and geom libraries. The returned
        // properties are dropped.
        geommeshimporttesting::geomimportOptions();
        // The pointer is global, so the former value is kept and put back in TearDown; otherwise
        // the replacement would stay in place for later tests of the process.
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
    }
    void TearDown() override
    {
        ITolvexGeomUtil::theTolvexGeomUtil = saved_;
        StlTest::TearDown();
    }

    vnutil::RunInfo run;

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

TEST_F(StlConvertTest, CubeBecomesOneGeometry)
{
    const auto reader = read(stlconvertCube());
    vnbase::Prop prop;
    // Values from the caller arrive unchecked.
    prop.init<double>("stltolrel", 0.5);
    prop.init<double>("snaptol", 0.001);
    reader->convertToGeoms(prop, run);
    // The 0.5 passed in does not survive: the same set comes back with 1e-8. The snaptol of 0.001
    // comes back under the name repairtol.
    EXPECT_EQ(prop.getDouble("stltolrel"), 1e-8);
    EXPECT_EQ(prop.getDouble("stltolabs"), 0.0);
    EXPECT_EQ(prop.getInt("creategeom"), 1);
    EXPECT_EQ(prop.getDouble("repairtol"), 0.001);
    ASSERT_EQ(reader->getGeoms().size(), 1u);
    const std::shared_ptr<Geom3>& cube = reader->getGeoms()[0];
    // The 12 triangles join in pairs to 6 faces, so the diagonals of the sides are not counted
    // among the 12 edges.
    EXPECT_EQ(cube->getNumVtx(), 8);
    EXPECT_EQ(cube->getNumEdg(), 12);
    EXPECT_EQ(cube->getNumEnt(2), 6);
    EXPECT_EQ(reader->vtxPt[0].size(), 8u);

    const auto again = read(stlconvertCube());
    vnbase::Prop tooLarge;
    tooLarge.init<double>("stltolrel", 2);
    // 0.5 was accepted above, 2 is refused, and the refusal leaves no geometry behind.
    EXPECT_EQ(thrownBy([&] { again->convertToGeoms(tooLarge, run); }).getMessage(0), "Invalid_property_value");
    EXPECT_TRUE(again->getGeoms().empty());
}

TEST_F(StlConvertTest, MeshDataKeepsTheLabelsOfSolidsWithTriangles)
{
    // The second solid's only facet is a needle that the cleaning removes.
    const std::string file = "solid first\n" + stlFacet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}) +
                             stlFacet({1, 0, 0}, {1, 1, 0}, {0, 1, 0}) + "endsolid first\nsolid second\n" +
                             stlFacet({5, 0, 0}, {7, 0, 0}, {6, 0, 0}) + "endsolid second\nsolid third\n" +
                             stlFacet({0, 0, 1}, {1, 0, 1}, {0, 1, 1}) + "endsolid third\n";
    const auto reader = read(file);
    vnbase::Prop prop, out;
    Array<double, 2> points;
    reader->convertToMeshData(prop, out, run, points);
    // Triangles keep the index of their solid in the file: 1 is skipped, not closed up, although
    // the labels below list just the two solids that still have triangles.
    EXPECT_EQ(reader->triFac, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(reader->triElem[0].size(), 3u);
    EXPECT_EQ(points.dims()[1], reader->pts.size());
    // The old entry must vanish, which shows that the labels replace the contents of the vector
    // instead of being appended.
    Strings names{"stale"};
    reader->getSelectionLabels(names);
    EXPECT_EQ(names, (Strings{"first", "third"}));
    EXPECT_EQ(out.getDouble("stltolabs"), 1e-8);
    EXPECT_EQ(reader->vtxPt, std::vector<std::vector<int>>(1));
}

TEST_F(StlConvertTest, FilesWithoutTrianglesFailBothConversions)
{
    for (const bool geometry : {true, false}) {
        // A binary file with a count of 0 reads without an error. Reading outside thrownBy makes
        // sure that the exception caught below comes from the conversion.
        const auto reader = read(stlBinary("", 0, {}));
        vnbase::Prop prop, out;
        Array<double, 2> points;
        const vnbase::Exception e = thrownBy([&] {
            if (geometry)
                reader->convertToGeoms(prop, run);
            else
                reader->convertToMeshData(prop, out, run, points);
        });
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
        EXPECT_EQ(e.getDetails().front(), "STL file is empty.");
    }
}

}  // namespace
