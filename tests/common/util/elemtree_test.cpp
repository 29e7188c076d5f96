/*
 * Exercises ElemTree, a node that is fresh, text, a list or a record, from its operations in
 * memory to its XML form. Most trees are built by indexing, which turns a fresh node into a list
 * or record and adds the missing element. The helpers serialized and fromXML make the round trip
 * through text, while elemtreeElement feeds deserialize directly, without the parser. Expected
 * failures are caught with thrownBy and told apart by their key.
 */
#include "tqutil/elemtree.h"

#include "tqutil/nanutil.h"
#include "tqutil/xmlparser.h"

#include "../../support/globallocale.h"
#include "../../support/thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// fromXML refuses a document without this line, so hand-written documents are prefixed with it.
const std::string elemtreeHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Text meant for fromXML needs withHeader set; the bare form is for comparing trees.
std::string serialized(const ElemTree& t, bool withHeader = false)
{
    std::ostringstream os;
    t.serialize(os, withHeader);
    return os.str();
}

// Names come in iteration order, so comparing the result checks the order of the fields too.
std::vector<std::string> fieldNames(const ElemTree& t)
{
    std::vector<std::string> names;
    for (ElemTreeFieldIterator i = t.fieldBegin(); i != t.fieldEnd(); ++i) names.push_back(*i);
    return names;
}

// Assigning a string makes a text node even when the string is empty, which differs from a fresh
// node.
ElemTree elemtreeText(const std::string& s)
{
    ElemTree t;
    t = s;
    return t;
}

XMLElement elemtreeElement(const std::string& tag, const std::string& value = "")
{
    XMLElement e;
    e.setTag(tag);
    e.setValue(value);
    return e;
}

ElemTree fromXML(const std::string& document)
{
    ElemTree t;
    t.deserializeXML(document);
    return t;
}

}  // namespace

TEST(ElemTree, KindsAndEmptiness)
{
    ElemTree list;
    list[0] = 1;
    ElemTree record;
    record["f"] = 1;
    ElemTree emptyList;
    // Indexing would add an element, so the empty list and the empty record are read from elements
    // without children.
    emptyList.deserialize(elemtreeElement("arr"));
    ElemTree emptyRecord;
    emptyRecord.deserialize(elemtreeElement("rec"));
    // Emptiness and kind are separate: empty text is empty and still a string, while a fresh node
    // is empty and of no kind.
    const struct {
        const char* name;
        ElemTree t;
        bool empty, isRecord, isList, isString;
    } cases[] = {
        {"fresh", ElemTree(), true, false, false, false},
        {"empty text", elemtreeText(""), true, false, false, true},
        {"text", elemtreeText("x"), false, false, false, true},
        {"list", list, false, false, true, false},
        {"record", record, false, true, false, false},
        {"empty list", emptyList, true, false, true, false},
        {"empty record", emptyRecord, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.t.isEmpty(), c.empty);
        EXPECT_EQ(c.t.isRecord(), c.isRecord);
        EXPECT_EQ(c.t.isList(), c.isList);
        EXPECT_EQ(c.t.isString(), c.isString);
    }
}

TEST(ElemTree, RefusesOperationsOfOtherKinds)
{
    const std::string noInt = "Cannot_convert_to_int", noDouble = "Cannot_convert_to_double",
                      noString = "Cannot_convert_to_string", noSize = "Size_is_only_defined_for_list_nodes",
                      noName = "Only_record_fields_may_be_referenced_by_name",
                      noIndex = "Only_list_elements_may_be_referenced_by_index";
    using Op = std::function<void(ElemTree&)>;
    const Op castInt = [](ElemTree& t) { t.castToInt(); };
    const Op castDouble = [](ElemTree& t) { t.castToDouble(); };
    const Op castString = [](ElemTree& t) { t.castToString(); };
    const Op size = [](ElemTree& t) { t.size(); };
    const Op begin = [](ElemTree& t) { t.fieldBegin(); };
    const Op end = [](ElemTree& t) { t.fieldEnd(); };
    const Op byName = [](ElemTree& t) { t["f"]; };
    const Op byIndex = [](ElemTree& t) { t[0]; };
    const Op negative = [](ElemTree& t) { t[-1]; };
    const std::function<ElemTree()> fresh = [] { return ElemTree(); };
    const std::function<ElemTree()> word = [] { return elemtreeText("w"); };
    // Wrapping a fresh node gives a list with one empty element.
    const std::function<ElemTree()> list = [] { return ElemTree().toList(); };
    const std::function<ElemTree()> record = [] {
        ElemTree t;
        // Naming a field is enough to turn the fresh node into a record holding an empty f.
        t["f"];
        return t;
    };
    const struct {
        const char* what;
        std::function<ElemTree()> make;
        Op op;
        std::string key;
    } cases[] = {
        {"fresh castToInt", fresh, castInt, noInt},
        {"fresh castToDouble", fresh, castDouble, noDouble},
        {"fresh castToString", fresh, castString, noString},
        {"fresh size", fresh, size, noSize},
        {"fresh fieldBegin", fresh, begin, noName},
        {"fresh fieldEnd", fresh, end, noName},
        {"fresh [-1]", fresh, negative, "Negative_list_element_index"},
        {"text size", word, size, noSize},
        {"text fieldBegin", word, begin, noName},
        {"text [name]", word, byName, noName},
        {"text [0]", word, byIndex, noIndex},
        {"list castToInt", list, castInt, noInt},
        {"list castToDouble", list, castDouble, noDouble},
        {"list castToString", list, castString, noString},
        {"list fieldEnd", list, end, noName},
        {"list [name]", list, byName, noName},
        {"list [-1]", list, negative, "Negative_list_element_index"},
        {"record castToInt", record, castInt, noInt},
        {"record castToDouble", record, castDouble, noDouble},
        {"record castToString", record, castString, noString},
        {"record size", record, size, noSize},
        {"record [0]", record, byIndex, noIndex},
    };
    for (const auto& c : cases) {
        // Each case gets its own tree, because even a refused operation can change the node, as
        // the end of this test shows.
        ElemTree t = c.make();
        const vnbase::Exception e = thrownBy([&] { c.op(t); });
        EXPECT_TRUE(e.is(c.key)) << c.what << ": " << e;
        EXPECT_EQ(e.nParams(0), 0) << c.what;
    }
    ElemTree t;
    // The fresh node becomes a list before the index is checked, so the refused access leaves an
    // empty list behind instead of a fresh node.
    EXPECT_EQ(thrownBy([&] { t[-1]; }).getFile(0), "elemtree.cpp");
    EXPECT_TRUE(t.isList());
    EXPECT_EQ(t.size(), 0u);
}

TEST(ElemTree, ScalarsAreStoredAsText)
{
    ElemTree t;
    t = 42;
    EXPECT_EQ(t.castToString(), "42");
    EXPECT_EQ(t.castToDouble(), 42.0);
    EXPECT_EQ(t.castToInt(), 42);
    t = -7;
    EXPECT_EQ(t.castToInt(), -7);

    // Doubles are written with up to 17 significant digits, enough to read the same value back:
    // 0.1 becomes 0.10000000000000001, while -3.0 needs only -3.
    const struct {
        double value;
        std::string text;
    } doubles[] = {
        {0.5, "0.5"}, {0.1, "0.10000000000000001"}, {-3.0, "-3"}, {vnGetNaN(), "NaN"},
        {vnGetInf(), "Inf"}, {-vnGetInf(), "-Inf"},
    };
    for (const auto& c : doubles) {
        t = c.value;
        EXPECT_EQ(t.castToString(), c.text);
        const double back = t.castToDouble();
        // NaN is unequal to itself, so it needs the second test.
        EXPECT_TRUE(back == c.value || (std::isnan(back) && std::isnan(c.value))) << c.text;
    }
    // The stored text is 0.5, which castToInt refuses instead of truncating it to 0.
    t = 0.5;
    EXPECT_TRUE(thrownBy([&] { t.castToInt(); }).is("Cannot_convert_to_int"));
    t = std::string("x1");
    EXPECT_TRUE(thrownBy([&] { t.castToDouble(); }).is("Cannot_convert_to_double"));
}

TEST(ElemTree, IndexingGrowsListsAndAddsFields)
{
    ElemTree list;
    // Index 3 on a fresh node creates elements 0 to 3. The reference is to the element inside the
    // list, so assigning to last changes the list.
    ElemTree& last = list[3];
    EXPECT_TRUE(last.isEmpty());
    last = "x";
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].isEmpty() && list[1].isEmpty() && list[2].isEmpty());
    list[1] = 5;
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].castToString(), "x");
    EXPECT_EQ(list[1].castToInt(), 5);

    ElemTree record;
    // Even a lookup that only reads adds the field, so the record has one name before any value is
    // assigned.
    EXPECT_TRUE(record["only"].isEmpty());
    EXPECT_TRUE(record.isRecord());
    EXPECT_EQ(fieldNames(record), std::vector<std::string>{"only"});
    record["only"] = "v";
    EXPECT_EQ(record["only"].castToString(), "v");
    EXPECT_EQ(fieldNames(record), std::vector<std::string>{"only"});
}

TEST(ElemTree, FieldsIterateInByteOrder)
{
    ElemTree t;
    // Upper case sorts before lower case in byte order: B is 0x42, a is 0x61 and b is 0x62.
    for (const char* name : {"b", "a", "B"}) t[name] = name;
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"B", "a", "b"}));

    ElemTreeFieldIterator i = t.fieldBegin();
    // The postfix form yields the name it stood on and then moves, leaving i on a for the checks
    // that follow.
    EXPECT_EQ(*i++, "B");
    EXPECT_EQ(i->size(), 1u);
    EXPECT_EQ(*i, "a");
    EXPECT_TRUE(i.equals(++t.fieldBegin()));
    // Default-constructed iterators belong to no record: they equal one another but not the end of
    // a real one.
    EXPECT_TRUE(ElemTreeFieldIterator() == ElemTreeFieldIterator());
    EXPECT_TRUE(ElemTreeFieldIterator() != t.fieldEnd());
}

TEST(ElemTree, ToListWrapsEverythingButAList)
{
    ElemTree word = elemtreeText("w");
    ElemTree wrapped = word;
    // wrapped starts as a copy that shares its node with word, so toList must give wrapped a new
    // list node and leave word a string.
    wrapped.toList();
    EXPECT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(wrapped[0].castToString(), "w");
    EXPECT_TRUE(word.isString());

    ElemTree fresh;
    fresh.toList();
    EXPECT_EQ(fresh.size(), 1u);
    EXPECT_TRUE(fresh[0].isEmpty());

    ElemTree list;
    list[1] = 2;
    // A list is left as it is; wrapping it again would give size 1 instead of 2.
    list.toList();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].castToInt(), 2);
}

TEST(ElemTree, CopiesShareAndClonesDoNot)
{
    ElemTree t;
    t["a"] = 1;
    t["l"][0] = "x";
    ElemTree u;
    // The assignment shares the record, so the field added through u also shows up in t.
    u = t;
    u["b"] = 2;
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"a", "b", "l"}));

    // The clone is deep: adding a field, growing the nested list and replacing a value in c must
    // all leave t and u alone.
    ElemTree c = t.clone();
    c["c"] = 3;
    c["l"][1] = "y";
    c["a"] = "changed";
    EXPECT_EQ(serialized(t), serialized(u));
    EXPECT_EQ(t["l"].size(), 1u);
    EXPECT_EQ(t["a"].castToInt(), 1);
    EXPECT_EQ(fieldNames(c), (std::vector<std::string>{"a", "b", "c", "l"}));
    EXPECT_TRUE(ElemTree().clone().isEmpty());
    EXPECT_FALSE(ElemTree().clone().isRecord());
}

TEST(ElemTree, WritesItsXMLForm)
{
    ElemTree t;
    t["n"] = 1;
    t["l"][0] = "p";
    t["l"][1] = "q";
    // A record is written as alternating name and value elements in field order, so l precedes n
    // although n was added first. Numbers are written as str, like any text.
    EXPECT_EQ(serialized(t, true), elemtreeHeader +
                                       "<rec>\n"
                                       "<str>l</str>\n"
                                       "<arr>\n"
                                       "<str>p</str>\n"
                                       "<str>q</str>\n"
                                       "</arr>\n"
                                       "<str>n</str>\n"
                                       "<str>1</str>\n"
                                       "</rec>\n");
    // A fresh node has no form of its own and is written as an empty record.
    EXPECT_EQ(serialized(ElemTree()), "<rec>\n</rec>\n");

    ElemTree nested;
    // Element 0 is never assigned and is written as an empty record, as is the unassigned field
    // value inside element 2.
    nested[1] = "a<b&c";
    nested[2]["x>\"y'"];
    EXPECT_EQ(serialized(nested),
              "<arr>\n<rec>\n</rec>\n<str>a&lt;b&amp;c</str>\n<rec>\n<str>x&gt;&quot;y&apos;</str>\n<rec>\n</rec>\n"
              "</rec>\n</arr>\n");
}

TEST(ElemTree, ReadsBackWhatItWrites)
{
    ElemTree t;
    t["a<&b"] = "x < y & z";
    t["  lead"] = "  blanks  ";
    t["list"][0] = 2.5;
    // Skipping index 1 leaves a fresh element there, the one that comes back as a record. The two
    // bytes form one UTF-8 character and must survive unchanged.
    t["list"][2]["inner"] = "\xC5\x81";
    t["empty text"] = "";

    // Leading blanks of names and texts are lost, the empty element comes back as a record.
    ElemTree back = fromXML(serialized(t, true));
    // Without its leading blanks the name sorts as lead, between empty text and list, whereas in t
    // it came first.
    EXPECT_EQ(fieldNames(back), (std::vector<std::string>{"a<&b", "empty text", "lead", "list"}));
    EXPECT_EQ(back["lead"].castToString(), "blanks  ");
    EXPECT_EQ(back["a<&b"].castToString(), "x < y & z");
    EXPECT_TRUE(back["list"][1].isRecord());
    EXPECT_TRUE(back["empty text"].isString());
    EXPECT_EQ(back["list"][0].castToDouble(), 2.5);
    EXPECT_EQ(back["list"][2]["inner"].castToString(), "\xC5\x81");
    EXPECT_EQ(back["list"].size(), 3u);
}

TEST(ElemTree, DeserializesElements)
{
    XMLElement rec = elemtreeElement("rec", "ignored");
    rec.addAttribute("k", "v");
    // Children are read in pairs, name then value, and the tag of a name is not checked. Here f is
    // paired first with the list and then with last, so the later pair wins. The attribute, the
    // own text of rec and arr, and the child of a str are ignored.
    rec.addChild(elemtreeElement("anything", "f"));
    XMLElement list = elemtreeElement("arr", "own text");
    list.addChild(elemtreeElement("str", "1"));
    XMLElement word = elemtreeElement("str", "w");
    word.addChild(elemtreeElement("str", "child"));
    list.addChild(word);
    rec.addChild(list);
    rec.addChild(elemtreeElement("str", "f"));
    rec.addChild(elemtreeElement("str", "last"));

    ElemTree t;
    t.deserialize(rec);
    EXPECT_EQ(serialized(t), "<rec>\n<str>f</str>\n<str>last</str>\n</rec>\n");
    rec.addChild(elemtreeElement("str", "g"));
    rec.addChild(list);
    t.deserialize(rec);
    EXPECT_EQ(serialized(t["g"]), "<arr>\n<str>1</str>\n<str>w</str>\n</arr>\n");
}

TEST(ElemTree, RefusesElementsOfOtherForms)
{
    ElemTree t = elemtreeText("kept");
    ElemTree shared = t;
    // An unknown tag is refused before t is touched, so its text is kept.
    const vnbase::Exception wrongTag = thrownBy([&] { t.deserialize(elemtreeElement("int", "1")); });
    EXPECT_TRUE(wrongTag.is("ElemTree_parse_error"));
    EXPECT_EQ(wrongTag.getParams()[0], (vnbase::Exception::Params{{"Tag", "int"}}));
    EXPECT_EQ(t.castToString(), "kept");

    XMLElement odd = elemtreeElement("rec");
    // The third child is a name without a value. By the time this is refused t has already become
    // an empty record, but shared still holds the old text.
    for (int i = 0; i < 3; ++i) odd.addChild(elemtreeElement("str", "x"));
    const vnbase::Exception oddChildren = thrownBy([&] { t.deserialize(odd); });
    EXPECT_TRUE(oddChildren.is("ElemTree_parse_error"));
    EXPECT_EQ(oddChildren.nParams(0), 0);
    EXPECT_TRUE(t.isRecord() && t.isEmpty());
    EXPECT_EQ(shared.castToString(), "kept");

    // The three documents fail at different stages: the header check, the parser on a mismatched
    // end tag, and the tree on an unknown tag in a value position.
    const struct {
        std::string document;
        std::string key;
    } documents[] = {
        {"<rec>\n</rec>\n", "XML header error"},
        {elemtreeHeader + "<rec>\n<str>x</rec>\n", "XML_parse_error"},
        {elemtreeHeader + "<rec>\n<str>x</str>\n<bad/>\n</rec>\n", "ElemTree_parse_error"},
    };
    for (const auto& d : documents) EXPECT_TRUE(thrownBy([&] { fromXML(d.document); }).is(d.key)) << d.document;
}

TEST(ElemTree, ReadsNestingUpToTheReadersBoundAndRefusesDeeper)
{
    ElemTree deep;
    ElemTree* inner = &deep;
    // Together with the text at the bottom, maxDepth - 1 lists nest exactly maxDepth elements: for
    // a bound of 3, arr, arr, str.
    for (int depth = 1; depth < XMLParser::maxDepth; ++depth) inner = &(*inner)[0];
    *inner = "bottom";
    ElemTree walk = fromXML(serialized(deep, true));
    for (int depth = 1; depth < XMLParser::maxDepth; ++depth) {
        ASSERT_TRUE(walk.isList());
        // The explicit copy holds the child by itself before walk lets go of the parent that
        // contains it.
        walk = ElemTree(walk[0]);
    }
    EXPECT_EQ(walk.castToString(), "bottom");

    std::string runaway = elemtreeHeader;
    for (int i = 0; i < 200000; ++i) runaway += "<arr>";
    // The first document puts one more arr around the deepest accepted tree. Neither document
    // closes all its tags, so the expected reason also shows that depth is refused before the
    // missing end tags are noticed.
    for (const std::string& document : {elemtreeHeader + "<arr>\n" + serialized(deep), runaway}) {
        const vnbase::Exception e = thrownBy([&] { fromXML(document); });
        ASSERT_TRUE(e.is("XML_parse_error")) << e;
        EXPECT_EQ(e.getParamSecond(0, 0), "Nesting_too_deep");
    }
}

// A global locale with digit grouping and a decimal comma changes nothing in the XML form.
TEST(ElemTree, WritesAndReadsItsXMLFormInTheClassicLocale)
{
    // 1e-310 lies below the smallest normal double, about 2.2e-308, where strtod may report a
    // range error although its result is usable.
    const double values[] = {2.5, 1.5e300, -0.000123, 1e-310};
    // It stays in scope to the end of the test, so storing, writing and reading all happen under
    // it; 2.5 must not turn into 2,5 at any of these steps.
    const GlobalLocale german("de_DE.UTF-8");
    ElemTree t;
    t["int"] = 1234567;
    for (std::size_t i = 0; i < std::size(values); ++i) t["list"][static_cast<int>(i)] = values[i];
    t["nan"] = vnGetNaN();
    const std::string text = serialized(t, true);
    for (const char* line : {"<str>1234567</str>\n", "<str>2.5</str>\n", "<str>NaN</str>\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    ElemTree back = fromXML(text);
    EXPECT_EQ(back["int"].castToInt(), 1234567);
    // Exact equality is intended, since the written digits must identify each double.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(back["list"][static_cast<int>(i)].castToDouble(), values[i]);
    EXPECT_TRUE(std::isnan(back["nan"].castToDouble()));
}
