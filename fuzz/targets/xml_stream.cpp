// The streaming XML reader, with a handler that looks at every event.
#include "fuzztarget.h"
#include "tqutil/xmlparser.h"

#include <sstream>

namespace {

// Reads the size of every string the parser hands over. The sum itself is not used; it only gives
// the reads a purpose.
class Counting : public IXMLSaxParser {
public:
    void startElement(const std::string& name, const Attributes& attributes, int) override { note(name, attributes); }
    void endElement(const std::string& name, int) override { bytes_ += name.size(); }
    void characters(const std::string& text, int) override { bytes_ += text.size(); }
    void emptyElement(const std::string& name, const Attributes& attributes, int) override { note(name, attributes); }

private:
    // Shared by start tags and empty elements. An element a with the attribute b="cd" adds 1 + 1 +
    // 2 = 4.
    void note(const std::string& name, const Attributes& attributes)
    {
        bytes_ += name.size();
        for (const auto& [key, value] : attributes) bytes_ += key.size() + value.size();
    }
    std::size_t bytes_ = 0;
};

}  // namespace

TQ_FUZZ_TARGET(xml_stream)
{
    tqfuzz::refusing([&] {
        std::istringstream in(tqfuzz::text(data, size));
        // The handler and the input stream are declared before the reader is created, so both
        // outlive the parse.
        Counting handler;
        XmlSaxReader(in).parse(handler);
    });
    return 0;
}
