/*
 * These tests pin down what vngeom::initializeGeom leaves in the process-wide property registry
 * and in the list of serialization factories. The tables below give the expected keys and sort
 * them by the kind of description their check produces; the tests then pass values through
 * Prop::check and compare what is refused, stored or filled in as a default. The registry is
 * shared by the whole test process, so a test that changes an entry has to put a check back.
 * Option records and arrays are tested separately, because there the exact type held by the value
 * decides the outcome.
 */
#include "tqgeom/chkarray.h"
#include "tqgeom/chkcsgopts.h"
#include "tqgeom/csgopts.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The option and result keys of the geometry operations, in their registration order.
const std::vector<std::string> KEYS = {
    "gtol", "restol", "ns", "out", "sf", "solidify", "regularize", "nargout", "csgopts", "paircand", "createpairs",
    "splitpairs", "imprint", "part", "face", "edge", "point", "subdomain", "manifoldize", "wrkpln", "distance",
    "scale", "twist", "faces", "crossfaces", "nocanonize", "includeinput", "angles", "revaxis", "origfaces", "assoc",
    "edges", "radii", "dist1", "dist2", "lengths", "trim", "check", "importtol", "layers", "coercion", "repairtol",
    "stltolabs", "stltolrel", "cell", "curvesnap", "curvify", "epf", "includecrv", "includepts", "includesol",
    "pointsnap", "smalltol", "tol", "igesinfo", "surftrim", "metercoord", "geomrep", "repair", "split", "clean",
    "keepsolid", "keepbnd", "keepfree", "removeredundant", "prettyprint", "initprogress", "finalprogress",
    "stitchmethod", "trcrvrevdir", "snaptol", "faceangle", "neighangle", "extrangle", "planarangle", "facecurv",
    "faceparam", "minareaplane", "minareaextr", "minareacurv", "facecleanup", "facemaxangle", "planarfacemaxangle",
    "planarfaceminareafraction", "detectadjfillets", "sdim", "edgemaxangle", "detectedgesstraight",
    "straightedgeparam", "detectedgesplanar", "planaredgeparam", "minrellength", "minabslength", "base", "const",
    "pos", "axis", "rot", "displ", "ct", "pt", "ft", "st", "boxcolor", "boxstyle", "ctrlmarker", "ctrlmode", "detail",
    "edgearrows", "edgelabels", "facelabels", "facemode", "pointcolor", "pointlabels", "pointmode", "pointmarker",
    "sublabels", "submode", "od", "odp", "par", "edim1", "edim2", "dom1", "dom2", "start1", "start2", "srcfem",
    "destfem", "solnum", "srcdata", "drawtag", "srctags", "destfield", "edgmap", "matrixhom", "sourcevtx",
    "destinationvtx", "ignovtx", "ignoedg", "ignofac", "compedg", "compfac", "compdom", "colledg", "collfac",
    "collfacregions", "collapsedfac", "collfactovtxtol", "collfacnarrowtol", "mergvtx", "mergedgkeep",
    "mergedgremove", "ignoadj", "ignomerged", "createcomposite", "facepartition", "keepformesh", "forcekeepvtx", "forcecollapse",
    "render", "meshrender", "shortedges", "smallfaces", "sliverfaces", "contvertices", "narrowfaceregions",
    "thindomains", "maxrelsize", "maxabssize", "contangletol", "narrowfound", "narrowcoll", "facprocessed",
    "arclenparam", "vtxcoordproj", "compat", "swapedg", "classifyplanar.numpartitions", "classifyplanar.partition",
    "classifyplanar.points", "classifyplanar.directions", "classifyplanar.normals", "curvProp.radius",
    "curvProp.center", "curvProp.axis", "virtopprocess",
};

// Keys whose description must list exactly two numbered alternatives, such as "face", which takes
// either a word like "all" or a vector of numbers. Lookup goes from KEYS into this set, so entries
// have to be spelled as they are there.
const std::set<std::string> WITH_ALTERNATIVE = {
    "edgelabels", "facelabels", "pointlabels", "sublabels", "paircand", "part", "surftrim", "face", "edge", "point",
    "subdomain", "ignovtx", "ignoedg", "ignofac", "compedg", "compfac", "compdom", "rot", "pointcolor", "layers",
    "pos", "axis",
};

// Keys whose description must begin with "No check is applied". The set shares no key with
// WITH_ALTERNATIVE, so each key in KEYS meets one expectation only.
const std::set<std::string> UNCHECKED = {
    "out", "assoc", "curvesnap", "curvify", "epf", "includecrv", "includepts", "includesol", "pointsnap", "smalltol",
    "tol", "stitchmethod", "trcrvrevdir", "minareaextr", "ct", "pt", "ft", "st", "par", "edim1", "edim2", "solnum",
    "edgmap", "classifyplanar.numpartitions", "classifyplanar.partition", "classifyplanar.points",
    "classifyplanar.directions", "classifyplanar.normals", "curvProp.radius", "curvProp.center", "curvProp.axis",
};

class GeomOptionSchemaTest : public testing::Test {
protected:
    // Runs once before the first test of this suite. Repeating the call after GeomStartUpTest is
    // harmless to these tests, since a second initialization is expected to change nothing.
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// Belongs to a suite without the fixture, so it has to make the first initializing call itself.
TEST(GeomStartUpTest, ASecondCallRegistersNothingAndAddsNoFactory)
{
    vngeom::initializeGeom();
    // Counts on each call rather than once. The cast picks out the geometry factory by its dynamic
    // type, because other libraries may have put their own factories in the same list.
    auto geomFactories = [] {
        return std::count_if(vnbase::Serializable::factories.begin(), vnbase::Serializable::factories.end(),
                             [](const auto& f) { return std::dynamic_pointer_cast<vngeom::GeomSerialFactory>(f) != nullptr; });
    };
    EXPECT_EQ(geomFactories(), 1);
    const std::size_t factories = vnbase::Serializable::factories.size();
    // Swaps in a different check as a marker. If the second initialization registered its keys
    // again, it would overwrite this one and the description compared below would change.
    vnbase::Prop::setCheckGlobal("sdim", new vnbase::ChkAny());
    const std::string replaced = vnbase::Prop::typeDescrGlobal("sdim");
    vngeom::initializeGeom();
    EXPECT_EQ(vnbase::Prop::typeDescrGlobal("sdim"), replaced);
    EXPECT_EQ(vnbase::Serializable::factories.size(), factories);
    // Puts an integer check back, because the registry outlives this test and the schema test
    // reads the description of "sdim" as well. The expectations above don't stop the test when
    // they fail, so this line is still reached then.
    vnbase::Prop::setCheckGlobal("sdim", new vnbase::ChkInt(2));
}

TEST_F(GeomOptionSchemaTest, EveryKeyHasTheChecksOfItsRow)
{
    EXPECT_EQ(KEYS.size(), 187u);
    // A key entered twice would shrink the set and break the equality. The two tables below are
    // sets already and would drop a duplicate silently, so their sizes are compared with fixed
    // numbers instead.
    EXPECT_EQ(std::set<std::string>(KEYS.begin(), KEYS.end()).size(), KEYS.size());
    EXPECT_EQ(WITH_ALTERNATIVE.size(), 22u);
    EXPECT_EQ(UNCHECKED.size(), 31u);
    std::vector<std::string> names;
    vnbase::Prop::getAllPropNames(names);
    // Only membership is tested: keys registered by other libraries may be present too, so the
    // total number of names is left open.
    const std::set<std::string> registered(names.begin(), names.end());
    for (const std::string& key : KEYS) {
        // A missing key ends the test here, before its description is asked for.
        ASSERT_TRUE(registered.count(key)) << key;
        const std::string text = vnbase::Prop::typeDescrGlobal(key);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the phrase. The 134 keys in neither table (187 - 22 - 31)
        // reach the last branch and must show no numbered list at all.
        if (UNCHECKED.count(key))
            EXPECT_EQ(text.rfind("No check is applied", 0), 0u) << key << ": " << text;
        else if (WITH_ALTERNATIVE.count(key))
            EXPECT_TRUE(text.find("1. ") != std::string::npos && text.find("2. ") != std::string::npos &&
                        text.find("3. ") == std::string::npos)
                << key << ": " << text;
        else
            EXPECT_EQ(text.find("1. "), std::string::npos) << key << ": " << text;
    }
}

// A value given for the key, checked; or, with no value, the key's default.
vnbase::Prop checked(const std::string& key, const vnboost::any& value)
{
    vnbase::Prop p;
    // An empty value leaves the key unset, so whatever the returned Prop holds for it was supplied
    // by the check. For example, "createpairs" without a value comes back as 7.
    if (!value.empty()) p.initany(key, value);
    p.check(key, true);
    return p;
}

TEST_F(GeomOptionSchemaTest, ValuesAreCheckedAndCompletedAsTheirRowsSay)
{
    using Strings = std::vector<std::string>;
    // Several entries sit next to an accepted value in the cases below: "createpairs" refuses 8
    // but defaults to 7, and "gtol" refuses 0.0 while "stltolabs" accepts it.
    const std::vector<std::pair<std::string, vnboost::any>> refused = {
        {"face", std::string("some")}, {"gtol", 0.0}, {"faceangle", 7.0}, {"createpairs", 8},
        {"geomrep", std::string("cadps")}, {"part", std::string("some")},
    };
    for (const auto& entry : refused)
        EXPECT_EQ(thrownBy([&] { checked(entry.first, entry.second); }).getMessage(0), "Invalid_property_value")
            << entry.first;

    // The predicate reads the result through a typed getter, so it fixes the stored type as well
    // as the value: "On" for "solidify" has to arrive as the integer 1.
    struct Case {
        std::string key;
        vnboost::any given;  // empty for the default
        std::function<bool(const vnbase::Prop&)> holds;
    };
    // Keys with two alternatives appear with a value for each of them, for instance "rot" with the
    // text "x" and with the number 0.5, to show that both branches keep the value in its own type.
    const std::vector<Case> cases = {
        {"solidify", std::string("On"), [](const vnbase::Prop& p) { return p.getInt("solidify") == 1; }},
        {"solidify", {}, [](const vnbase::Prop& p) { return p.getInt("solidify") == 0; }},
        {"face", std::string("all"), [](const vnbase::Prop& p) { return p.getString("face") == "all"; }},
        {"face", std::string("none"), [](const vnbase::Prop& p) { return p.getString("face") == "none"; }},
        {"face", std::string("auto"), [](const vnbase::Prop& p) { return p.getString("face") == "auto"; }},
        {"face", std::vector<int>{1, 3}, [](const vnbase::Prop& p) { return p.getVectorInt("face") == std::vector{1, 3}; }},
        {"part", std::string("none"), [](const vnbase::Prop& p) { return p.getString("part") == "none"; }},
        {"part", std::vector<int>{2}, [](const vnbase::Prop& p) { return p.getVectorInt("part") == std::vector{2}; }},
        {"part", {}, [](const vnbase::Prop& p) { return p.getString("part") == "all"; }},
        {"gtol", {}, [](const vnbase::Prop& p) { return p.getDouble("gtol") == 1e-10; }},
        {"stltolabs", 0.0, [](const vnbase::Prop& p) { return p.getDouble("stltolabs") == 0; }},
        {"createpairs", {}, [](const vnbase::Prop& p) { return p.getInt("createpairs") == 7; }},
        {"coercion", {}, [](const vnbase::Prop& p) { return p.getString("coercion") == "off"; }},
        {"compat", {}, [](const vnbase::Prop& p) { return p.getString("compat") == "5.5"; }},
        {"rot", std::string("x"), [](const vnbase::Prop& p) { return p.getString("rot") == "x"; }},
        {"rot", 0.5, [](const vnbase::Prop& p) { return p.getDouble("rot") == 0.5; }},
        {"pointcolor", std::vector<double>{1, 0, 0},
         [](const vnbase::Prop& p) { return p.getVectorDouble("pointcolor") == std::vector<double>{1, 0, 0}; }},
        {"destfield", {}, [](const vnbase::Prop& p) { return p.getVectorString("destfield") == Strings{"geom", "mesh"}; }},
        // As the edge partitioning reads it.
        {"arclenparam", std::vector<double>{0.25, 0.5},
         [](const vnbase::Prop& p) { return p.getVectorDouble("arclenparam") == std::vector<double>{0.25, 0.5}; }},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh Prop, so no value or default carries over to the next.
        const vnbase::Prop p = checked(c.key, c.given);
        EXPECT_TRUE(c.holds(p)) << c.key << (c.given.empty() ? " default" : " given");
    }
}

TEST_F(GeomOptionSchemaTest, CsgOptionsAreSharedBaseRecordsDefaultingToABooleanRun)
{
    const vnbase::Prop p = checked("csgopts", {});
    // The default is stored as a pointer to the base record, so it has to be asked for under
    // exactly that type.
    const auto opts = p.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts");
    const vngeom::BooleanOpts boolean;
    ASSERT_NE(opts, nullptr);
    EXPECT_TRUE(opts->flag2 && opts->flag9 && opts->flag11);
    // Compares only the CsgOpts portion at the start of the BooleanOpts object, byte by byte, so a
    // field added to the base record is covered without touching this test.
    EXPECT_EQ(std::memcmp(opts.get(), &boolean, sizeof(vngeom::CsgOpts)), 0);

    // The declared type matters: the value holds a pointer to the base even though the object is a
    // CanonizationOpts. The equality below then compares pointers, so the check has to pass on the
    // same object.
    const std::shared_ptr<vngeom::CsgOpts> given = std::make_shared<vngeom::CanonizationOpts>();
    EXPECT_EQ(checked("csgopts", given).get<std::shared_ptr<vngeom::CsgOpts>>("csgopts"), given);
    // Both hold the right kind of data under another type, first a pointer to the derived record
    // and then the record itself. A value is matched by its exact held type, so no conversion to
    // the base takes place.
    for (const vnboost::any& wrong : {vnboost::any(std::make_shared<vngeom::BooleanOpts>()), vnboost::any(boolean)})
        EXPECT_EQ(thrownBy([&] { checked("csgopts", wrong); }).getMessage(0), "Invalid_property_value");
    // Starts out non-empty to show that typeDescr replaces the text instead of appending to it.
    std::string text = "before";
    vngeom::ChkCsgOpts().typeDescr(text);
    EXPECT_EQ(text, "Decomposition options.");
}

TEST_F(GeomOptionSchemaTest, ArrayChecksAcceptTheirArrayTypeOnly)
{
    // One extent is zero, so this also shows that an array without elements is accepted.
    const auto doubles = std::make_shared<Array<double, 2>>(2, 0);
    const auto ints = std::make_shared<Array<int, 2>>(1, 3);
    EXPECT_EQ(checked("wrkpln", doubles).getArray2DDouble("wrkpln"), doubles);
    EXPECT_EQ(checked("edges", ints).getArray2DInt("edges"), ints);
    // Each entry misses in one respect: the element type (twice), the number of dimensions, or
    // being a plain vector instead of an array.
    for (const auto& entry : std::vector<std::pair<std::string, vnboost::any>>{
             {"edges", doubles},
             {"wrkpln", ints},
             {"wrkpln", std::make_shared<Array<double, 1>>(3)},
             {"wrkpln", std::vector<double>{1, 2}}})
        EXPECT_EQ(thrownBy([&] { checked(entry.first, entry.second); }).getMessage(0), "Invalid_property_value")
            << entry.first;

    const vnbase::ChkArray<double, 2> doubleCheck;
    const vnbase::ChkArray<int, 2> intCheck;
    vnboost::any empty;
    EXPECT_FALSE(doubleCheck.parse(empty));
    EXPECT_FALSE(intCheck.parse(empty));
    // The value is filled before getDefault is called, so that returning false can be told apart
    // from clearing or replacing what it held.
    vnboost::any held(doubles);
    EXPECT_FALSE(doubleCheck.getDefault(held));
    using DoubleArray = std::shared_ptr<Array<double, 2>>;
    EXPECT_EQ(vnboost::any_cast<DoubleArray>(held), doubles);
    // The element type doesn't show in the description, so both checks must give the same text.
    for (const vnbase::Check* check : std::vector<const vnbase::Check*>{&doubleCheck, &intCheck}) {
        std::string text = "anything";
        check->typeDescr(text);
        EXPECT_EQ(text, "A 2-dimensional array.");
    }
}

}  // namespace
