#pragma once

#include "desymboldata.h"
#include "desymbolpartarrow.h"
#include "desymbolparttextlabel.h"
#include "tqdrawedit_export.h"
#include "ustring.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Two circles or arcs of equal radius, each drawn as a radius (circle k: arrow 2k, label
// 2k + 1), both labels showing one text.
class TQDRAWEDIT_API DESymbolDataEqualRadius : public DESymbolData {
public:
    explicit DESymbolDataEqualRadius(int id);
    ~DESymbolDataEqualRadius() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // Lays out on each arc's normalised angles; the manager is not used.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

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
};
