#pragma once

#include "desymboldata.h"
#include "desymbolpartarrow.h"
#include "desymbolparttextlabel.h"
#include "tqdrawedit_export.h"
#include "ustring.h"
#include "vnvec.h"

#include <memory>
#include <string>

// The radius of a circle or arc: an arrow from the centre to the circle (part 0) with its label
// (part 1), placed relative to the arc.
class TQDRAWEDIT_API DESymbolDataRadius : public DESymbolData {
public:
    explicit DESymbolDataRadius(int id);
    ~DESymbolDataRadius() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // Lays out on the arc's normalised angles, as the drags measure; the manager is not used.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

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
};
