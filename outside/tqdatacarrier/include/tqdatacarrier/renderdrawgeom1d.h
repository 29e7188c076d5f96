#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"

#include <string>

namespace vndatacarrier {

// The base of the 1D render carriers, whose kind codes are 10 and 11. Made only as one of them.
class TQDATACARRIER_API RenderDrawGeom1D : public RenderDrawGeom {
public:
    ~RenderDrawGeom1D() override;

    // 1.
    int getSDim() const override;

protected:
    RenderDrawGeom1D() = default;
    RenderDrawGeom1D(int kind, int id, std::string label = {});
    RenderDrawGeom1D(const RenderDrawGeom1D&) = default;
    RenderDrawGeom1D& operator=(const RenderDrawGeom1D&) = default;
};

}  // namespace vndatacarrier
