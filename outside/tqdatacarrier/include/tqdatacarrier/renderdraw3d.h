#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <memory>
#include <string>

namespace vndatacarrier {

// Render data drawn in 3D, of a 3D kind; class id "RenderDraw3D", recording what its base does.
class TQDATACARRIER_API RenderDraw3D : public RenderDrawGeom3D {
public:
    RenderDraw3D() = default;
    RenderDraw3D(int kind, int id);
    RenderDraw3D(int kind, int id, const std::string& label);
    ~RenderDraw3D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
};

}  // namespace vndatacarrier
