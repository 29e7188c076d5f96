#include "tqutil/xmlparser.h"

#include "../../support/thrown.h"
#include "../../support/tricklingbuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string xmlsaxreaderHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

using Events = std::vector<std::string>;

// Each event as "kind name {attributes} @line".
class Recorder : public IXMLSaxParser {
public:
    Events events;

    void startElement(const std::string& name, const Attributes& attributes, int line) override
    {
        events.push_back("start " + name + ' ' + text(attributes) + " @" + std::to_string(line));
    }
    void endElement(const std::string& name, int line) override
    {
        events.push_back("end " + name + " @" + std::to_string(line));
    }
    void characters(const std::string& text, int line) override
    {
        events.push_back("text '" + text + "' @" + std::to_string(line));
    }
    void emptyElement(const std::string& name, const Attributes& attributes, int line) override
    {
        events.push_back("empty " + name + ' ' + text(attributes) + " @" + std::to_string(line));
    }

private:
    // Writes attributes in the order in which the container yields them, which the expected
    // strings show to be by name: y="2" x='1' becomes {x=1;y=2}. The size is above 1 as soon as
    // something follows the brace, so no separator comes first.
    static std::string text(const Attributes& attributes)
    {
        std::string out = "{";
        for (const auto& [name, value] : attributes) out += (out.size() > 1 ? ";" : "") + name + '=' + value;
        return out + '}';
    }
};

// An exception from the reader passes through to the calling test, so use this only for bodies
// that must parse.
Events eventsOf(const std::string& body)
{
    std::istringstream in(xmlsaxreaderHeader + body);
    Recorder recorder;
    XmlSaxReader(in).parse(recorder);
    return recorder.events;
}

// The events up to the failure and the exception.
struct Failure {
    Events events;
    vnbase::Exception error;
};

Failure failureOf(const std::string& body)
{
    std::istringstream in(xmlsaxreaderHeader + body);
    Recorder recorder;
    XmlSaxReader reader(in);
    // The recorder lives outside the lambda, so the events recorded before the throw are still
    // there afterwards.
    const vnbase::Exception error = thrownBy([&] { reader.parse(recorder); });
    return {recorder.events, error};
}

}  // namespace

TEST(XmlSaxReader, ReportsEventsInDocumentOrder)
{
    const struct {
        std::string body;
        Events events;
    } cases[] = {
        {"<a y=\"2\" x='1'>\ntext\n<b/>\n</a>\n",
         {"start a {x=1;y=2} @2", "text 'text\n' @4", "empty b {} @4", "end a @5"}},
        {"<a\tx='1'>", {"start a {x=1} @2"}},
        {"<a\r\nx='1'/>", {"empty a {x=1} @3"}},
        {"<a>1 &lt; 2&#x20AC;</a>", {"start a {} @2", "text '1 < 2\xE2\x82\xAC' @2", "end a @2"}},
        {"<!-- before --><a/><!-- between - -- --><b/><!-->\n<!--->", {"empty a {} @2", "empty b {} @2"}},
        {"<a/>\n<a/>", {"empty a {} @2", "empty a {} @3"}},
        {"<abc/><a/><a&#98;/></a>", {"empty abc {} @2", "empty a {} @2", "empty ab {} @2", "end a @2"}},
        {"<a>\n  <b>  x  <c/></b>  \n</a>", {"start a {} @2", "start b {} @3", "text 'x  ' @3", "empty c {} @3",
                                           "end b @3", "end a @4"}},
        {"<a></a/>", {"start a {} @2", "empty a {} @2"}},
        {"<a/>\n\n  \n", {"empty a {} @2"}},
        {"<a k='1' k='2' j='0'/>", {"empty a {j=0;k=1} @2"}},
        {"<a></b></a x='1'>", {"start a {} @2", "end b @2", "end a @2"}},
        {"<></ >", {"start  {} @2", "end  @2"}},
        {"<a/>&am", {"empty a {} @2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(eventsOf(c.body), c.events) << c.body;
}

TEST(XmlSaxReader, FailsWithTheEventsSoFar)
{
    // A body without an element is a Read_error, as is one that stops inside a tag, a comment or
    // the text after <a>; that text is not reported. For "<a/ >" the event comes before the error,
    // so the handler is called at the slash, before the reader has seen the closing bracket.
    const struct {
        std::string body;
        std::string type;
        Events events;
    } cases[] = {
        {"", "Read_error", {}},
        {"\n \n", "Read_error", {}},
        {"<a>text", "Read_error", {"start a {}"}},
        {"<a", "Read_error", {}},
        {"<a/><!-- open -", "Read_error", {"empty a {}"}},
        {"<!x>", "Syntax error", {}},
        {"<!-x-->", "Syntax error", {}},
        {"<a/ >", "Syntax error", {"empty a {}"}},
        {"<a x >", "Bad_attribute", {}},
        {"<a/>&foo;<b/>", "Bad_entity_reference", {"empty a {}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Failure failure = failureOf(c.body);
        ASSERT_TRUE(failure.error.is("XML_parse_error")) << failure.error;
        // All cases share one exception name; this parameter tells the kinds of failure apart.
        EXPECT_EQ(failure.error.getParamSecond(0, 0), c.type);
        // Cuts the line number, so "start a {} @2" is compared as "start a {}". Recorder puts " @"
        // in every event; without it find would return npos and erase would throw.
        for (std::string& event : failure.events) event.erase(event.find(" @"));
        EXPECT_EQ(failure.events, c.events);
    }
}

TEST(XmlSaxReader, RefusesAWrongHeader)
{
    std::istringstream in("<?xml version=\"1.0\"?>\n<a/>");
    Recorder recorder;
    // Reader construction is inside the lambda, so the test holds whether the constructor or parse
    // checks the header. The error has a name of its own, not XML_parse_error.
    EXPECT_TRUE(thrownBy([&] { XmlSaxReader(in).parse(recorder); }).is("XML header error"));
    EXPECT_TRUE(recorder.events.empty());
}

TEST(XmlSaxReader, PassesHandlerErrorsOnUnchanged)
{
    // Replaces Recorder's emptyElement, so <b/> throws instead of being recorded. The exception
    // must arrive with its own name and file rather than as an XML_parse_error, and </a> must not
    // be delivered after it.
    struct Refusing : Recorder {
        void emptyElement(const std::string&, const Attributes&, int) override
        {
            throw vnbase::Exception("handler.cpp", 7, "Refused");
        }
    } refusing;
    std::istringstream in(xmlsaxreaderHeader + "<a><b/></a>");
    const vnbase::Exception e = thrownBy([&] { XmlSaxReader(in).parse(refusing); });
    EXPECT_TRUE(e.is("Refused"));
    EXPECT_EQ(e.getFile(0), "handler.cpp");
    EXPECT_EQ(refusing.events, Events{"start a {} @2"});
}

namespace {

// The vtable slot of a virtual member function: under the Itanium C++ ABI its pointer holds one
// plus the slot's byte offset.
template <typename Member>
std::ptrdiff_t vtableSlot(Member member)
{
    // Such a pointer is two words, the function part and an adjustment of the object pointer; only
    // the first is used below.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    // With 8-byte pointers the third slot has offset 16, so the word holds 17 and the result is
    // (17 - 1) / 8 = 2.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

}  // namespace

// Handlers are built by other libraries: the four events keep the first four slots, in order.
TEST(IXMLSaxParser, EventsHoldTheFirstVtableSlots)
{
    // A virtual function declared ahead of these would shift them all; a virtual destructor alone
    // takes two slots under this ABI.
    EXPECT_EQ(vtableSlot(&IXMLSaxParser::startElement), 0);
    EXPECT_EQ(vtableSlot(&IXMLSaxParser::endElement), 1);
    EXPECT_EQ(vtableSlot(&IXMLSaxParser::characters), 2);
    EXPECT_EQ(vtableSlot(&IXMLSaxParser::emptyElement), 3);
}

// A reference name is read as it stands and has a bounded length.
TEST(XmlSaxReader, RefusesRunawayReferences)
{
    // The bodies hold a long run of ampersands without a semicolon, a name that contains an
    // ampersand ("a&b"), and a name one character over the limit.
    for (const std::string& body : {"<a/>" + std::string(200000, '&'), std::string("<a>&a&b;</a>"),
                                    "<a x='&" + std::string(XMLReader::maxReferenceName + 1, 'q') + ";'/>"}) {
        SCOPED_TRACE(body.substr(0, 40));
        const Failure failure = failureOf(body);
        ASSERT_TRUE(failure.error.is("XML_parse_error")) << failure.error;
        EXPECT_EQ(failure.error.getParamSecond(0, 0), "Bad_entity_reference");
    }
}

TEST(XmlSaxReader, ReadsAlikeWhateverTheStreamBuffers)
{
    const std::string body =
        "<a y=\"2\" x='&#x20AC;' z = \"p\nq\"\tw='&amp;'v=\"1\">\r\ntext &lt;\n<b/><!-- c -->\n</a>\n";
    const Events expected = eventsOf(body);
    ASSERT_EQ(expected.size(), 4u);
    // Spelled out because the loop below only compares the reader with itself.
    EXPECT_EQ(expected[0], "start a {v=1;w=&;x=\xE2\x82\xAC;y=2;z=p\nq} @3");
    for (const std::size_t piece : {1u, 3u}) {
        TricklingBuffer buffer(xmlsaxreaderHeader + body, piece);
        std::istream in(&buffer);
        Recorder recorder;
        XmlSaxReader(in).parse(recorder);
        EXPECT_EQ(recorder.events, expected) << piece;
    }
}

// The reader's pool takes texts in batches; texts longer than a batch's buffer go in alone.
TEST(XmlSaxReader, DeliversManyRepeatedAndLongTextsIntact)
{
    const std::string longText(40000, 'x');
    std::string body;
    Events expected;
    // Values v0 to v6 repeat often, while u is new in each element. Six values (i = 7, 57, ...
    // 257) are long and distinct, and eight texts (i = 3, 43, ... 283) are the same long string.
    // Nothing contains a newline, so element i stands on line i + 2.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        const std::string value = i % 50 == 7 ? longText + n : "v" + std::to_string(i % 7);
        const std::string text = i % 40 == 3 ? longText : "text " + std::to_string(i % 13) + ' ' + n;
        body += "<e k=\"" + value + "\" u=\"u" + n + "\">" + text + "</e>\n";
        const std::string line = " @" + std::to_string(i + 2);
        expected.push_back("start e {k=" + value + ";u=u" + n + '}' + line);
        expected.push_back("text '" + text + "'" + line);
        expected.push_back("end e" + line);
    }
    EXPECT_EQ(eventsOf(body), expected);
}

// The reader keeps a map per recent sequence of attribute names; each tag must still see
// exactly its own attributes, whatever the tags before it had.
TEST(XmlSaxReader, GivesEachTagItsOwnAttributes)
{
    // Includes prefixes of one another, the same names in another order, no names at all, and
    // repeated names.
    const std::vector<std::vector<std::string>> sequences = {
        {"a", "b", "c"}, {"a", "b"}, {"a", "b", "c", "d"}, {"b", "a"}, {}, {"a", "a", "b"}, {"c"},
        {"d", "c", "b", "a"}, {"e"}, {"f", "g"}, {"g", "f"}, {"h"}, {"i", "j", "k"}, {"a", "b", "a"},
    };
    std::string body;
    Events expected;
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        // A fixed seed and wrapping unsigned arithmetic give the same tags on every run. The
        // choices use higher bits because the lowest bits of such a generator repeat after a few
        // steps.
        seed = seed * 1103515245u + 12345u;
        const std::vector<std::string>& names = sequences[(seed >> 16) % sequences.size()];
        const std::string tag = (seed >> 8) % 3 == 0 ? "p" : "q";
        std::string tagText = "<" + tag;
        std::map<std::string, std::string> attributes;
        for (std::size_t k = 0; k < names.size(); ++k) {
            // Every other tag repeats values that a map may hold already.
            const std::string value = names[k] + std::to_string(i % 2 ? 0 : i) + "_" + std::to_string(k);
            tagText += ' ' + names[k] + "='" + value + "'";
            // emplace keeps the first value of a repeated name, as the reader must. For a, a, b at
            // i = 2 the tag holds a2_0, a2_1 and b2_2, and {a=a2_0;b=b2_2} is expected.
            attributes.emplace(names[k], value);
        }
        const bool empty = i % 5 == 0;
        body += tagText + (empty ? "/>\n" : ">\n");
        std::string map = "{";
        for (const auto& [name, value] : attributes) map += (map.size() > 1 ? ";" : "") + name + '=' + value;
        expected.push_back((empty ? "empty " : "start ") + tag + ' ' + map + "} @" + std::to_string(i + 2));
    }
    EXPECT_EQ(eventsOf(body), expected);
}

// A large pool takes its texts in batches; the events do not change.
TEST(XmlSaxReader, ReadsAlikeWithALargePool)
{
    std::string body;
    for (int i = 0; i < 35000; ++i) body += "<e k='k" + std::to_string(i) + "'>t" + std::to_string(i) + "</e>";
    const Events events = eventsOf(body);
    ASSERT_EQ(events.size(), 3u * 35000);
    EXPECT_EQ(events[3 * 34999], "start e {k=k34999} @2");
    EXPECT_EQ(events[3 * 34999 + 1], "text 't34999' @2");
}
