#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/ustring.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <string>

// The radius of a circle or arc: an arrow from the centre to the circle (part 0) with its label
// (part 1), placed relative to the arc.
class TQDRAWEDIT_API DESymbolDataRadius
    : public DESymbolDataClass<DESymbolDataRadius, DESymbolData, DESymbolDataUtil::DESymbolType::Radius> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // Lays out on the arc's normalised angles, as the drags measure; the manager is not used.
    void createParts(const DrawEditManager& manager) override;

    // A drag of the arrow (part 0: aDispl) or the label (part 1: lr, then aDispl) to (x, y); any
    // other part throws "Internal_geometry_error".
    void computeSymbolProperties(int partIndex, double x, double y);
    // The parts; null before the first createParts.
    DESymbolPartArrow* getArrow() const;
    DESymbolPartTextLabel* getTextLabel() const;
    // "R".
    vnbase::UString getPrefixForWhenArrowIsOutside() const;

    // The label's distance from the centre over the radius.
    double lr = 0.5;
    // The arrow's angle from the arc's middle over its sweep.
    double aDispl = 0.0;
    std::string text;
    DESymbolDataUtil::CircleArc arc;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataRadius";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataRadius, DESymbolData, DESymbolDataUtil::DESymbolType::Radius>;
