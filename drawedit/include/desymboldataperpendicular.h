#pragma once

#include "desymboldatasimpleconstraint.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <memory>
#include <string>

// Perpendicular edges: the glyph and where it sits on entity ent.
class TQDRAWEDIT_API DESymbolDataPerpendicular : public DESymbolDataSimpleConstraint {
public:
    explicit DESymbolDataPerpendicular(int id);
    ~DESymbolDataPerpendicular() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // The one glyph; the manager is not used.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    int ent = 1;
    double ePar = 0.0;
    double eDispl = 0.0;
};
