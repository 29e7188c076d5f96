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

// The distance between two points, aligned (dir zero) or along dir: a dimension line (part 0),
// its leader lines (part 1) and its label (part 2).
class TQDRAWEDIT_API DESymbolDataDistance
    : public DESymbolDataClass<DESymbolDataDistance, DESymbolData, DESymbolDataUtil::DESymbolType::Distance> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Lays the three parts out; the feet of leader lines on selected straight edges follow the
    // manager's current edges. Coincident points without dir are measured along x.
    void createParts(const DrawEditManager& manager) override;

    // A drag of part 0 (arrow) or 2 (label) to (x, y); any other part throws
    // "Internal_geometry_error".
    void computeSymbolProperties(int partIndex, double x, double y);
    // The parts; null before the first createParts.
    DESymbolPartArrow* getArrow() const;
    DESymbolPartLeaderLines* getLeaderLines() const;
    DESymbolPartTextLabel* getTextLabel() const;

    // NaN asks for a tenth of the distance.
    double aDispl = 0.0;
    double lPos = 0.5;
    bool interior = true;
    std::string text;
    std::array<vnvec::DVec2, 2> pos;
    vnvec::DVec2 dir;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataDistance";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataDistance, DESymbolData, DESymbolDataUtil::DESymbolType::Distance>;
