/*
 * Checks how checkGeomImport fills in, derives and refuses the options of a mesh import. Each test
 * builds a Prop, sets a few options or none, passes it in with a space dimension, and then reads
 * the same Prop back or catches the exception. The Prop is completed in place, so a second call
 * sees the values the first one left there. The utility and geometry libraries are initialised
 * once, before the first test uses a Prop.
 */
#include "tqgeom/geommeshimport.h"

#include "thrown.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/exception.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vngeom::GeomMeshImport;
using Strings = std::vector<std::string>;

class GeomImportOptionsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vnutil::initializeUtil();
        vngeom::initializeGeom();
    }
};

TEST_F(GeomImportOptionsTest, EmptySetsGetTheImportDefaultsOfTheirDimension)
{
    vnbase::Prop solid;
    GeomMeshImport::checkGeomImport(solid, 3, true);
    EXPECT_EQ(solid.getString("edge"), "none");
    EXPECT_EQ(solid.getString("coercion"), "solid");
    EXPECT_EQ(solid.getInt("simplify"), 0);
    EXPECT_EQ(solid.getDouble("repairtol"), 1e-5);
    EXPECT_EQ(solid.getDouble("planarangle"), 2e-5);
    EXPECT_EQ(solid.getDouble("minareaextr"), 0.01);
    EXPECT_EQ(solid.getInt("keepsolid"), 1);
    EXPECT_EQ(solid.getInt("keepbnd"), 1);
    EXPECT_EQ(solid.getInt("keepfree"), 0);
    EXPECT_EQ(solid.getInt("facepartition"), 0);
    EXPECT_EQ(solid.getVectorString("out"), (Strings{"solids", "faces"}));
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"neighangle", 0.35}, {"faceangle", 1.8}, {"facecleanup", 0.01}, {"gtol", 1e-10},
             {"extrangle", 0.01}, {"facecurv", 0.2}, {"minareacurv", 1.0}, {"minareaplane", 0.005},
             {"importtol", 1e-5}, {"restol", 1e-4}})
        EXPECT_EQ(solid.getDouble(name), value) << name;
    EXPECT_EQ(solid.getString("clean"), "on");
    EXPECT_EQ(solid.getString("geomrep"), "nurbs");
    EXPECT_EQ(solid.getString("cell"), "");
    EXPECT_EQ(solid.getInt("sdim"), 2);
    // These two get no default, so got() still tells whether the caller gave them.
    EXPECT_FALSE(solid.got("layers"));
    EXPECT_FALSE(solid.got("snaptol"));

    vnbase::Prop planar;
    GeomMeshImport::checkGeomImport(planar, 2, true);
    // The dimension picks the boundary type: faces and "solid" in 3D become curves and "curve" in
    // 2D.
    EXPECT_EQ(planar.getString("coercion"), "curve");
    EXPECT_EQ(planar.getVectorString("out"), (Strings{"solids", "curves"}));

    // Checked again, the values stay.
    GeomMeshImport::checkGeomImport(planar, 2, true);
    EXPECT_EQ(planar.getVectorString("out"), (Strings{"solids", "curves"}));
    EXPECT_EQ(planar.getDouble("repairtol"), 1e-5);

    // The import's own bounds hold for the import only.
    vnbase::Prop other;
    // Checked directly on the Prop, the same option gets 0.01 instead of the import's 2e-5.
    other.check("planarangle", true);
    EXPECT_EQ(other.getDouble("planarangle"), 0.01);
}

TEST_F(GeomImportOptionsTest, GivenOptionsShapeTheDerivedOnes)
{
    vnbase::Prop free;
    // Keeping free objects adds the lower dimensions to "out": curves and points in 3D.
    free.initString("keepfree", "on");
    GeomMeshImport::checkGeomImport(free, 3, true);
    EXPECT_EQ(free.getVectorString("out"), (Strings{"solids", "faces", "curves", "points"}));

    vnbase::Prop planarFree;
    planarFree.initString("keepfree", "on");
    // Without solids "out" loses "solids", while curves stay because keepbnd is on by default.
    planarFree.initString("keepsolid", "off");
    GeomMeshImport::checkGeomImport(planarFree, 2, true);
    EXPECT_EQ(planarFree.getVectorString("out"), (Strings{"curves", "points"}));

    vnbase::Prop snap;
    snap.initDouble("snaptol", 0.001);
    // The snap tolerance wins even over an explicit repairtol: 0.01 is replaced by 0.001.
    snap.initDouble("repairtol", 0.01);
    GeomMeshImport::checkGeomImport(snap, 3, true);
    EXPECT_EQ(snap.getDouble("repairtol"), 0.001);

    vnbase::Prop given;
    given.initString("out", "utfaces");
    given.initString("coercion", "surface");
    // With no repairtol given, importtol supplies it, so 0.5 replaces the usual 1e-5. Explicit
    // "out" and "coercion" values are not overwritten by the derived ones.
    given.initDouble("importtol", 0.5);
    GeomMeshImport::checkGeomImport(given, 3, true);
    EXPECT_EQ(given.getVectorString("out"), (Strings{"utfaces"}));
    EXPECT_EQ(given.getString("coercion"), "surface");
    EXPECT_EQ(given.getDouble("repairtol"), 0.5);
}

TEST_F(GeomImportOptionsTest, RefusedOptions)
{
    struct Case {
        const char* name;
        const char* option;
        // An empty text means that the option is set from number instead.
        std::string text;
        double number;
        int sdim;
        // Decides whether an option the import does not validate raises an error; the last two
        // rows differ only in this.
        bool assertAll;
        const char* key;
    };
    const Case cases[] = {
        {"curves only in 2D", "out", "faces", 0, 2, true, "Invalid_property_value"},
        {"planar angle above pi", "planarangle", "", 4.0, 3, true, "Invalid_property_value"},
        {"extrusion area above 1", "minareaextr", "", 1.5, 3, true, "Invalid_property_value"},
        // Known to the option schema, validated by no import.
        {"a stray option", "solidify", "on", 0, 3, true, "Unknown_or_unsupported_property"},
        {"a stray option unasserted", "solidify", "on", 0, 3, false, ""},
    };
    for (const Case& c : cases) {
        vnbase::Prop prop;
        if (c.text.empty())
            prop.initDouble(c.option, c.number);
        else
            prop.initString(c.option, c.text);
        // Yields the first message of the exception, or an empty string when the options are
        // accepted, so that accepted and refused rows share one comparison.
        const std::string key = [&]() -> std::string {
            try {
                GeomMeshImport::checkGeomImport(prop, c.sdim, c.assertAll);
            } catch (const vnbase::Exception& e) {
                return e.getMessage(0);
            }
            return "";
        }();
        EXPECT_EQ(key, c.key) << c.name;
    }
}

}  // namespace
