#include "tqutil/stringchecks.h"

#include "shownvalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using proptest::shown;
using namespace vnbase;

namespace {

using Strings = std::vector<std::string>;

// The value after parse, or "refused" when parse answered false and left it unchanged.
std::string stringchecksParsed(const Check& check, const vnboost::any& given)
{
    vnboost::any value = given;
    if (check.parse(value))
        return shown(value);
    return shown(value) == shown(given) ? "refused" : "refused but changed: " + shown(value);
}

std::string stringchecksParsed(const Check& check, const char* text) { return stringchecksParsed(check, vnboost::any(std::string(text))); }

TEST(StringChecks, OnOffSwitchYieldsIndices)
{
    const ChkStringToIndex onOff("on", 2, "off", "Off", "on", "On");
    const struct {
        const char* given;
        const char* result;
    } cases[] = {
        {"on", "int:1"}, {"off", "int:0"}, {"ON", "int:1"}, {"Of", "int:0"}, {"o", "refused"}, {"", "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringchecksParsed(onOff, c.given), c.result) << c.given;

    vnboost::any value;
    EXPECT_TRUE(onOff.getDefault(value));
    EXPECT_EQ(shown(value), "int:1");
    Strings out{"stale"};
    onOff.validStrings(out);
    EXPECT_EQ(out, (Strings{"off", "on"}));
    onOff.descriptions(out);
    EXPECT_EQ(out, (Strings{"Off", "On"}));
}

TEST(StringChecks, MatchingByCaseInsensitiveUniquePrefix)
{
    const struct {
        const char* label;
        Strings valid;
        const char* given;
        const char* completed;  // by ChkString
        const char* index;      // by ChkStringToIndex
    } cases[] = {
        {"exact match wins", {"once", "on"}, "on", "string:on", "int:1"},
        {"unique abbreviation", {"once", "on"}, "onc", "string:once", "int:0"},
        {"upper case", {"once", "on"}, "ONCE", "string:once", "int:0"},
        {"ambiguous", {"once", "on"}, "o", "refused", "refused"},
        {"longer than every valid string", {"once", "on"}, "onces", "refused", "refused"},
        {"trailing blank", {"once", "on"}, "on ", "refused", "refused"},
        {"no match", {"once", "on"}, "x", "refused", "refused"},
        {"empty against one", {"gt"}, "", "string:gt", "int:0"},
        {"empty against two", {"a", "b"}, "", "refused", "refused"},
        {"duplicate exact", {"ab", "ab", "c"}, "ab", "string:ab", "int:0"},
        {"duplicate abbreviated", {"ab", "ab", "c"}, "a", "refused", "refused"},
        {"capital reached before it", {"caSe"}, "CA", "string:caSe", "int:0"},
        {"capital never matched", {"caSe"}, "case", "refused", "refused"},
        {"no valid strings keep the text", {}, "Any Text", "string:Any Text", "string:Any Text"},
        {"no valid strings keep empty", {}, "", "string:", "string:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringchecksParsed(ChkString(c.valid), c.given), c.completed) << c.label;
        EXPECT_EQ(stringchecksParsed(ChkStringToIndex(c.valid), c.given), c.index) << c.label;
    }
}

TEST(StringChecks, OnlyTheirOwnStringTypeIsAccepted)
{
    const ChkString narrow(Strings{"a"});
    const ChkStringToIndex index(Strings{"a"});
    const ChkWString wide;
    for (const vnboost::any& given : {vnboost::any(), vnboost::any(1), vnboost::any(std::wstring(L"a")),
                                      vnboost::any(static_cast<const char*>("a"))}) {
        EXPECT_EQ(stringchecksParsed(narrow, given), "refused");
        EXPECT_EQ(stringchecksParsed(index, given), "refused");
    }
    EXPECT_EQ(stringchecksParsed(wide, "a"), "refused");
    EXPECT_EQ(stringchecksParsed(wide, vnboost::any()), "refused");
    EXPECT_EQ(stringchecksParsed(wide, vnboost::any(std::wstring(L"Wide"))), "wstring:Wide");
}

TEST(StringChecks, DefaultsAreSuppliedAsGiven)
{
    const struct {
        const char* label;
        std::shared_ptr<Check> check;
        const char* value;  // after getDefault on the text "untouched"
        bool has;
    } cases[] = {
        {"string without", std::make_shared<ChkString>(), "string:untouched", false},
        {"string not in list", std::make_shared<ChkString>("ON", Strings{"off", "on"}), "string:ON", true},
        {"string without list", std::make_shared<ChkString>("free"), "string:free", true},
        {"index without", std::make_shared<ChkStringToIndex>(Strings{"off", "on"}), "string:untouched", false},
        {"index compared exactly", std::make_shared<ChkStringToIndex>("On", Strings{"off", "on"}), "int:2", true},
        {"index of first equal", std::make_shared<ChkStringToIndex>("b", Strings{"a", "b", "b"}), "int:1", true},
        {"wide without", std::make_shared<ChkWString>(), "string:untouched", false},
        {"wide with", std::make_shared<ChkWString>(L"w"), "wstring:w", true},
    };
    for (const auto& c : cases) {
        vnboost::any value = std::string("untouched");
        EXPECT_EQ(c.check->getDefault(value), c.has) << c.label;
        EXPECT_EQ(shown(value), c.value) << c.label;
    }
}

TEST(StringChecks, DescriptionsListTheValidStringsInGivenOrder)
{
    const struct {
        std::shared_ptr<Check> check;
        const char* text;
    } cases[] = {
        {std::make_shared<ChkString>(), "A string."},
        {std::make_shared<ChkWString>(L"x"), "A string."},
        {std::make_shared<ChkStringToIndex>(Strings{}), "A string."},
        {std::make_shared<ChkString>(Strings{"gt"}),
         "The string \"gt\".\n   Upper case may be used.\n   The string may be abbreviated."},
        {std::make_shared<ChkString>(Strings{"on", "off"}),
         "One of the strings \"on\" \"off\".\n   Upper case may be used.\n   The string may be abbreviated"
         " as long as it uniquely determines \n   one of these strings. "},
        {std::make_shared<ChkStringToIndex>("on", 2, "off", "Off", "on", "On"),
         "One of the strings \"off\" \"on\".\n   Upper case may be used.\n   The string may be abbreviated"
         " as long as it uniquely determines \n   one of these strings. "},
    };
    for (const auto& c : cases) {
        std::string text = "old content";
        c.check->typeDescr(text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StringChecks, ListsOfValidStringsAndDescriptions)
{
    Strings out{"stale"};
    ChkString("x", Strings{"b", "a"}, Strings{"B", "A"}).validStrings(out);
    EXPECT_EQ(out, (Strings{"b", "a"}));
    ChkString("x", Strings{"b", "a"}, Strings{"B", "A"}).descriptions(out);
    EXPECT_EQ(out, (Strings{"B", "A"}));
    ChkString(Strings{"b"}).descriptions(out);
    EXPECT_TRUE(out.empty());
    ChkString().validStrings(out);
    EXPECT_TRUE(out.empty());

    out = {"kept"};
    ChkWString().validStrings(out);
    ChkWString().descriptions(out);
    EXPECT_EQ(out, Strings{"kept"});

    const ChkString pairs("on", 2, "off", "Off", "on", "On");
    pairs.validStrings(out);
    EXPECT_EQ(out, (Strings{"off", "on"}));
    EXPECT_EQ(stringchecksParsed(pairs, "OF"), "string:off");
}

TEST(StringChecks, VariadicConstructionFailsOnBadArguments)
{
    EXPECT_THROW(ChkString("x", -1), std::length_error);
    EXPECT_THROW(ChkStringToIndex("x", -1), std::length_error);
    EXPECT_THROW(ChkString("x", 1, "a", static_cast<const char*>(nullptr)), std::logic_error);
    EXPECT_NO_THROW(ChkStringToIndex("x", 0));
}

}  // namespace
