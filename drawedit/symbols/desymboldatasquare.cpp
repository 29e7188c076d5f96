/*
 * Lists the square symbol's record fields once for writing, reading and printing. It lays out no
 * parts: createParts throws.
 */
#include "tqdrawedit/desymboldatasquare.h"

#include "symbolclassbodies.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATASQUARE_SOURCE = "desymboldatasquare";
constexpr int DESYMBOLDATASQUARE_LINE_NO_PARTS = 28;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataSquare::visitRecord(Symbol& symbol, const Visitor& visit)
{
    // Writer and reader both run through these calls, so their order is the stored format; moving
    // one makes existing records unreadable.
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" pos:", symbol.pos);
    visit(" xAxis:", symbol.xAxis);
    visit(" text:", symbol.text);
}

// visitRecord is a template defined in this source, so the class calling it is instantiated here.
template class DESymbolDataClass<DESymbolDataSquare, DESymbolData, DESymbolDataUtil::DESymbolType::Square>;

void DESymbolDataSquare::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(DESYMBOLDATASQUARE_SOURCE, DESYMBOLDATASQUARE_LINE_NO_PARTS, "Internal_geometry_error");
}
