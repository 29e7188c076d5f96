#include "desymboldatacircle.h"

#include "exception.h"
#include "symbolclassbodies.h"

namespace {

constexpr const char* SOURCE = "desymboldatacircle";
constexpr int LINE_NO_PARTS = 29;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataCircle::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visitArcLabelFields(symbol, visit);
}

template class DESymbolDataClass<DESymbolDataCircle, DESymbolData, DESymbolDataUtil::DESymbolType::Circle>;

void DESymbolDataCircle::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(SOURCE, LINE_NO_PARTS, "Internal_geometry_error");
}
