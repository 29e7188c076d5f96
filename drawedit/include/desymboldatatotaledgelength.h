#pragma once

#include "desymboldata.h"
#include "desymbolpartarrow.h"
#include "desymbolparttextlabel.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <memory>
#include <string>

// The total length of edges: a label "L<text>" at labelCrd (part 1) and an arrow from it to pos
// (part 0).
class TQDRAWEDIT_API DESymbolDataTotalEdgeLength : public DESymbolData {
public:
    explicit DESymbolDataTotalEdgeLength(int id);
    ~DESymbolDataTotalEdgeLength() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // The manager is not used.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    // The parts; null before the first createParts.
    DESymbolPartArrow* getArrow() const;
    DESymbolPartTextLabel* getTextLabel() const;

    // Carried only; the layout does not use them.
    double aDispl = 0.0;
    double lPos = 0.5;
    std::string text;
    vnvec::DVec2 pos;
    vnvec::DVec2 labelCrd;
};
