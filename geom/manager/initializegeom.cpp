#include "tqgeom/initializegeom.h"

#include "tqarray/numerics.h"
#include "tqgeom/chkarray.h"
#include "tqgeom/chkcsgopts.h"
#include "tqgeom/csgparam.h"
#include "tqgeom/geomserialfactory.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/stringchecks.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using vnbase::Check;
using Make = std::function<Check*()>;
using Strings = std::vector<std::string>;
// (value, description) pairs.
using Choices = std::vector<std::pair<std::string, std::string>>;

constexpr double DMAX = std::numeric_limits<double>::max();
constexpr double PI = std::numbers::pi;
const Choices OFF_ON = {{"off", "Off"}, {"on", "On"}};

// Keys that share a check, each given its own check object, and an appended alternative.
struct InitializegeomRow {
    Strings keys;
    Make check;
    Make alternative = nullptr;
};

Strings valuesOf(const Choices& choices)
{
    Strings values;
    for (const auto& c : choices) values.push_back(c.first);
    return values;
}

Strings descriptionsOf(const Choices& choices)
{
    Strings texts;
    for (const auto& c : choices) texts.push_back(c.second);
    return texts;
}

// The switch "off" 0 / "on" 1.
Make onOff(const std::string& def)
{
    return [def] { return new vnbase::ChkStringToIndex(def, valuesOf(OFF_ON), descriptionsOf(OFF_ON)); };
}

Make choice(const std::string& def, const Choices& choices)
{
    return [=] { return new vnbase::ChkString(def, valuesOf(choices), descriptionsOf(choices)); };
}

Make oneOf(const Strings& valid) { return [=] { return new vnbase::ChkString(valid); }; }

Make oneOf(const std::string& def, const Strings& valid) { return [=] { return new vnbase::ChkString(def, valid); }; }

Make anyString() { return [] { return new vnbase::ChkString(); }; }

Make anyString(const std::string& def) { return [=] { return new vnbase::ChkString(def); }; }

Make open(double def, double lo, double hi) { return [=] { return new vnbase::ChkDoubleOpenInterval(def, lo, hi); }; }

Make closed(double def, double lo, double hi) { return [=] { return new vnbase::ChkDoubleInterval(def, lo, hi); }; }

Make real() { return [] { return new vnbase::ChkDouble(); }; }

Make real(double def) { return [=] { return new vnbase::ChkDouble(def); }; }

Make intIn(int def, int lo, int hi) { return [=] { return new vnbase::ChkIntInterval(def, lo, hi); }; }

Make integer() { return [] { return new vnbase::ChkInt(); }; }

Make integer(int def) { return [=] { return new vnbase::ChkInt(def); }; }

template <typename C>
Make plain()
{
    return [] { return new C(); };
}

Make strings(const Strings& def, const Strings& valid)
{
    return [=] { return new vnbase::ChkVectorString(def, valid); };
}

const Make INTS = plain<vnbase::ChkVectorInt>();
const Make DOUBLES = plain<vnbase::ChkVectorDouble>();
const Make STRINGS = plain<vnbase::ChkVectorString>();

// The checked option and result keys of the geometry operations.
const std::vector<InitializegeomRow>& checkedKeys()
{
    static const std::vector<InitializegeomRow> rows = {
        // Switches.
        {{"solidify", "splitpairs", "origfaces", "trim", "igesinfo", "metercoord", "keepfree", "removeredundant",
          "detectedgesstraight", "detectedgesplanar", "ignomerged", "createcomposite", "facepartition"},
         onOff("off")},
        {{"regularize", "imprint", "check", "repair", "split", "keepsolid", "keepbnd", "prettyprint", "faceparam",
          "detectadjfillets", "ignoadj", "shortedges", "smallfaces", "sliverfaces", "contvertices",
          "narrowfaceregions", "thindomains"},
         onOff("on")},
        // Strings from a list with descriptions.
        {{"manifoldize", "facemode", "submode"}, choice("on", OFF_ON)},
        {{"ctrlmode", "edgearrows", "swapedg"}, choice("off", OFF_ON)},
        {{"edgelabels", "facelabels", "pointlabels", "sublabels"}, choice("off", OFF_ON), STRINGS},
        {{"paircand"}, choice("all", {{"all", "All"}, {"none", "None"}}), STRINGS},
        {{"part"}, choice("all", {{"all", "All"}, {"none", "None"}}), INTS},
        {{"surftrim"}, choice("all", {{"all", "Trim all trimmed surfaces"}, {"none", "Ignore trim curves"}}), INTS},
        {{"coercion"},
         choice("off", {{"solid", "Coerce to solid"},
                        {"surface", "Coerce to surface"},
                        {"curve", "Coerce to curve"},
                        {"off", "No coercion"}})},
        {{"geomrep"},
         choice("nurbs", {{"analytic", "Analytic manifold"},
                          {"nurbs", "NURBS"},
                          {"tolvex", "Bezier"},
                          {"mesh", "Mesh"},
                          {"spline", "Splines"}})},
        {{"clean"}, choice("on", {{"off", "Off"}, {"on", "On"}, {"auto", "Automatic"}})},
        {{"detail"}, choice("normal", {{"fine", "Fine"}, {"normal", "Normal"}, {"coarse", "Coarse"}})},
        {{"pointmode"}, choice("on", {{"off", "Off"}, {"on", "On"}, {"isolated", "Isolated"}})},
        {{"srcdata"},
         choice("mesh", {{"deformed", "Deformed"}, {"mesh", "Mesh"}, {"plot", "Plot"}, {"geom", "Geom"}, {"binary", "Binary"}})},
        // Strings from a plain list.
        {{"face", "edge", "point", "subdomain"}, oneOf({"all", "none", "auto"}), INTS},
        {{"ignovtx", "ignoedg", "ignofac", "compedg", "compfac", "compdom"}, oneOf({"all", "none"}), INTS},
        {{"base"}, oneOf({"corner", "center"})},
        {{"compat"}, oneOf("5.5", {"3.5a", "4.0", "4.0a", "4.2a", "4.3b", "5.0", "5.1", "5.5"})},
        // Any string.
        {{"sf"}, anyString()},
        {{"rot"}, anyString(), real(0)},
        {{"cell"}, anyString("")},
        {{"boxcolor"}, anyString("k")},
        {{"pointcolor"}, anyString("k"), DOUBLES},
        {{"boxstyle"}, anyString("--")},
        {{"ctrlmarker", "pointmarker"}, anyString("o")},
        // Real numbers.
        {{"gtol"}, open(CsgParam::defaultGTol, 0, DMAX)},
        {{"restol"}, open(CsgParam::defaultResTol, 0, DMAX)},
        {{"repairtol"}, open(CsgParam::defaultRepairTol, 0, DMAX)},
        {{"importtol"}, open(1e-5, 0, DMAX)},
        {{"snaptol"}, open(1e-4, 0, DMAX)},
        {{"stltolabs"}, closed(1e-8, 0, DMAX)},
        {{"stltolrel"}, closed(1e-8, 0, 1)},
        {{"faceangle"}, closed(1.8, 0, 2 * PI)},
        {{"neighangle"}, closed(0.35, 0, PI)},
        {{"extrangle"}, closed(0.01, 0, PI / 2)},
        {{"planarangle", "planarfacemaxangle"}, closed(0.01, 0, PI)},
        {{"facecurv"}, closed(0.2, 0, PI)},
        {{"facemaxangle"}, closed(0.25, 0, PI)},
        {{"edgemaxangle"}, closed(PI, 0, PI)},
        {{"minareaplane", "planarfaceminareafraction"}, closed(0.005, 0, 1)},
        {{"facecleanup"}, closed(0.01, 0, 1)},
        {{"minareacurv", "straightedgeparam", "planaredgeparam", "minrellength"}, closed(1, 0, 1)},
        {{"start1", "start2"}, closed(0.5, 0, 1)},
        {{"initprogress", "finalprogress", "minabslength"}, real(0)},
        {{"collfactovtxtol", "collfacnarrowtol"}, real(-1)},
        {{"maxrelsize", "maxabssize", "contangletol"}, real()},
        // Integers.
        {{"nargout"}, intIn(1, 0, std::numeric_limits<int>::max())},
        {{"createpairs"}, intIn(7, 0, 7)},
        {{"crossfaces", "nocanonize"}, integer(0)},
        {{"includeinput", "dom1", "dom2", "srcfem", "destfem"}, integer(1)},
        {{"sdim"}, integer(2)},
        {{"keepformesh", "forcecollapse", "narrowfound", "narrowcoll"}, integer()},
        // Lists and arrays.
        {{"faces", "od", "sourcevtx", "destinationvtx", "colledg", "collfac", "collfacregions", "collapsedfac",
          "mergvtx", "mergedgkeep", "mergedgremove", "forcekeepvtx", "facprocessed"},
         INTS},
        {{"twist", "angles", "radii", "dist1", "dist2", "lengths", "vtxcoordproj", "arclenparam"}, DOUBLES},
        {{"ns", "drawtag", "srctags"}, STRINGS},
        {{"layers"}, STRINGS, INTS},
        {{"pos", "axis"}, STRINGS, DOUBLES},
        {{"destfield"}, strings({"geom", "mesh"}, {"mesh", "geom", "draw"})},
        {{"const"}, strings({}, {})},
        {{"wrkpln", "distance", "scale", "revaxis", "displ", "odp", "matrixhom"}, plain<vnbase::ChkArray<double, 2>>()},
        {{"edges"}, plain<vnbase::ChkArray<int, 2>>()},
        // Objects.
        {{"csgopts"}, plain<ChkCsgOpts>()},
        {{"render", "meshrender", "virtopprocess"}, plain<vnbase::ChkAny>()},
    };
    return rows;
}

// Names registered without a check.
const Strings& uncheckedKeys()
{
    static const Strings keys = {
        "out", "assoc", "curvesnap", "curvify", "epf", "includecrv", "includepts", "includesol", "pointsnap",
        "smalltol", "tol", "stitchmethod", "trcrvrevdir", "minareaextr", "ct", "pt", "ft", "st", "par", "edim1",
        "edim2", "solnum", "edgmap", "classifyplanar.numpartitions", "classifyplanar.partition",
        "classifyplanar.points", "classifyplanar.directions", "classifyplanar.normals", "curvProp.radius",
        "curvProp.center", "curvProp.axis",
    };
    return keys;
}

void registerGeomOptionChecks()
{
    for (const InitializegeomRow& row : checkedKeys())
        for (const std::string& key : row.keys) {
            vnbase::Prop::setCheckGlobal(key, row.check());
            if (row.alternative) vnbase::Prop::appendCheckGlobal(key, row.alternative());
        }
    for (const std::string& key : uncheckedKeys()) vnbase::Prop::setNoCheckGlobal(key);
}

std::atomic<bool> initialized{false};

}  // namespace

void initializeGeom()
{
    if (initialized.exchange(true)) return;
    vnarray::initializeArray();
    registerGeomOptionChecks();
    std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<GeomSerialFactory>();
    vnbase::Serializable::addFactory(factory);
}

}  // namespace vngeom
