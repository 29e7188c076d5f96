#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/ustring.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Two circles or arcs of equal radius, each drawn as a radius (circle k: arrow 2k, label
// 2k + 1), both labels showing one text.
class TQDRAWEDIT_API DESymbolDataEqualRadius
    : public DESymbolDataClass<DESymbolDataEqualRadius, DESymbolData, DESymbolDataUtil::DESymbolType::EqualRadius> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Lays out on each arc's normalised angles; the manager is not used.
    void createParts(const DrawEditManager& manager) override;

    // A drag of circle k's arrow (2k) or label (2k + 1), as the radius symbol's; a part outside
    // 0 to 3 throws "Internal_geometry_error".
    void computeSymbolProperties(int partIndex, double x, double y);
    // Both circles' parts in slot order; empty before the first createParts.
    std::vector<DESymbolPartArrow*> getArrows() const;
    std::vector<DESymbolPartTextLabel*> getTextLabels() const;
    // The empty text.
    vnbase::UString getPrefixForWhenArrowIsOutside() const;

    std::array<double, 2> lr{0.5, 0.5};
    std::array<double, 2> aDispl{};
    std::string label;
    std::array<DESymbolDataUtil::CircleArc, 2> posData;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataEqualRadius";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataEqualRadius, DESymbolData, DESymbolDataUtil::DESymbolType::EqualRadius>;
