#include "tqdrawedit/desymboldatacircle.h"

#include "symbolclassbodies.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATACIRCLE_SOURCE = "desymboldatacircle";
constexpr int DESYMBOLDATACIRCLE_LINE_NO_PARTS = 29;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataCircle::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visitArcLabelFields(symbol, visit);
}

template class DESymbolDataClass<DESymbolDataCircle, DESymbolData, DESymbolDataUtil::DESymbolType::Circle>;

void DESymbolDataCircle::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(DESYMBOLDATACIRCLE_SOURCE, DESYMBOLDATACIRCLE_LINE_NO_PARTS, "Internal_geometry_error");
}
