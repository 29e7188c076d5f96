#pragma once

#include "desymboldatasimpleconstraint.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <memory>
#include <string>

// A fixed position: the glyph and its displacement from the vertex.
class TQDRAWEDIT_API DESymbolDataPosition : public DESymbolDataSimpleConstraint {
public:
    explicit DESymbolDataPosition(int id);
    ~DESymbolDataPosition() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // The one glyph; the manager is not used.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    // The glyph, part 0; null before createParts.
    DESymbolPartConstraint* getPosition() const;

    vnvec::DVec2 vDispl;
};
