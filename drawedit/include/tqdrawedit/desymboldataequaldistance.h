#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolpartleaderlines.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Two equal distances, each drawn as an aligned distance (distance k in parts 3k to 3k + 2:
// arrow, leader lines, label), both labels showing one text.
class TQDRAWEDIT_API DESymbolDataEqualDistance
    : public DESymbolDataClass<DESymbolDataEqualDistance, DESymbolData, DESymbolDataUtil::DESymbolType::EqualDistance> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Lays the six parts out; distance k's leader lines stand on the straight edges of
    // selections 2k and 2k + 1.
    void createParts(const DrawEditManager& manager) override;

    // A drag of an arrow or label to (x, y) changes only its distance; leader lines change
    // nothing; a part outside 0 to 5 throws "Internal_geometry_error".
    void computeSymbolProperties(int partIndex, double x, double y);
    // The parts of both distances in slot order; empty before the first createParts.
    std::vector<DESymbolPartArrow*> getArrows() const;
    std::vector<DESymbolPartLeaderLines*> getLeaderLines() const;
    std::vector<DESymbolPartTextLabel*> getTextLabels() const;

    // NaN asks for a tenth of the distance.
    std::array<double, 2> aDispl{};
    std::array<double, 2> lPos{};
    std::array<bool, 2> interior{};
    std::string label;
    std::array<vnvec::DVec2, 2> start;
    std::array<vnvec::DVec2, 2> end;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataEqualDistance";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
    template <typename Symbol, typename Visitor>
    static void visitPrint(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataEqualDistance, DESymbolData,
                                 DESymbolDataUtil::DESymbolType::EqualDistance>;
