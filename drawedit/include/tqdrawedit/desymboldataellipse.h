#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>

// An ellipse's dimension data; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataEllipse
    : public DESymbolDataClass<DESymbolDataEllipse, DESymbolData, DESymbolDataUtil::DESymbolType::Ellipse> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;

    std::array<bool, 2> visible{};
    std::array<std::string, 2> text;
    vnvec::DVec2 pos;
    std::array<vnvec::DVec2, 2> axis;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataEllipse";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataEllipse, DESymbolData, DESymbolDataUtil::DESymbolType::Ellipse>;
