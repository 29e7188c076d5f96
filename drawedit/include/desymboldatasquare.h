#pragma once

#include "desymboldata.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <array>
#include <memory>
#include <string>

// A square's dimension data; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataSquare : public DESymbolData {
public:
    explicit DESymbolDataSquare(int id);
    ~DESymbolDataSquare() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    double aDispl = 0.0;
    double lPos = 0.0;
    bool interior = false;
    std::string text;
    vnvec::DVec2 pos;
    vnvec::DVec2 xAxis;
};
