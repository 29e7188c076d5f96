#include "tqdrawedit/desymboldata.h"

#include "tqdrawedit/desymboldataangle.h"
#include "tqdrawedit/desymboldatacircle.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldataconcentric.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqdrawedit/desymboldataellipse.h"
#include "tqdrawedit/desymboldataequaldistance.h"
#include "tqdrawedit/desymboldataequalradius.h"
#include "tqdrawedit/desymboldataparallel.h"
#include "tqdrawedit/desymboldataperpendicular.h"
#include "tqdrawedit/desymboldataposition.h"
#include "tqdrawedit/desymboldataradius.h"
#include "tqdrawedit/desymboldatarectangle.h"
#include "tqdrawedit/desymboldatasquare.h"
#include "tqdrawedit/desymboldatatangent.h"
#include "tqdrawedit/desymboldatatotaledgelength.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <map>

namespace {

constexpr const char* DESYMBOLDATAREGISTRY_SOURCE = "desymboldata";
constexpr int LINE_UNKNOWN_CLASS = 78;

using Creator = std::shared_ptr<DESymbolData> (*)();

// Filled once, as a whole, on first use.
const std::map<std::string, Creator>& symbolClassRegistry()
{
    static const std::map<std::string, Creator> registry{
        {"DESymbolDataAngle", DESymbolDataAngle::create},
        {"DESymbolDataCircle", DESymbolDataCircle::create},
        {"DESymbolDataCoincident", DESymbolDataCoincident::create},
        {"DESymbolDataConcentric", DESymbolDataConcentric::create},
        {"DESymbolDataDistance", DESymbolDataDistance::create},
        {"DESymbolDataTotalEdgeLength", DESymbolDataTotalEdgeLength::create},
        {"DESymbolDataEllipse", DESymbolDataEllipse::create},
        {"DESymbolDataEqualDistance", DESymbolDataEqualDistance::create},
        {"DESymbolDataEqualRadius", DESymbolDataEqualRadius::create},
        {"DESymbolDataParallel", DESymbolDataParallel::create},
        {"DESymbolDataPerpendicular", DESymbolDataPerpendicular::create},
        {"DESymbolDataPosition", DESymbolDataPosition::create},
        {"DESymbolDataRadius", DESymbolDataRadius::create},
        {"DESymbolDataRectangle", DESymbolDataRectangle::create},
        {"DESymbolDataSquare", DESymbolDataSquare::create},
        {"DESymbolDataTangent", DESymbolDataTangent::create},
    };
    return registry;
}

}  // namespace

std::shared_ptr<DESymbolData> DESymbolData::create(const std::string& className)
{
    const auto& registry = symbolClassRegistry();
    const auto found = registry.find(className);
    if (found == registry.end())
        throw vnbase::Exception(DESYMBOLDATAREGISTRY_SOURCE, LINE_UNKNOWN_CLASS, "Incompatible_native_file_version");
    return found->second();
}

OSerialStream& operator<<(OSerialStream& out, const std::shared_ptr<DESymbolData>& symbol)
{
    if (!symbol) return out << 0;
    out << 1 << symbol->getClassID();
    symbol->serializeRaw(out);
    return out;
}

ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<DESymbolData>& symbol)
{
    int present = 0;
    in >> present;
    if (present == 0) return in;
    std::string className;
    in >> className;
    symbol = DESymbolData::create(className);
    symbol->deserializeRaw(in);
    return in;
}
