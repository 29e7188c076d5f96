#pragma once

#include "desymboldata.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

#include <array>
#include <memory>
#include <string>

// A rectangle's dimension data, two of each per side; carried, stored and printed, never drawn.
class TQDRAWEDIT_API DESymbolDataRectangle : public DESymbolData {
public:
    explicit DESymbolDataRectangle(int id);
    ~DESymbolDataRectangle() override;
    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    // Always throws "Internal_geometry_error": the symbol has no parts.
    void createParts(const DrawEditManager& manager) override;
    std::string getClassID() const override;
    void print(std::ostream& os) const override;

    std::array<bool, 2> visible{};
    std::array<double, 2> aDispl{};
    std::array<double, 2> lPos{};
    std::array<bool, 2> interior{};
    std::array<std::string, 2> text;
    vnvec::DVec2 pos;
    std::array<vnvec::DVec2, 2> axis;
};
