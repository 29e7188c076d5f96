#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom2d.h"

#include <memory>
#include <string>

namespace vndatacarrier {

// Render data drawn in 2D, of a 2D kind; class id "RenderDraw2D", recording what its base does.
class TQDATACARRIER_API RenderDraw2D : public RenderDrawGeom2D {
public:
    RenderDraw2D() = default;
    RenderDraw2D(int kind, int id);
    RenderDraw2D(int kind, int id, const std::string& label);
    ~RenderDraw2D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
};

}  // namespace vndatacarrier
