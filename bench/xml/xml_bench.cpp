// XML tree parse, streaming read and write beside libxml2 and pugixml. The memory pairs report
// the heap bytes a parsed document holds (parser still alive) as their time, one ns per byte.
#include "tqutil/xmlparser.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

// A model description: components with attributes, parameters with values, references and
// free text, nested three levels deep; repeated names and units, unique ids and numbers.
std::string makeDocument(std::size_t bytes)
{
    // The moduli in the next() calls below must match the lengths of these tables: 5, 6 and 4.
    static const char* const types[] = {"beam", "shell", "solid", "spring", "mass"};
    static const char* const params[] = {"length", "width", "height", "density", "modulus", "ratio"};
    static const char* const units[] = {"m", "kg/m^3", "Pa", "1"};
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model name=\"bench\" version=\"3\">\n";
    unsigned seed = 12345;
    // The comma expression steps the generator and then returns 16 of its middle bits, a value
    // from 0 to 65535.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    char line[256];
    // The size is tested between components, so the last one is complete. With n components the
    // document has 7n + 1 elements and 12n + 2 attributes, the model element included.
    for (int id = 0; doc.size() < bytes; ++id) {
        std::snprintf(line, sizeof line, "  <component id=\"c%d\" type=\"%s\" name=\"Component %d\">\n", id,
                      types[next() % 5], id);
        doc += line;
        for (int p = 0; p < 4; ++p) {
            // The fraction is padded to three digits: 7 and 42 give 7.042.
            std::snprintf(line, sizeof line, "    <param name=\"%s\" unit=\"%s\">%u.%03u</param>\n",
                          params[next() % 6], units[next() % 4], next() % 1000, next() % 1000);
            doc += line;
        }
        std::snprintf(line, sizeof line, "    <material ref=\"mat%u\"/>\n", next() % 20);
        doc += line;
        // The &amp; gives each parser an entity to decode in every component.
        std::snprintf(line, sizeof line,
                      "    <description>Part %d of the assembly, checked &amp; released in batch %u</description>\n",
                      id, next() % 100);
        doc += line;
        doc += "  </component>\n";
    }
    return doc + "</model>\n";
}

const std::string& document(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> documents;
    // Each size is generated once. Adding to a std::map does not move its entries, so references
    // returned earlier stay valid.
    auto [at, fresh] = documents.try_emplace(megabytes);
    if (fresh)
        at->second = makeDocument(megabytes << 20);
    return at->second;
}

// An input stream over a document in memory, without a copy of it: the peers read from memory too.
class MemoryInput : public std::istream {
public:
    // The base is constructed before buffer_, which is fine because it only stores the address at
    // that point. The text must outlive the stream.
    explicit MemoryInput(const std::string& text) : std::istream(&buffer_), buffer_(text) {}

private:
    struct Buffer : std::streambuf {
        explicit Buffer(const std::string& text)
        {
            // setg() takes a non-const pointer, but the characters serve only as a read area and
            // are not written.
            char* begin = const_cast<char*>(text.data());
            // The whole text is the read area. With no override of underflow() or the seek
            // functions, reading past it reports the end of the input, and seeking fails.
            setg(begin, begin, begin + text.size());
        }
    } buffer_;
};

// Elements and attributes of a tree, to check that both sides read the same document.
struct Counts {
    long elements = 0;
    long attributes = 0;
    bool operator==(const Counts&) const = default;
};

// Counts e itself and then its children, so calling it on the root covers the whole tree.
void count(const XMLElement& e, Counts& c)
{
    ++c.elements;
    c.attributes += e.getNAttributes();
    for (int i = 0; i < e.getNChildren(); ++i) count(e.getChild(i), c);
}

Counts countsOf(const XMLElement& root)
{
    Counts c;
    count(root, c);
    return c;
}

// Walks a sibling list rather than one node, and recurses with the first child. A null node, as
// from an empty element or a failed parse, adds nothing.
void count(xmlNode* node, Counts& c)
{
    for (; node; node = node->next) {
        // libxml2 keeps text, including the white space between tags, as nodes of their own.
        if (node->type != XML_ELEMENT_NODE) continue;
        ++c.elements;
        for (xmlAttr* a = node->properties; a; a = a->next) ++c.attributes;
        count(node->children, c);
    }
}

// Counts below the node but not the node itself, so the document is passed in and its root element
// is included.
void count(const pugi::xml_node& node, Counts& c)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        ++c.elements;
        for ([[maybe_unused]] pugi::xml_attribute a : child.attributes()) ++c.attributes;
        count(child, c);
    }
}

Counts tqCounts(const std::string& doc)
{
    MemoryInput in(doc);
    XMLParser parser(in);
    // What parse() returns lives until the end of the full expression, so the root is still there
    // while countsOf() walks it.
    return countsOf(parser.parse().getRoot());
}

Counts libxml2Counts(const std::string& doc)
{
    // XML_PARSE_HUGE lifts the parser's built-in size limits, which large documents could
    // otherwise run into.
    xmlDoc* parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, XML_PARSE_HUGE);
    Counts c;
    count(xmlDocGetRootElement(parsed), c);
    xmlFreeDoc(parsed);
    return c;
}

Counts pugixmlCounts(const std::string& doc)
{
    pugi::xml_document parsed;
    parsed.load_buffer(doc.data(), doc.size());
    Counts c;
    count(parsed, c);
    return c;
}

void checkSame(benchmark::State& state, const Counts& a, const Counts& b)
{
    // Two failed parses would agree on zero, so an empty count is refused as well.
    if (!(a == b) || a.elements == 0) state.SkipWithError("the two sides read different documents");
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers blocks in use inside the heap, and hblkhd those that malloc mapped on their
    // own; a large block appears only in the second.
    return info.uordblks + info.hblkhd;
}

void reportBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// --- tree parse ---

void parseTq(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    for (auto _ : state) {
        MemoryInput in(doc);
        XMLParser parser(in);
        // The tree is destroyed within the iteration, so teardown is timed, as it is for both
        // peers.
        XMLTree tree = parser.parse();
        benchmark::DoNotOptimize(tree);
    }
    // The counts come from separate parses made after the loop, which leaves the counting out of
    // the timing.
    checkSame(state, tqCounts(doc), pugixmlCounts(doc));
    reportBytes(state, doc.size());
}

void parseLibxml2(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    for (auto _ : state) {
        xmlDoc* parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(parsed);
        xmlFreeDoc(parsed);
    }
    checkSame(state, libxml2Counts(doc), tqCounts(doc));
    reportBytes(state, doc.size());
}

void parsePugixml(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    for (auto _ : state) {
        pugi::xml_document parsed;
        benchmark::DoNotOptimize(parsed.load_buffer(doc.data(), doc.size()));
    }
    checkSame(state, pugixmlCounts(doc), tqCounts(doc));
    reportBytes(state, doc.size());
}

// parse must call the function it is given once, while the parsed document still exists. That call
// reports the growth of the heap as seconds: 5000000 bytes become 0.005 s, shown as 5 ms.
template <typename Parse>
void heldMemory(benchmark::State& state, Parse parse)
{
    const std::string& doc = document(state.range(0));
    for (auto _ : state) {
        malloc_trim(0);
        // The baseline is taken after document() has built the text, so the text itself is not
        // part of the result.
        const std::size_t before = heapInUse();
        parse(doc, [&] { state.SetIterationTime(static_cast<double>(heapInUse() - before) * 1e-9); });
    }
}

void memoryTq(benchmark::State& state)
{
    heldMemory(state, [](const std::string& doc, auto measure) {
        MemoryInput in(doc);
        XMLParser parser(in);
        XMLTree tree = parser.parse();
        // Called before the end of the scope, while parser and tree are both alive.
        measure();
    });
}

void memoryPugixml(benchmark::State& state)
{
    heldMemory(state, [](const std::string& doc, auto measure) {
        pugi::xml_document parsed;
        // load_buffer() parses a private copy of the text, so that copy is part of the memory
        // measured.
        parsed.load_buffer(doc.data(), doc.size());
        measure();
    });
}

// --- streaming read ---

class CountingHandler : public IXMLSaxParser {
public:
    long elements = 0;
    void startElement(const std::string&, const Attributes&, int) override { ++elements; }
    void endElement(const std::string&, int) override {}
    void characters(const std::string&, int) override {}
    // Self-closing tags such as the material elements have a callback of their own and must be
    // added too, or the total would fall short of the tree's count.
    void emptyElement(const std::string&, const Attributes&, int) override { ++elements; }
};

void saxTq(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    long elements = 0;
    for (auto _ : state) {
        MemoryInput in(doc);
        CountingHandler handler;
        XmlSaxReader(in).parse(handler);
        elements = handler.elements;
    }
    if (elements != tqCounts(doc).elements) state.SkipWithError("the streaming reader missed elements");
    reportBytes(state, doc.size());
}

// The context is the user pointer passed to xmlSAXUserParseMemory(), here the address of the
// caller's counter.
void libxml2Start(void* context, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                  const xmlChar**)
{
    ++*static_cast<long*>(context);
}

void saxLibxml2(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    xmlSAXHandler handler{};
    // Without this mark libxml2 does not use the namespace-aware callbacks set below.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = libxml2Start;
    // Empty callbacks for end tags and text let this side make calls like those CountingHandler
    // receives.
    handler.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    handler.characters = [](void*, const xmlChar*, int) {};
    long elements = 0;
    for (auto _ : state) {
        // The counter belongs to the whole function, so it restarts here; otherwise it would add
        // up over the iterations.
        elements = 0;
        xmlSAXUserParseMemory(&handler, &elements, doc.data(), static_cast<int>(doc.size()));
    }
    if (elements != tqCounts(doc).elements) state.SkipWithError("the two sides read different documents");
    reportBytes(state, doc.size());
}

// --- write ---

void writeTq(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    MemoryInput in(doc);
    // Parsing happens once ahead of the loop; only writing is timed.
    const XMLTree tree = XMLParser(in).parse();
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream out;
        tree.write(out);
        // str() copies the output, a cost that both writers carry.
        written = out.str().size();
    }
    std::ostringstream out;
    tree.write(out);
    // The written text is parsed again and must have as many elements and attributes as the
    // source.
    checkSame(state, tqCounts(out.str()), tqCounts(doc));
    // Throughput is based on the bytes produced, which can differ from the source's size when the
    // layout differs.
    reportBytes(state, written);
}

void writePugixml(benchmark::State& state)
{
    const std::string& doc = document(state.range(0));
    pugi::xml_document parsed;
    parsed.load_buffer(doc.data(), doc.size());
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream out;
        parsed.save(out, "  ");
        written = out.str().size();
    }
    std::ostringstream out;
    parsed.save(out, "  ");
    checkSame(state, pugixmlCounts(out.str()), pugixmlCounts(doc));
    reportBytes(state, written);
}

// The arguments are megabytes, which the benchmarks pass to document() through state.range(0).
void sizes(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond); }

// Long enough for several rounds of the large document, whose first round pays for the heap.
void timedSizes(benchmark::internal::Benchmark* b) { sizes(b->MinTime(2)); }

}  // namespace

BENCHMARK(parseTq)->Name("xml_parse/tq")->Apply(timedSizes);
BENCHMARK(parseLibxml2)->Name("xml_parse/peer")->Apply(timedSizes);
// parseTq is registered a second time so that each peer has a partner under the same name prefix.
BENCHMARK(parseTq)->Name("xml_parse_vs_pugixml/tq")->Apply(timedSizes);
BENCHMARK(parsePugixml)->Name("xml_parse_vs_pugixml/peer")->Apply(timedSizes);
// Manual time makes the value from SetIterationTime() the reported one. One iteration is enough,
// as the figure is a byte count and not a duration.
BENCHMARK(memoryTq)->Name("xml_parse_memory/tq")->Apply(sizes)->UseManualTime()->Iterations(1);
BENCHMARK(memoryPugixml)->Name("xml_parse_memory/peer")->Apply(sizes)->UseManualTime()->Iterations(1);
BENCHMARK(saxTq)->Name("xml_sax/tq")->Apply(timedSizes);
BENCHMARK(saxLibxml2)->Name("xml_sax/peer")->Apply(timedSizes);
BENCHMARK(writeTq)->Name("xml_write/tq")->Apply(timedSizes);
BENCHMARK(writePugixml)->Name("xml_write/peer")->Apply(timedSizes);

// The heap keeps its pages from one iteration to the next, so that neither side pays the
// operating system's page faults for it again and again.
int main(int argc, char** argv)
{
    // Blocks below 32 MiB then come from the heap instead of a mapping that is given back on free.
    // These settings come before the benchmarks run, so they hold for all of them.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Free memory at the top of the heap is kept up to 1 GiB; the explicit malloc_trim(0) in
    // heldMemory() still releases it.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
