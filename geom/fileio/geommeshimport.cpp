/*
 * Validates the options of a geometry import and fills in those the caller left out. The options
 * in the table are checked first, because later defaults are derived from their values: repairtol
 * from importtol, and the output kinds from the keep options. A final step can reject a property
 * set with entries that were not checked.
 */
#include "tqgeom/geommeshimport.h"

#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"

#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

// The options any import understands, in the order they are validated, and whether their
// defaults are asked for.
const std::vector<std::pair<const char*, bool>>& geommeshimportOptions()
{
    static const std::vector<std::pair<const char*, bool>> options = {
        {"clean", true},        {"coercion", false},    {"detectadjfillets", true}, {"extrangle", true},
        {"faceangle", true},    {"facecleanup", true},  {"facecurv", true},         {"faceparam", true},
        {"facepartition", true}, {"geomrep", true},     {"gtol", true},             {"igesinfo", true},
        {"keepbnd", true},      {"keepfree", true},     {"keepsolid", true},        {"layers", true},
        {"metercoord", true},   {"minareacurv", true},  {"minareaextr", true},      {"minareaplane", true},
        {"neighangle", true},   {"planarangle", true},  {"repair", true},           {"repairtol", false},
        {"importtol", true},    {"check", true},        {"report", true},           {"restol", true},
        {"simplify", false},    {"snaptol", false},     {"split", true},            {"surftrim", true},
        {"cell", true},         {"sdim", true},         {"edge", false},
    };
    return options;
}

// The output kinds an import of the space dimension makes by default.
std::vector<std::string> geommeshimportDefaultOut(const vnbase::Prop& prop, bool planar)
{
    // With all three options on, a planar import gives solids, curves and points, and any other
    // gives solids, faces, curves and points. In the plane the curves are the boundaries and so
    // follow keepbnd, not keepfree.
    std::vector<std::string> out;
    if (prop.getInt("keepsolid") != 0)
        out.push_back("solids");
    if (prop.getInt("keepbnd") != 0)
        out.push_back(planar ? "curves" : "faces");
    if (prop.getInt("keepfree") != 0) {
        if (!planar)
            out.push_back("curves");
        out.push_back("points");
    }
    return out;
}

}  // namespace

void GeomMeshImport::checkGeomImport(vnbase::Prop& prop, int sdim, bool assertAll)
{
    const bool planar = sdim == 2;
    // These two checks must be in place before the loop, which validates both names.
    prop.setCheck("minareaextr", new vnbase::ChkDoubleInterval(0.01, 0, 1));
    prop.setCheck("planarangle", new vnbase::ChkDoubleInterval(2e-5, 0, std::numbers::pi));
    for (const auto& [name, useDefault] : geommeshimportOptions())
        prop.check(name, useDefault);
    // The options listed with false get no default from the loop; this one and the next three are
    // set here, while snaptol may stay absent.
    if (!prop.got("edge"))
        prop.setString("edge", "none");
    if (!prop.got("repairtol"))
        prop.setDouble("repairtol", prop.getDouble("importtol"));
    if (!prop.got("coercion"))
        prop.setString("coercion", planar ? "curve" : "solid");
    if (!prop.got("simplify"))
        prop.setInt("simplify", 0);
    const std::vector<std::string> kinds = planar ? std::vector<std::string>{"solids", "curves", "points"}
                                                  : std::vector<std::string>{"solids", "faces", "curves", "points",
                                                                             "utfaces"};
    // Depends on the dimension and so is no part of the table; utfaces is accepted outside the
    // plane but is not among the defaults.
    prop.setCheck("out", new vnbase::ChkVectorString(kinds));
    prop.check("out", false);
    if (!prop.got("out"))
        prop.setVectorString("out", geommeshimportDefaultOut(prop, planar));
    // Comes last and so wins over a repairtol given by the caller: with repairtol 1e-5 and snaptol
    // 1e-3 the result is 1e-3.
    if (prop.got("snaptol"))
        prop.setDouble("repairtol", prop.getDouble("snaptol"));
    if (assertAll)
        prop.assertChecked();
}

}  // namespace vngeom
