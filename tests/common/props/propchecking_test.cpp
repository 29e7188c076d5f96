/*
 * Tests how property names are completed and how given values are validated against registered
 * checks. Checks are registered per name for the whole process, and a single property set can
 * carry its own check that takes precedence. Checking a name offers its waiting value to the
 * checks in order, or fills in a default on request, and reports a refusal through an error with
 * named parameters. Because registrations persist between tests, the tests set up the names they
 * rely on, and those that list all names allow for entries made elsewhere.
 */
#include "tqutil/prop.h"

#include "propfailure.h"
#include "shownvalue.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/stringchecks.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace vnbase;
using proptest::Params;
using proptest::paramsOf;
using proptest::shown;

namespace {

using Strings = std::vector<std::string>;

// Builds the blank-separated form in which the completion error lists its candidates.
std::string joined(const Strings& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The given name is lower-cased first. An exact match wins even when longer names start with it,
// as "cmpa.abc" does against "cmpa.abcd"; otherwise the name must be a prefix of exactly one
// registered name.
TEST(PropChecking, NamesCompleteToTheExactOrUniqueRegisteredName)
{
    for (const char* name : {"cmpa.abc", "cmpa.abcd", "cmpb.abc", "cmpb.abd", "CMPC.Upper"})
        Prop::setNoCheckGlobal(name);
    const Prop p;
    const struct {
        const char* given;
        const char* canonical;  // empty when completion fails
        const char* key;
        Params params;
    } cases[] = {
        {"cmpa.abc", "cmpa.abc", "", {}},
        {"CMPA.ABC", "cmpa.abc", "", {}},
        {"cmpa.abcd", "cmpa.abcd", "", {}},
        {"Cmpa.AbcD", "cmpa.abcd", "", {}},
        {"CMPA.AB", "", "Non_unique_completion_of_property_name",
         {{"Property_name", "cmpa.ab"}, {"Possible_completions", "cmpa.abc cmpa.abcd"}}},
        {"cmpa.x", "", "Unknown_or_unsupported_property", {{"Property", "cmpa.x"}}},
        {"cmpb.ab", "", "Non_unique_completion_of_property_name",
         {{"Property_name", "cmpb.ab"}, {"Possible_completions", "cmpb.abc cmpb.abd"}}},
        {"cmpb.abd", "cmpb.abd", "", {}},
        {"cmpb.abe", "", "Unknown_or_unsupported_property", {{"Property", "cmpb.abe"}}},
        {"cmpb.abcd", "", "Unknown_or_unsupported_property", {{"Property", "cmpb.abcd"}}},
        {"CMPC.Upper", "", "Unknown_or_unsupported_property", {{"Property", "cmpc.upper"}}},
    };
    for (const auto& c : cases) {
        if (*c.canonical != '\0') {
            EXPECT_EQ(p.getCanName(c.given), c.canonical);
            continue;
        }
        const auto e = thrownBy([&] { p.getCanName(c.given); });
        EXPECT_TRUE(e.is(c.key)) << c.given;
        EXPECT_EQ(paramsOf(e), c.params) << c.given;
    }

    // The empty name is a prefix of all registered names. What they are depends on the tests
    // already run, so the expected list is read from the registry.
    Strings all;
    Prop::getAllPropNames(all);
    const auto e = thrownBy([&] { p.getCanName(""); });
    EXPECT_EQ(paramsOf(e), (Params{{"Property_name", ""}, {"Possible_completions", joined(all)}}));
}

TEST(PropChecking, AnUpperCaseRegistrationIsFoundByExactName)
{
    Prop::setCheckGlobal("CHK.Upper", new ChkInt(4));
    Prop p;
    // check and typeDescrGlobal use the name as written, so the capitals match. initInt completes
    // its name and therefore looks for the lower-case form, which is not registered.
    p.check("CHK.Upper", true);
    EXPECT_EQ(p.getInt("CHK.Upper"), 4);
    EXPECT_EQ(Prop::typeDescrGlobal("CHK.Upper"), "Property \"CHK.Upper\" must be:\nAn integer.\n");
    EXPECT_TRUE(thrownBy([&] { p.initInt("CHK.Upper", 1); }).is("Unknown_or_unsupported_property"));
}

// The first check that accepts decides the resulting type. "1" fits the interval and becomes an
// int, "2.5" passes on to the real check, and "abc" is left for the string check.
TEST(PropChecking, GivenValuesAreOfferedToTheChecksInOrder)
{
    Prop::setCheckGlobal("chk.order", new ChkIntInterval(0, 1));
    Prop::appendCheckGlobal("chk.order", new ChkDouble());
    Prop::appendCheckGlobal("chk.order", new ChkString());
    const struct {
        const char* given;
        const char* result;
    } cases[] = {{"1", "int:1"}, {"2.5", "double:2.5"}, {"abc", "string:abc"}};
    for (const auto& c : cases) {
        Prop p({"chk.order", c.given});
        p.check("chk.order", false);
        EXPECT_EQ(shown(p.getAny("chk.order")), c.result) << c.given;
    }
}

TEST(PropChecking, ARefusedValueIsReportedWithItsText)
{
    Prop::setCheckGlobal("chk.bit", new ChkIntInterval(0, 1));
    const std::string valid = "An integer in the interval 0 <= x <= 1.\n";
    // The value is reported as text when it is a string or a number. A list has no such text here,
    // so its row expects no Property_value at all.
    const struct {
        vnboost::any given;
        Params params;
    } cases[] = {
        {std::string("abc"), {{"Property_name", "chk.bit"}, {"Property_value", "abc"}, {"Valid_value", valid}}},
        {5, {{"Property_name", "chk.bit"}, {"Property_value", "5"}, {"Valid_value", valid}}},
        {0.5, {{"Property_name", "chk.bit"}, {"Property_value", "0.5"}, {"Valid_value", valid}}},
        {std::vector<int>{1}, {{"Property_name", "chk.bit"}, {"Valid_value", valid}}},
    };
    for (const auto& c : cases) {
        Prop p;
        p.initany("chk.bit", c.given);
        const auto e = thrownBy([&] { p.check("chk.bit", true); });
        EXPECT_TRUE(e.is("Invalid_property_value"));
        EXPECT_EQ(paramsOf(e), c.params);
        // A refusal must leave the given value as it was and still unvalidated, so that it can be
        // inspected or replaced.
        EXPECT_EQ(shown(p.getAnyUnchecked("chk.bit")), shown(c.given));
        EXPECT_FALSE(p.got("chk.bit"));
    }
}

TEST(PropChecking, AValidValueIsNotCheckedAgain)
{
    Prop::setCheckGlobal("chk.valid", new ChkInt());
    Prop p;
    // A set method stores the value as valid whatever its type, so the check that follows skips
    // it. Offered to the integer check, this text would be refused.
    p.setString("chk.valid", "not a number");
    p.check("chk.valid", true);
    EXPECT_EQ(p.getString("chk.valid"), "not a number");
}

TEST(PropChecking, DefaultsFillAbsentValues)
{
    Prop::setCheckGlobal("chk.def", new ChkInt());
    Prop::appendCheckGlobal("chk.def", new ChkDouble(2.5));
    Prop::appendCheckGlobal("chk.def", new ChkDouble(9.0));
    Prop::setCheckGlobal("chk.nodef", new ChkInt());
    Prop p;
    // Without the request for defaults, an absent value is no error and creates no entry.
    p.check("chk.def", false);
    EXPECT_TRUE(p.getPropNames().empty());
    // The defaults are searched in the order of the checks: the first has none, so 2.5 from the
    // second is used and 9.0 is never reached.
    p.check("chk.def", true);
    EXPECT_EQ(p.getDouble("chk.def"), 2.5);

    // When no check has a default, the name is still entered but holds no value. Such an entry
    // does not count as unvalidated, so assertChecked accepts it.
    p.check("chk.nodef", true);
    EXPECT_EQ(p.getPropNames(), (Strings{"chk.def", "chk.nodef"}));
    EXPECT_FALSE(p.got("chk.nodef"));
    EXPECT_NO_THROW(p.assertChecked());

    p.setCheck("chk.inst", new ChkString("given"));
    p.check("chk.inst", true);
    EXPECT_EQ(p.getString("chk.inst"), "given");
}

TEST(PropChecking, NamesWithoutChecksAreKnownButNeverValidate)
{
    Prop::setCheckGlobal("chk.none", new ChkInt());
    // Replaces the integer check by an entry without checks. The name can still be completed and
    // described, but validating it fails like an unknown name, with or without a value.
    Prop::setNoCheckGlobal("chk.none");
    Prop p;
    EXPECT_EQ(p.getCanName("CHK.NON"), "chk.none");
    const std::string text = "No check is applied on the value of property \"chk.none\".\n";
    EXPECT_EQ(Prop::typeDescrGlobal("chk.none"), text);
    EXPECT_EQ(p.typeDescr("chk.none"), text);
    p.initInt("chk.none", 1);
    auto e = thrownBy([&] { p.check("chk.none", false); });
    EXPECT_TRUE(e.is("Unknown_or_unsupported_property"));
    EXPECT_EQ(paramsOf(e), (Params{{"Property", "chk.none"}}));
    EXPECT_TRUE(thrownBy([&] { Prop().check("chk.none", true); }).is("Unknown_or_unsupported_property"));

    e = thrownBy([&] { Prop().check("chk.unregistered", true); });
    EXPECT_EQ(paramsOf(e), (Params{{"Property", "chk.unregistered"}}));
    Prop withDefaultRequest;
    // The request fails, yet the name is listed afterwards. Code that catches the error must
    // expect this valueless entry.
    thrownBy([&] { withDefaultRequest.check("chk.unregistered", true); });
    EXPECT_EQ(withDefaultRequest.getPropNames(), Strings{"chk.unregistered"});
}

TEST(PropChecking, AnInstanceCheckReplacesTheGlobalChecks)
{
    // The registered check would accept "abc", so the refusal below shows that it is not consulted
    // once the set has its own check.
    Prop::setCheckGlobal("chk.inst", new ChkAny());
    Prop p;
    p.setCheck("chk.inst", new ChkInt());
    p.initString("chk.inst", "abc");
    const auto e = thrownBy([&] { p.check("chk.inst", false); });
    EXPECT_TRUE(e.is("Invalid_property_value"));
    EXPECT_EQ(paramsOf(e).back(), (std::pair<std::string, std::string>("Valid_value", "An integer.\n")));
    EXPECT_EQ(p.typeDescr("chk.inst"), "An integer.\n");
    // After a refusal the name can be given a new value, which is checked afresh.
    p.initString("chk.inst", "7");
    p.check("chk.inst", false);
    EXPECT_EQ(p.getInt("chk.inst"), 7);

    Prop unregistered;
    unregistered.setCheck("chk.local", new ChkInt());
    unregistered.set("chk.local", 1);
    // A second instance check replaces the first instead of joining it, as the description shows.
    // The value stored as valid remains an int and is not checked again.
    unregistered.setCheck("chk.local", new ChkDouble());
    EXPECT_EQ(unregistered.typeDescr("chk.local"), "A real number.\n");
    EXPECT_EQ(unregistered.getInt("chk.local"), 1);
}

TEST(PropChecking, AssertCheckedNamesEveryUnvalidatedValue)
{
    for (const char* name : {"chk.a", "chk.b", "chk.c"})
        Prop::setCheckGlobal(name, new ChkInt());
    Prop p;
    p.initInt("chk.b", 2);
    p.initInt("chk.a", 1);
    p.setInt("chk.c", 3);
    p.setCheck("chk.d", new ChkInt());
    // Checking an absent name without defaults does nothing, even if the name was never
    // registered, so it does not appear in the error below.
    p.check("chk.nothing.here", false);
    const auto e = thrownBy([&] { p.assertChecked(); });
    EXPECT_TRUE(e.is("Unknown_or_unsupported_property"));
    // The values still waiting are named in name order, not in the order they were given. "chk.c"
    // was set as valid and "chk.d" has a check but no value, so neither is listed.
    EXPECT_EQ(paramsOf(e), (Params{{"Property", "chk.a chk.b"}}));
    p.checkAllNoDefaults();
    EXPECT_NO_THROW(p.assertChecked());
}

TEST(PropChecking, CheckAllStopsAtTheFirstRefusal)
{
    for (const char* name : {"chk.all1", "chk.all2", "chk.all3"})
        Prop::setCheckGlobal(name, new ChkInt());
    Prop p({"chk.all1", "1", "chk.all2", "x", "chk.all3", "3"});
    // This name sorts first and has a default, which must remain unused because checkAllNoDefaults
    // fills in nothing.
    p.setCheck("chk.all0", new ChkInt(5));
    // Names are handled in order: "chk.all1" is validated, "chk.all2" is refused and "chk.all3" is
    // not reached. What was validated before the error stays valid.
    EXPECT_TRUE(thrownBy([&] { p.checkAllNoDefaults(); }).is("Invalid_property_value"));
    EXPECT_TRUE(p.got("chk.all1"));
    EXPECT_FALSE(p.got("chk.all2"));
    EXPECT_FALSE(p.got("chk.all3"));
    EXPECT_FALSE(p.got("chk.all0"));
}

TEST(PropChecking, RegistrationReplacesOrExtendsTheChecks)
{
    Prop::setCheckGlobal("chk.reg", new ChkInt());
    Prop::appendCheckGlobal("chk.reg", new ChkDouble());
    // Descriptions are numbered when there is more than one check. The global form adds a sentence
    // with the name, the form of a property set does not.
    EXPECT_EQ(Prop::typeDescrGlobal("chk.reg"),
              "Property \"chk.reg\" must be one of the following:\n1. An integer.\n2. A real number.\n");
    EXPECT_EQ(Prop().typeDescr("chk.reg"), "1. An integer.\n2. A real number.\n");
    Prop::appendCheckGlobal("chk.reg", new ChkAny());
    // Setting a check discards all three collected so far, not just the first.
    Prop::setCheckGlobal("chk.reg", new ChkDcmplx({0, 0}));
    EXPECT_EQ(Prop::typeDescrGlobal("chk.reg"), "Property \"chk.reg\" must be:\nA complex number.\n");

    // Appending to a name that was never registered registers it.
    Prop::appendCheckGlobal("chk.appended", new ChkInt());
    EXPECT_EQ(Prop().typeDescr("chk.appended"), "An integer.\n");
    Strings names;
    Prop::getAllPropNames(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "chk.appended"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // The plus turns each lambda into a plain function pointer, which gives the braced list a
    // single element type.
    for (const auto& describe : {+[] { Prop::typeDescrGlobal("chk.never"); },
                                 +[] { Prop().typeDescr("chk.never"); },
                                 +[] { Strings out; Prop::validStringsGlobal("chk.never", out); },
                                 +[] { Strings out; Prop().descriptions("chk.never", out); }}) {
        const auto e = thrownBy(describe);
        EXPECT_TRUE(e.is("Unknown_or_unsupported_property"));
        EXPECT_EQ(paramsOf(e), (Params{{"Property", "chk.never"}}));
    }
}

TEST(PropChecking, ValidStringsComeFromTheLastCheckThatHasThem)
{
    // The arguments are the default, the number of pairs, and then that many pairs of string and
    // description. The count has to agree with the pairs that follow it.
    Prop::setCheckGlobal("chk.choice", new ChkStringToIndex("b", 2, "a", "A", "b", "B"));
    Prop::appendCheckGlobal("chk.choice", new ChkString("y", 2, "x", "X", "y", "Y"));
    Prop::appendCheckGlobal("chk.choice", new ChkVectorInt());
    Strings out{"stale"};
    // The last check has no strings, so the one before it supplies them and the first is passed
    // over. The output is replaced, which removes "stale".
    Prop::validStringsGlobal("chk.choice", out);
    EXPECT_EQ(out, (Strings{"x", "y"}));
    Prop::descriptionsGlobal("chk.choice", out);
    EXPECT_EQ(out, (Strings{"X", "Y"}));

    Prop p;
    // A check built from a plain list has strings but no descriptions, so asking for the
    // descriptions empties the output.
    p.setCheck("chk.choice", new ChkString(Strings{"only"}));
    p.validStrings("chk.choice", out);
    EXPECT_EQ(out, Strings{"only"});
    p.descriptions("chk.choice", out);
    EXPECT_TRUE(out.empty());

    Prop::setNoCheckGlobal("chk.nochoice");
    out = {"kept"};
    // A name registered without checks is no error here, and the output is left alone instead of
    // being emptied.
    Prop().validStrings("chk.nochoice", out);
    Prop::descriptionsGlobal("chk.nochoice", out);
    EXPECT_EQ(out, Strings{"kept"});
}

TEST(PropChecking, OnOffOptionsReadAsIndices)
{
    Prop::setCheckGlobal("chk.report", new ChkStringToIndex("on", 2, "off", "Off", "on", "On"));
    // The value is completed like a name: "OF" matches "off" regardless of case, where "O" would
    // fit both choices. The result is the position in the list, so "off" reads as 0.
    Prop p({"CHK.REP", "OF"});
    p.check("chk.report", true);
    EXPECT_EQ(p.getInt("chk.report"), 0);
    Prop q;
    // With no value given, the default "on" is converted as well and reads as index 1.
    q.check("chk.report", true);
    EXPECT_EQ(q.getInt("chk.report"), 1);
}

TEST(PropChecking, LowerCasingAndStringLists)
{
    // Letters outside A to Z stay unchanged, in the byte string as well as in the wide one, so the
    // result does not depend on how such characters are encoded.
    std::string narrow = "MiXeD 123 \xC4";
    vnbase::tolower(narrow);
    EXPECT_EQ(narrow, "mixed 123 \xC4");
    std::wstring wide = L"ABC\u00C4\u0130\U0001F600";
    vnbase::tolower(wide);
    EXPECT_EQ(wide, std::wstring(L"abc\u00C4\u0130\U0001F600"));

    EXPECT_TRUE(mkVecStr(0).empty());
    // The leading count says how many strings follow, so an empty string is an ordinary entry and
    // does not end the list.
    EXPECT_EQ(mkVecStr(2, "gt", ""), (Strings{"gt", ""}));
    Strings out{"stale"};
    // The form with an output argument replaces the old content, and a count of zero leaves it
    // empty.
    mkVecStr(out, 1, "gt");
    EXPECT_EQ(out, Strings{"gt"});
    mkVecStr(out, 0);
    EXPECT_TRUE(out.empty());
}

}  // namespace
