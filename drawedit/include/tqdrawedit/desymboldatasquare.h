#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>

// A square's dimension data; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataSquare
    : public DESymbolDataClass<DESymbolDataSquare, DESymbolData, DESymbolDataUtil::DESymbolType::Square> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;

    double aDispl = 0.0;
    double lPos = 0.0;
    bool interior = false;
    std::string text;
    vnvec::DVec2 pos;
    vnvec::DVec2 xAxis;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataSquare";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataSquare, DESymbolData, DESymbolDataUtil::DESymbolType::Square>;
