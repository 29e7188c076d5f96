#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>

// A circle's dimension data on its arc; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataCircle
    : public DESymbolDataClass<DESymbolDataCircle, DESymbolData, DESymbolDataUtil::DESymbolType::Circle> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;

    double lr = 0.0;
    double aDispl = 0.0;
    std::string text;
    DESymbolDataUtil::CircleArc arc;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataCircle";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataCircle, DESymbolData, DESymbolDataUtil::DESymbolType::Circle>;
