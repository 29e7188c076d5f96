#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>

// A rectangle's dimension data, two of each per side; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataRectangle
    : public DESymbolDataClass<DESymbolDataRectangle, DESymbolData, DESymbolDataUtil::DESymbolType::Rectangle> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;

    std::array<bool, 2> visible{};
    std::array<double, 2> aDispl{};
    std::array<double, 2> lPos{};
    std::array<bool, 2> interior{};
    std::array<std::string, 2> text;
    vnvec::DVec2 pos;
    std::array<vnvec::DVec2, 2> axis;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataRectangle";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
    template <typename Symbol, typename Visitor>
    static void visitPrint(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataRectangle, DESymbolData, DESymbolDataUtil::DESymbolType::Rectangle>;
