/*
 * Tests the XML reader and writer together with the element tree they share. Most reading tests
 * put a short body behind a fixed header line, parse it, and compare the tree as one compact
 * string made by dump, or compare the error type, line and column. Writing tests build elements by
 * hand and compare the exact text. Others check that elements share their lists, that they outlive
 * the tree and parser they came from, and that nesting depth, stream buffering, the global locale
 * and large inputs do not change the result.
 */
#include "tqutil/xmlparser.h"

#include "../../support/globallocale.h"
#include "../../support/thrown.h"
#include "../../support/tricklingbuffer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string xmlparserHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The stream and the parser are gone when this returns, so the tree handed back has to stand
// without them.
XMLTree parseDocument(const std::string& document)
{
    std::istringstream in(document);
    return XMLParser(in).parse();
}

// tag[name=value;...](value){child,...}, each part only when present.
std::string dump(const XMLElement& e)
{
    std::string out = e.getTag();
    if (e.getNAttributes() > 0) {
        out += '[';
        for (int i = 0; i < e.getNAttributes(); ++i)
            out += (i ? ";" : "") + e.getAttribute(i).first + '=' + e.getAttribute(i).second;
        out += ']';
    }
    if (!e.getValue().empty()) out += '(' + e.getValue() + ')';
    if (e.getNChildren() > 0) {
        out += '{';
        for (int i = 0; i < e.getNChildren(); ++i) out += (i ? "," : "") + dump(e.getChild(i));
        out += '}';
    }
    return out;
}

std::string parsedBody(const std::string& body) { return dump(parseDocument(xmlparserHeader + body).getRoot()); }

std::string xmlparserWritten(const XMLElement& e)
{
    std::ostringstream os;
    os << e;
    return os.str();
}

XMLElement xmlparserElement(const std::string& tag, const std::string& value = "")
{
    XMLElement e;
    e.setTag(tag);
    e.setValue(value);
    return e;
}

struct ParseError {
    std::string type;
    int line;
    int column;
};

// The body goes in without the header, but the expected line counts it. Both the parameters and
// the source file named by the exception are compared.
void expectParseError(const std::string& body, const ParseError& expected)
{
    SCOPED_TRACE(body);
    const vnbase::Exception e = thrownBy([&] { parseDocument(xmlparserHeader + body); });
    ASSERT_TRUE(e.is("XML_parse_error")) << e;
    EXPECT_EQ(e.getFile(0), "xmlparser.cpp");
    const vnbase::Exception::Params params{{"Type", expected.type},
                                           {"Line", std::to_string(expected.line)},
                                           {"Column", std::to_string(expected.column)}};
    EXPECT_EQ(e.getParams()[0], params);
}

// The attributes k0='0' k1='1' ... of count, as a tag holds them and as dump shows them.
std::pair<std::string, std::string> numberedAttributes(int count)
{
    // For a count of 2 the pair is " k0='0' k1='1'" and "k0=0;k1=1".
    std::pair<std::string, std::string> texts;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        texts.first += " k" + n + "='" + n + "'";
        texts.second += (i ? ";k" : "k") + n + '=' + n;
    }
    return texts;
}

}  // namespace

TEST(XMLParser, ReadsEachConstruct)
{
    // A tag read again with more attributes than ever before, fewer or none.
    const auto [tag15, dump15] = numberedAttributes(15);
    const auto [tag16, dump16] = numberedAttributes(16);
    // Some rows fix rules that are easy to miss. Repeated attributes are all kept, in order.
    // Blanks before an element's first text are dropped, but later ones stay, including those
    // around children: "  w1  <b/> w2 " gives "w1", three blanks, "w2" and one blank. References
    // are decoded in tag and attribute names too. In a numeric reference a blank before the digits
    // and a stray character after them are tolerated.
    const struct {
        std::string body;
        std::string tree;
    } cases[] = {
        {"<a/>", "a"},
        {"<a />", "a"},
        {"<a></a>", "a"},
        {"<a x=\"1\"/>", "a[x=1]"},
        {"<a x=\"1\"y='2'/>", "a[x=1;y=2]"},
        {"<a x = \"1\"\t y\n=\n'2' >t</a>", "a[x=1;y=2](t)"},
        {"<a\r\nx='1'\n/>", "a[x=1]"},
        {"<a x=\"2\" x=\"1\"/>", "a[x=2;x=1]"},
        {"<a x=\" 1  2 \"/>", "a[x= 1  2 ]"},
        {"<a x='\"' y=\"'\"/>", "a[x=\";y=']"},
        {"<a x=\"p&quot;q\"/>", "a[x=p\"q]"},
        {"<a>  w1  <b/> w2 </a>", "a(w1   w2 ){b}"},
        {"<a>\n  <b>x</b>\n  <c k='v'><d/></c>\n</a>", "a{b(x),c[k=v]{d}}"},
        {"<r>a<x>1</x><y><z>2</z>3</y>b<w>4</w><v><u>5</u></v></r>", "r(ab){x(1),y(3){z(2)},w(4),v{u(5)}}"},
        {"<r><x>" + std::string(300, 'q') + "</x><y>z</y></r>", "r{x(" + std::string(300, 'q') + "),y(z)}"},
        {"junk before <a/>", "a"},
        {"<a/> <unread", "a"},
        {"<a>&lt;b&gt; &amp; &apos;&quot;</a>", "a(<b> & '\")"},
        {"<a>&#65;&#x41;&# 66;&#67x;</a>", "a(AABC)"},
        {"<&#97; &#98;='1'></a>", "a[b=1]"},
        {"<a>\xC3\xA9t\xC3\xA9</a>", "a(\xC3\xA9t\xC3\xA9)"},
        {"<r><t a='1' b='2'/><t a='3'/><t/><t></t><t a='4' b='5' c='6'/><t b='7' a='8'>x</t></r>",
         "r{t[a=1;b=2],t[a=3],t,t,t[a=4;b=5;c=6],t[b=7;a=8](x)}"},
        {"<r><t" + tag15 + "/><t" + tag15 + "/><t" + tag16 + "/><t" + tag15 + "/></r>",
         "r{t[" + dump15 + "],t[" + dump15 + "],t[" + dump16 + "],t[" + dump15 + "]}"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsedBody(c.body), c.tree) << c.body;
}

// A numeric reference is a code point, stored as UTF-8; only those below 128 are one byte.
TEST(XMLParser, DecodesNumericReferencesToUtf8)
{
    const struct {
        std::string reference;
        std::string bytes;
    } cases[] = {
        {"&#321;", "\xC5\x81"},
        {"&#x141;", "\xC5\x81"},
        {"&#233;", "\xC3\xA9"},
        {"&#127;", "\x7F"},
        {"&#128;", "\xC2\x80"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // The same reference is placed in an attribute and in the text, so both paths must decode
        // it alike.
        const XMLElement root = parseDocument(xmlparserHeader + "<a v='" + c.reference + "'>" + c.reference + "</a>").getRoot();
        EXPECT_EQ(root.getValue(), c.bytes) << c.reference;
        EXPECT_EQ(root.getAttribute(0).second, c.bytes) << c.reference;
    }
    // Decimal zero yields a real NUL byte; the explicit length 3 keeps the expected string from
    // ending there.
    EXPECT_EQ(parseDocument(xmlparserHeader + "<a>x&#0;y</a>").getRoot().getValue(), std::string("x\0y", 3));
}

TEST(XMLParser, ChecksTheHeaderLine)
{
    const std::string body = "<a/>";
    // The header may end in CR LF or in a lone CR as well as in a line feed.
    for (const std::string accepted : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"}) {
        EXPECT_EQ(dump(parseDocument(accepted + body).getRoot()), "a");
    }
    // The header is compared literally, so XML that is otherwise well formed is refused for single
    // quotes, an extra blank, a byte order mark or another version. With the empty entry, the body
    // itself stands where the header belongs.
    for (const std::string refused : {
             "",
             "<?xml version='1.0' encoding='UTF-8'?>\n",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n",
             "<?xml version=\"1.0\"  encoding=\"UTF-8\"?>\n",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n",
             "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
             "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n",
         }) {
        const vnbase::Exception e = thrownBy([&] { parseDocument(refused + body); });
        EXPECT_TRUE(e.is("XML header error")) << refused;
        // Header errors carry no parameters, hence no position.
        EXPECT_EQ(e.nParams(0), 0);
    }
}

TEST(XMLParser, ReportsEachErrorWithItsPosition)
{
    // The column normally stands one past the last character read: "<a></a >" has eight
    // characters, so its mismatch is at column 9. Inside a reference it is the column of the last
    // character itself: in "<a>&foo;" the semicolon is the eighth, and the error says 8. Among the
    // numeric rows, D800 is a surrogate and 1114112 is one above the highest code point, 0x10FFFF.
    const struct {
        std::string body;
        ParseError error;
    } cases[] = {
        {"", {"Read_error", 2, 1}},
        {"<a>", {"Read_error", 2, 4}},
        {"<a x='1", {"Read_error", 2, 8}},
        {"<a>&am", {"Read_error", 2, 6}},
        {"<a>text", {"Read_error", 2, 8}},
        {"< a/>", {"Empty_tag", 2, 3}},
        {"<a><>", {"Empty_tag", 2, 6}},
        {"<a x />", {"Bad_attribute", 2, 7}},
        {"<a\nx />", {"Bad_attribute", 3, 4}},
        {"<a x=1/>", {"Bad_attribute", 2, 7}},
        {"<a x=&quot;1&quot;/>", {"Bad_attribute", 2, 12}},
        {"<a / >", {"Bad_attribute", 2, 6}},
        {"<r><t a='1' b='2'/><t a='1' b c='3'/></r>", {"Bad_attribute", 2, 32}},
        {"<a></a >", {"Start_and_end_tags_do_not_match", 2, 9}},
        {"<a></b>", {"Start_and_end_tags_do_not_match", 2, 8}},
        {"<a><b></a>", {"Start_and_end_tags_do_not_match", 2, 11}},
        {"<a>&foo;</a>", {"Bad_entity_reference", 2, 8}},
        {"<a>&;</a>", {"Bad_entity_reference", 2, 5}},
        {"<a>&#;</a>", {"Bad_entity_reference", 2, 6}},
        {"<a>&#x;</a>", {"Bad_entity_reference", 2, 7}},
        {"<a>&#X41;</a>", {"Bad_entity_reference", 2, 9}},
        {"<a>&#-1;</a>", {"Bad_entity_reference", 2, 8}},
        {"<a>&#xD800;</a>", {"Bad_entity_reference", 2, 11}},
        {"<a>&#1114112;</a>", {"Bad_entity_reference", 2, 13}},
        {"<a>&#99999999999;</a>", {"Bad_entity_reference", 2, 17}},
        // Markup outside the subset.
        {"<a><!-- note --></a>", {"Bad_attribute", 2, 15}},
        {"<a><?pi?></a>", {"Start_and_end_tags_do_not_match", 2, 14}},
    };
    for (const auto& c : cases) expectParseError(c.body, c.error);
}

TEST(XMLParser, HexadecimalReferenceToZeroFailsInTheNumberParser)
{
    // This is a different exception from XML_parse_error and is checked here without a position,
    // so expectParseError does not fit. The decimal form of zero is accepted.
    const vnbase::Exception e = thrownBy([] { parseDocument(xmlparserHeader + "<a>&#x0;</a>"); });
    EXPECT_TRUE(e.is("Cannot_convert_to_int")) << e;
}

// CR LF is one line end, a lone CR one, and so is a line feed from a reference.
TEST(XMLParser, CountsLinesFromTheLineAfterTheHeader)
{
    expectParseError("\r\n<a>\r<b>&#10;x", {"Read_error", 5, 2});
    expectParseError("\n\n<a>\n  <b/>\n  <c></d>", {"Start_and_end_tags_do_not_match", 6, 10});
}

TEST(XMLElement, CopiesShareListsThatExist)
{
    XMLElement e1 = xmlparserElement("e1");
    // Copied before e1 has any child or attribute, so there is no list to share yet and this copy
    // stays empty.
    XMLElement early = e1;
    e1.addChild(xmlparserElement("c"));
    e1.addAttribute("k", "v");
    // Now both lists exist, and what is added through e2 appears in e1 as well.
    XMLElement e2 = e1;
    e2.addChild(xmlparserElement("d"));
    e2.addAttribute("k", "w");
    EXPECT_EQ(e1.getNChildren(), 2);
    EXPECT_EQ(e1.getNAttributes(), 2);
    EXPECT_EQ(early.getNChildren(), 0);
    EXPECT_EQ(early.getNAttributes(), 0);

    XMLElement parent = xmlparserElement("p");
    parent.addChild(e1);
    // The parent's copy of e1 shares its child list, so even a child added afterwards shows up
    // under the parent.
    e1.addChild(xmlparserElement("late"));
    EXPECT_EQ(dump(parent), "p{e1[k=v;k=w]{c,d,late}}");
    // The value is not shared: a new one set in e1 leaves the parent's copy as it was.
    e1.setValue("changed");
    EXPECT_EQ(parent.getChild(0).getValue(), "");
}

// The texts of a parse are packed together; each lives as long as an element that holds it.
TEST(XMLParser, ElementsKeepTheirTextsAfterTheTreeIsGone)
{
    std::string body = "<r>";
    for (int i = 0; i < 3000; ++i)
        body += "<c n='name" + std::to_string(i) + "'>value " + std::to_string(i) + "<d/><d k='" + std::to_string(i) + "'/></c>";
    // Declared outside the block so that it outlives the tree it is taken from.
    XMLElement kept;
    {
        const XMLTree tree = parseDocument(xmlparserHeader + body + "</r>");
        ASSERT_EQ(tree.getRoot().getNChildren(), 3000);
        kept = tree.getRoot().getChild(1234);
    }
    EXPECT_EQ(dump(kept), "c[n=name1234](value 1234){d,d[k=1234]}");
    // The lists of a parsed element grow like any other.
    XMLElement copy = kept;
    // The copy shares its lists with kept, so the additions are expected in kept too.
    copy.addAttribute("m", "x");
    copy.addChild(xmlparserElement("e"));
    EXPECT_EQ(dump(kept), "c[n=name1234;m=x](value 1234){d,d[k=1234],e}");
}

// A parsed list that holds fewer attributes than its tag had before grows apart from the lists
// read after it.
TEST(XMLParser, AttributesAddedAfterTheParseLeaveTheNextListsAlone)
{
    // The second t has one attribute where the first had three, and u is read right after it.
    const XMLTree tree = parseDocument(xmlparserHeader + "<r><t a='1' b='2' c='3'/><t a='4'/><u x='5'/></r>");
    XMLElement copy = tree.getRoot().getChild(1);
    // Growing this list must not overwrite the x of the u element. The additions do show in the
    // tree, because the copy shares its list with the tree's element.
    copy.addAttribute("d", "6");
    copy.addAttribute("e", "7");
    EXPECT_EQ(dump(tree.getRoot()), "r{t[a=1;b=2;c=3],t[a=4;d=6;e=7],u[x=5]}");
}

// Copies of one parse's elements may go on other threads, while the parser that packed their
// texts is still there or goes meanwhile.
TEST(XMLParser, ElementsOfOneParseMayBeDroppedOnSeveralThreads)
{
    std::string body = "<r>";
    for (int i = 0; i < 4000; ++i) body += "<c n='n" + std::to_string(i) + "'>v" + std::to_string(i) + "<d/></c>";
    std::istringstream in(xmlparserHeader + body + "</r>");
    auto parser = std::make_unique<XMLParser>(in);
    auto tree = std::make_unique<XMLTree>(parser->parse());
    std::vector<std::vector<XMLElement>> parts(4);
    // Child i goes to part i % 4, so the first elements of the parts are children 0 to 3, the ones
    // named in the final check.
    for (int i = 0; i < tree->getRoot().getNChildren(); ++i) parts[i % 4].push_back(tree->getRoot().getChild(i));
    std::vector<std::string> last(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < parts.size(); ++t) {
        // Each thread touches just its own part and its own slot of last, so the containers need
        // no lock. The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&parts, &last, t] {
            while (parts[t].size() > 1) parts[t].pop_back();
            last[t] = dump(parts[t][0]);
            parts[t].clear();
        });
    }
    // Tree and parser are dropped while the threads may still be releasing elements, which is the
    // overlap this test is after.
    tree.reset();
    parser.reset();
    // The joins must come before last is read and before parts goes out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(last, (std::vector<std::string>{"c[n=n0](v0){d}", "c[n=n1](v1){d}", "c[n=n2](v2){d}", "c[n=n3](v3){d}"}));
}

// The reader's own attribute reading takes the character it is given as the name's first,
// whether or not it was the one read last.
TEST(XMLReader, ReadsAnAttributeFromTheGivenFirstCharacter)
{
    // With nothing read and 'q' given, the name is 'q' plus the whole "ab". With 'a' already read
    // and 'z' given, it is "zb": the given character replaces the consumed one.
    const struct {
        int readFirst;
        char given;
        const char* name;
    } cases[] = {{0, 'q', "qab"}, {1, 'a', "ab"}, {1, 'z', "zb"}};
    for (const auto& c : cases) {
        std::istringstream in("ab='v w' >");
        XMLReader reader(in);
        for (int i = 0; i < c.readFirst; ++i) reader.readChar();
        XMLReader::Char current{c.given, false};
        EXPECT_EQ(reader.readAttribute(0, current), c.name);
        // The name is the return value, while the attribute's value is left in the numbered
        // buffer.
        EXPECT_EQ(std::string(reader.buffer(0).begin(), reader.buffer(0).end()), "v w");
        // Reading goes on past the blank after the closing quote and leaves the next character in
        // current.
        EXPECT_EQ(current, XMLReader::Char('>', false));
    }
}

TEST(XMLElement, WritesOneLinePerChildlessElement)
{
    XMLElement attributed = xmlparserElement("e");
    attributed.addAttribute("n<\"", "v&'>");
    attributed.addAttribute("m", "");
    // Values are trimmed at both ends and escaped. An empty value gives the short form, but one
    // made of blanks gives a start and an end tag with nothing between. Attribute names are
    // escaped like values, whereas a tag is written as it stands, so "e<" comes out unescaped.
    const struct {
        XMLElement e;
        std::string text;
    } cases[] = {
        {xmlparserElement("e", "  a&b  "), "<e>a&amp;b</e>\n"},
        {xmlparserElement("e"), "<e/>\n"},
        {xmlparserElement("e", "   "), "<e></e>\n"},
        {xmlparserElement("e<", "\n x \t"), "<e<>x</e<>\n"},
        {attributed, "<e n&lt;&quot;=\"v&amp;&apos;&gt;\" m=\"\"/>\n"},
        {xmlparserElement("e", std::string(15, 'a') + "&<" + std::string(14, 'b') + "\">'c"),
         "<e>" + std::string(15, 'a') + "&amp;&lt;" + std::string(14, 'b') + "&quot;&gt;&apos;c</e>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlparserWritten(c.e), c.text);
}

// The writer collects its output in a buffer of its own: texts longer than it, and elements
// that end on either side of where it is handed on, come out whole and in order.
TEST(XMLElement, WritesTextsAcrossItsBuffer)
{
    const std::string longValue = std::string(70000, 'v') + "&" + std::string(70000, 'w');
    XMLElement root = xmlparserElement("r");
    std::string expected = "<r>\n";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        // Children 500, 1500 and 2500 get the long value, the rest a short one with a character to
        // escape.
        XMLElement child = xmlparserElement("c" + n, i % 1000 == 500 ? longValue : "x<" + n);
        // Between 0 and 36 apostrophes, each written as six characters, vary the length of the
        // elements so that buffer ends fall at different places within them.
        child.addAttribute("a", std::string(static_cast<std::size_t>(i % 37), '\''));
        root.addChild(child);
        std::string quotes;
        for (int q = 0; q < i % 37; ++q) quotes += "&apos;";
        const std::string value = i % 1000 == 500 ? std::string(70000, 'v') + "&amp;" + std::string(70000, 'w') : "x&lt;" + n;
        expected += "  <c" + n + " a=\"" + quotes + "\">" + value + "</c" + n + ">\n";
    }
    EXPECT_EQ(xmlparserWritten(root), expected + "</r>\n");
}

TEST(XMLElement, IndentsChildrenByTwoBlanksPerLevel)
{
    XMLElement inner = xmlparserElement("i", "deep");
    XMLElement child = xmlparserElement("c", " text ");
    child.addChild(inner);
    child.addChild(xmlparserElement("j"));
    XMLElement root = xmlparserElement("r");
    root.addChild(child);
    std::ostringstream os;
    // The second argument is the indentation of the root itself; each level adds two blanks to it.
    // An element with children keeps its trimmed value on the line of its start tag.
    root.write(os, "    ");
    EXPECT_EQ(os.str(),
              "    <r>\n"
              "      <c>text\n"
              "        <i>deep</i>\n"
              "        <j/>\n"
              "      </c>\n"
              "    </r>\n");
}

TEST(XMLTree, WritesHeaderRootAndAnEmptyLine)
{
    XMLElement child = xmlparserElement("child");
    child.addAttribute("k", "v");
    XMLElement root = xmlparserElement("root");
    root.addChild(child);
    std::ostringstream os;
    os << XMLTree(root, "1.0", "UTF-8");
    // The written header equals the one line the parser accepts, and the tree ends with an extra
    // line feed after the root.
    EXPECT_EQ(os.str(), xmlparserHeader + "<root>\n  <child k=\"v\"/>\n</root>\n\n");
}

TEST(XMLTree, RoundTripsThroughWriterAndReader)
{
    XMLElement leaf = xmlparserElement("leaf", "  a < b & c  ");
    // Blanks at the ends of an attribute value survive the round trip, unlike those around the
    // leaf's text.
    leaf.addAttribute("q", " \"quoted\" & 'single' ");
    leaf.addAttribute("q", "<again>");
    XMLElement middle = xmlparserElement("m", " mid ");
    middle.addChild(leaf);
    middle.addChild(xmlparserElement("empty"));
    XMLElement root = xmlparserElement("r");
    root.addAttribute("u", "\xC5\x81");
    root.addChild(middle);
    root.addChild(xmlparserElement("blank", "   "));

    std::stringstream io;
    XMLTree(root, "1.0", "UTF-8").write(io);
    const XMLElement back = XMLParser(io).parse().getRoot();
    // The text of m does not come back unchanged. The writer's line feeds and indentation before
    // each child and before the end tag follow "mid", and the reader keeps them as part of the
    // value. In r, which has no text, the same white space comes first and is dropped.
    EXPECT_EQ(dump(back), "r[u=\xC5\x81]{m(mid\n    \n    \n  ){leaf[q= \"quoted\" & 'single' ;q=<again>](a < b & c),"
                          "empty},blank}");
}

TEST(XMLTree, OtherVersionIsWrittenButNotRead)
{
    std::stringstream io;
    // Version and encoding are written as given, but reading accepts just the one fixed header.
    XMLTree(xmlparserElement("r"), "1.1", "latin1").write(io);
    EXPECT_EQ(io.str(), "<?xml version=\"1.1\" encoding=\"latin1\"?>\n<r/>\n\n");
    EXPECT_TRUE(thrownBy([&] { XMLParser(io).parse(); }).is("XML header error"));
}

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

// Nesting is bounded and a reference name is read as it stands, so no input runs the reader
// out of stack.
TEST(XMLParser, BoundsNestingAndReferenceNames)
{
    const int deepest = XMLParser::maxDepth;
    // A line feed after each start tag makes the line number grow with the depth.
    const std::string nested = repeated("<a>\n", deepest) + repeated("</a>", deepest);
    XMLElement e = parseDocument(xmlparserHeader + nested).getRoot();
    for (int depth = 1; depth < deepest; ++depth) {
        ASSERT_EQ(e.getNChildren(), 1);
        // The child is copied into a temporary first, so it stands on its own while e lets go of
        // the list that held it.
        e = XMLElement(e.getChild(0));
    }
    EXPECT_EQ(e.getNChildren(), 0);

    // The hash sign, the zeros and "65" add up to exactly the permitted length, so this name is
    // still read and gives 'A'.
    const std::string longestName = "#" + std::string(XMLReader::maxReferenceName - 3, '0') + "65";
    EXPECT_EQ(parsedBody("<a>&" + longestName + ";</a>"), "a(A)");

    // The depth check fires on the '<' that opens one level too many, before its tag is read. With
    // a line feed per level that is line deepest + 2, column 2; on a single line it is column 3 *
    // deepest + 2. A name that is too long fails at its first surplus character, at column 5 +
    // maxReferenceName. The last row has this as a plain 37, which holds for a limit of 32 and
    // must change with it.
    const struct {
        std::string body;
        ParseError error;
    } cases[] = {
        {repeated("<a>\n", deepest + 1), {"Nesting_too_deep", deepest + 2, 2}},
        {repeated("<a>", 200000), {"Nesting_too_deep", 2, 3 * deepest + 2}},
        {"<a>" + repeated("&", 200000), {"Bad_entity_reference", 2, 5}},
        {"<a>&a&b;</a>", {"Bad_entity_reference", 2, 6}},
        {"<a>&&amp;;</a>", {"Bad_entity_reference", 2, 5}},
        {"<a>&" + std::string(XMLReader::maxReferenceName + 1, 'x') + ";</a>",
         {"Bad_entity_reference", 2, 5 + static_cast<int>(XMLReader::maxReferenceName)}},
        {"<a>&#0" + longestName.substr(1) + ";</a>", {"Bad_entity_reference", 2, 37}},
    };
    for (const auto& c : cases) expectParseError(c.body, c.error);
}

namespace {

// Goes through the stream buffer's iterator, which does not skip white space, so the rest is
// compared byte for byte.
std::string remaining(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

}  // namespace

// The reader takes the stream's buffered bytes in blocks; what a parse reads, the errors it
// reports and where it leaves the stream do not depend on how the stream buffers.
TEST(XMLParser, ReadsAlikeWhateverTheStreamBuffers)
{
    // Twice as long as the largest piece used below, so the text is bound to span several blocks.
    const std::string large(200000, 'x');
    const struct {
        std::string body;
        std::string tree;
        std::string rest;
    } documents[] = {
        {"<a x='1' y = \"&#65;\"\tz=\"p\nq\"w='&amp;'>\r\n  t&#x20AC;&lt;<b/>\n</a>after",
         "a[x=1;y=A;z=p\nq;w=&](t\xE2\x82\xAC<\n){b}", "after"},
        {"<a>" + large + "</a><b/>", "a(" + large + ")", "<b/>"},
    };
    for (const std::size_t piece : {1u, 2u, 7u, 100000u}) {
        for (const auto& d : documents) {
            SCOPED_TRACE(piece);
            TricklingBuffer buffer(xmlparserHeader + d.body, piece);
            std::istream in(&buffer);
            EXPECT_EQ(dump(XMLParser(in).parse().getRoot()), d.tree);
            // The parser must stop right after the root's end tag, without running into the end of
            // the stream, so that the caller can read on.
            EXPECT_TRUE(in.good());
            EXPECT_EQ(remaining(in), d.rest);
        }
        TricklingBuffer broken(xmlparserHeader + "\n<a>\n<b>&foo;</b>", piece);
        std::istream in(&broken);
        const vnbase::Exception e = thrownBy([&] { XMLParser(in).parse(); });
        EXPECT_EQ(e.getParams()[0], (vnbase::Exception::Params{{"Type", "Bad_entity_reference"}, {"Line", "4"}, {"Column", "8"}}));
    }
}

// The writer's output and the reader's references do not follow the global locale.
TEST(XMLTree, WritesAndReadsInTheClassicLocale)
{
    // This locale groups digits with dots and writes a decimal comma, so a number formatted or
    // parsed through it would differ from the expected text.
    const GlobalLocale german("de_DE.UTF-8");
    XMLElement root = xmlparserElement("r", "1234567");
    root.addAttribute("d", "2.5");
    // Here the reference is plain text: its ampersand is escaped on writing and it comes back as
    // the same seven characters.
    root.addChild(xmlparserElement("c", "&#1234;"));
    std::stringstream io;
    io << XMLTree(root, "1.0", "UTF-8");
    EXPECT_EQ(io.str(), xmlparserHeader + "<r d=\"2.5\">1234567\n  <c>&amp;#1234;</c>\n</r>\n\n");
    EXPECT_EQ(dump(XMLParser(io).parse().getRoot()), "r[d=2.5](1234567\n  \n){c(&#1234;)}");
    // Real references are decoded: 1234 is 0x4D2, which takes two bytes in UTF-8.
    EXPECT_EQ(parsedBody("<a>&#1234;&#x4D2;</a>"), "a(\xD3\x92\xD3\x92)");
}

// Once the pool is large, values are interned in batches and reach their elements after the
// elements have moved into their parents' lists: every value must still land in its own element,
// at every depth. The distinct texts ahead of the tree make the pool large.
TEST(XMLParser, GivesEachElementItsOwnValue)
{
    std::string filler;
    std::string filled;
    for (int i = 0; i < 70000; ++i) {
        filler += "<f>" + std::to_string(i) + "</f>";
        filled += "f(" + std::to_string(i) + "),";
    }
    unsigned seed = 11;
    // A fixed seed makes the tree the same on each run. Every call advances the seed, with
    // unsigned wraparound, and returns 15 of its upper bits, 0 to 32767.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::string body;
    std::string tree;
    int count = 0;
    // A lambda cannot name itself, so it is passed to itself as self. It appends to the document
    // and to the expected dump in step.
    const auto element = [&](const auto& self, int depth) -> void {
        const std::string n = std::to_string(count++);
        // About a quarter of the values are empty. Of the others, roughly half end in the
        // element's own number and the rest come from just 40 texts, so equal values recur in many
        // elements.
        const std::string value = next() % 4 == 0 ? "" : "v" + std::to_string(next() % 40) + (next() % 2 ? "" : "-" + n);
        const std::string k = std::to_string(next() % 9);
        body += "<e" + n + " k='" + k + "'>" + value;
        tree += "e" + n + "[k=" + k + "]";
        // dump leaves out an empty value, so the expected text must do so too.
        if (!value.empty()) tree += '(' + value + ')';
        // Elements have up to four children, and those at depth 5 have none, which bounds the
        // recursion.
        const int children = depth < 5 ? static_cast<int>(next() % 5) : 0;
        if (children > 0) tree += '{';
        for (int c = 0; c < children; ++c) {
            if (c > 0) tree += ',';
            self(self, depth + 1);
        }
        if (children > 0) tree += '}';
        body += "</e" + n + ">";
    };
    body = "<r>" + filler;
    // The filler part already ends in a comma, which is why the loop adds none before its first
    // element.
    tree = "r{" + filled;
    for (int i = 0; i < 60; ++i) {
        if (i > 0) tree += ',';
        element(element, 1);
    }
    body += "</r>";
    tree += '}';
    // Guards the test itself: a change to the seed or the odds must not shrink the tree to
    // something trivial.
    ASSERT_GT(count, 200);
    EXPECT_EQ(parsedBody(body), tree);
}
