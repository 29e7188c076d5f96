#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <string>

// The total length of edges: a label "L<text>" at labelCrd (part 1) and an arrow from it to pos
// (part 0).
class TQDRAWEDIT_API DESymbolDataTotalEdgeLength
    : public DESymbolDataClass<DESymbolDataTotalEdgeLength, DESymbolData,
                               DESymbolDataUtil::DESymbolType::TotalEdgeLength> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // The manager is not used.
    void createParts(const DrawEditManager& manager) override;

    // The parts; null before the first createParts.
    DESymbolPartArrow* getArrow() const;
    DESymbolPartTextLabel* getTextLabel() const;

    // Carried only; the layout does not use them.
    double aDispl = 0.0;
    double lPos = 0.5;
    std::string text;
    vnvec::DVec2 pos;
    vnvec::DVec2 labelCrd;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataTotalEdgeLength";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataTotalEdgeLength, DESymbolData,
                                 DESymbolDataUtil::DESymbolType::TotalEdgeLength>;
