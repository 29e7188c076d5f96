#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"

#include <string>

namespace vndatacarrier {

// The base of the 2D render carriers, whose kind codes are 7 to 9. Made only as one of them.
class TQDATACARRIER_API RenderDrawGeom2D : public RenderDrawGeom {
public:
    ~RenderDrawGeom2D() override;

    // 2.
    int getSDim() const override;

protected:
    RenderDrawGeom2D() = default;
    RenderDrawGeom2D(int kind, int id, std::string label = {});
    RenderDrawGeom2D(const RenderDrawGeom2D&) = default;
    RenderDrawGeom2D& operator=(const RenderDrawGeom2D&) = default;
};

}  // namespace vndatacarrier
