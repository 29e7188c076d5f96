#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"

#include <string>

namespace vndatacarrier {

// The base of the 3D render carriers, whose kind codes are 3 to 6. Made only as one of them.
class TQDATACARRIER_API RenderDrawGeom3D : public RenderDrawGeom {
public:
    ~RenderDrawGeom3D() override;

    // 3.
    int getSDim() const override;

protected:
    RenderDrawGeom3D() = default;
    RenderDrawGeom3D(int kind, int id, std::string label = {});
    RenderDrawGeom3D(const RenderDrawGeom3D&) = default;
    RenderDrawGeom3D& operator=(const RenderDrawGeom3D&) = default;
};

}  // namespace vndatacarrier
