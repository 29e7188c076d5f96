#pragma once

#include "desymboldata.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <array>
#include <memory>
#include <string>

// A circle's dimension data on its arc; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataCircle : public DESymbolData {
public:
    explicit DESymbolDataCircle(int id);
    ~DESymbolDataCircle() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    double lr = 0.0;
    double aDispl = 0.0;
    std::string text;
    DESymbolDataUtil::CircleArc arc;
};
