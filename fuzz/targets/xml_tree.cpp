// The XML tree reader: a whole document, then the tree written out again.
#include "fuzztarget.h"
#include "tqutil/xmlparser.h"

#include <sstream>

TQ_FUZZ_TARGET(xml_tree)
{
    tqfuzz::refusing([&] {
        std::istringstream in(tqfuzz::text(data, size));
        const XMLTree tree = XMLParser(in).parse();
        std::ostringstream out;
        out << tree;
    });
    return 0;
}
