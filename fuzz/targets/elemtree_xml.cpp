// The value tree read from its XML form, then written out again.
#include "fuzztarget.h"
#include "tqutil/elemtree.h"

#include <sstream>

TQ_FUZZ_TARGET(elemtree_xml)
{
    tqfuzz::refusing([&] {
        ElemTree tree;
        tree.deserializeXML(tqfuzz::text(data, size));
        std::ostringstream out;
        tree.serialize(out, true);
    });
    return 0;
}
