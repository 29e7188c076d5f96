#include "tqutil/listchecks.h"

#include "shownvalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using proptest::shown;
using namespace vnbase;

namespace {

using Strings = std::vector<std::string>;
using PropList = std::vector<std::shared_ptr<Prop>>;

std::string listchecksParsed(const Check& check, const vnboost::any& given)
{
    vnboost::any value = given;
    if (check.parse(value))
        return shown(value);
    return shown(value) == shown(given) ? "refused" : "refused but changed: " + shown(value);
}

TEST(ListChecks, StringListsAreCompletedElementByElement)
{
    const ChkVectorString free;
    const ChkVectorString kinds(Strings{"point", "edge", "face"});
    const ChkVectorString onOne(Strings{"one", "on"});
    const ChkVectorString single(Strings{"gt"});
    const struct {
        const char* label;
        const ChkVectorString& check;
        vnboost::any given;
        const char* result;
    } cases[] = {
        {"single string becomes a list", free, std::string("Abc"), "strings:[Abc]"},
        {"free list kept with its case", free, Strings{"B", "a"}, "strings:[B,a]"},
        {"completed and lowered", kinds, Strings{"E", "FACE"}, "strings:[edge,face]"},
        {"one bad element refuses all", kinds, Strings{"edge", "x"}, "refused"},
        {"single abbreviation", kinds, std::string("Po"), "strings:[point]"},
        {"exact match wins", onOne, Strings{"on", "one"}, "strings:[on,one]"},
        {"ambiguous", onOne, Strings{"o"}, "refused"},
        {"empty string against one", single, Strings{""}, "strings:[gt]"},
        {"empty string against two", onOne, Strings{""}, "refused"},
        {"empty list", kinds, Strings{}, "strings:[]"},
        {"int", free, 1, "refused"},
        {"wide string", kinds, std::wstring(L"edge"), "refused"},
        {"empty", free, vnboost::any(), "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listchecksParsed(c.check, c.given), c.result) << c.label;
}

TEST(ListChecks, NumericAndWideListsTakeTheirOwnElementTypeOnly)
{
    const ChkVectorInt ints;
    const ChkVectorDouble doubles;
    const ChkVectorWString wides;
    const struct {
        const char* label;
        const Check& check;
        vnboost::any given;
        const char* result;
    } cases[] = {
        {"int becomes a list", ints, 7, "ints:[7]"},
        {"int list kept", ints, std::vector<int>{1, 2}, "ints:[1,2]"},
        {"empty int list", ints, std::vector<int>{}, "ints:[]"},
        {"double for ints", ints, 7.0, "refused"},
        {"double list for ints", ints, std::vector<double>{1.0}, "refused"},
        {"text for ints", ints, std::string("7"), "refused"},
        {"double becomes a list", doubles, 0.5, "doubles:[0.5]"},
        {"double list kept", doubles, std::vector<double>{0.5, 2}, "doubles:[0.5,2]"},
        {"int for doubles", doubles, 1, "refused"},
        {"int list for doubles", doubles, std::vector<int>{1}, "refused"},
        {"wide string becomes a list", wides, std::wstring(L"w"), "wstrings:[w]"},
        {"narrow string for wides", wides, std::string("w"), "refused"},
        {"empty", wides, vnboost::any(), "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listchecksParsed(c.check, c.given), c.result) << c.label;
}

TEST(ListChecks, NestedPropertySets)
{
    const ChkProp nested;
    const ChkVectorProp nestedList;
    EXPECT_EQ(listchecksParsed(nested, std::make_shared<Prop>()), shown(std::make_shared<Prop>()));
    vnboost::any empty = std::shared_ptr<Prop>();
    EXPECT_TRUE(nested.parse(empty));
    EXPECT_EQ(listchecksParsed(nested, Prop()), "refused");
    EXPECT_EQ(listchecksParsed(nested, PropList{}), "refused");
    vnboost::any list = PropList{std::make_shared<Prop>()};
    EXPECT_TRUE(nestedList.parse(list));
    EXPECT_EQ(listchecksParsed(nestedList, std::make_shared<Prop>()), "refused");

    vnboost::any first;
    vnboost::any second;
    ASSERT_TRUE(nested.getDefault(first));
    ASSERT_TRUE(nested.getDefault(second));
    const auto a = vnboost::any_cast<std::shared_ptr<Prop>>(first);
    const auto b = vnboost::any_cast<std::shared_ptr<Prop>>(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->getPropNames().empty());

    vnboost::any defaultList;
    ASSERT_TRUE(nestedList.getDefault(defaultList));
    EXPECT_TRUE(nestedList.parse(defaultList));
    EXPECT_TRUE(vnboost::any_cast<PropList>(defaultList).empty());
}

TEST(ListChecks, DefaultsAreCopiesOfTheDefaultList)
{
    const struct {
        const char* label;
        std::shared_ptr<Check> check;
        bool has;
        const char* value;  // after getDefault on the text "untouched"
    } cases[] = {
        {"ints with", std::make_shared<ChkVectorInt>(3), true, "ints:[3]"},
        {"ints without", std::make_shared<ChkVectorInt>(), false, "string:untouched"},
        {"doubles with", std::make_shared<ChkVectorDouble>(0.5), true, "doubles:[0.5]"},
        {"doubles without", std::make_shared<ChkVectorDouble>(), false, "string:untouched"},
        {"strings with empty default", std::make_shared<ChkVectorString>(Strings{}, Strings{"b", "a"}), true,
         "strings:[]"},
        {"strings default unsorted and unchecked", std::make_shared<ChkVectorString>(Strings{"Z", "x"}, Strings{"a"}),
         true, "strings:[Z,x]"},
        {"strings without", std::make_shared<ChkVectorString>(Strings{"a"}), false, "string:untouched"},
        {"wide strings", std::make_shared<ChkVectorWString>(), false, "string:untouched"},
    };
    for (const auto& c : cases) {
        vnboost::any value = std::string("untouched");
        EXPECT_EQ(c.check->getDefault(value), c.has) << c.label;
        EXPECT_EQ(shown(value), c.value) << c.label;
    }
}

TEST(ListChecks, Descriptions)
{
    const struct {
        std::shared_ptr<Check> check;
        const char* text;
    } cases[] = {
        {std::make_shared<ChkVectorString>(), "A string or a cell vector of strings."},
        {std::make_shared<ChkVectorString>(Strings{"gt"}),
         "The string \"gt\".\n   or a cell vector of such strings. Upper case may be used.\n"
         "   The strings may be abbreviated."},
        {std::make_shared<ChkVectorString>(Strings{"on"}, Strings{"on", "off"}),
         "One of the strings \"off\" \"on\".\n   or a cell vector of such strings. Upper case may be used.\n"
         "   The strings may be abbreviated as long as they uniquely determine \n   one of these strings. "},
        {std::make_shared<ChkVectorWString>(), "A wide string or a cell vector of wide strings."},
        {std::make_shared<ChkVectorInt>(1), "An int or a vector of ints."},
        {std::make_shared<ChkVectorDouble>(), "A double or a vector of doubles."},
        {std::make_shared<ChkProp>(), "A shared pointer to a Prop object."},
        {std::make_shared<ChkVectorProp>(), "A vector of shared pointers to Prop objects."},
    };
    for (const auto& c : cases) {
        std::string text = "old content";
        c.check->typeDescr(text);
        EXPECT_EQ(text, c.text);
    }
    Strings out{"kept"};
    ChkVectorString(Strings{"a"}).validStrings(out);
    ChkVectorString(Strings{"a"}).descriptions(out);
    EXPECT_EQ(out, Strings{"kept"});
}

}  // namespace
