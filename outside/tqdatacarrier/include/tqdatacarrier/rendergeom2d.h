#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom2d.h"

#include <memory>
#include <string>

namespace vndatacarrier {

// Render data of a 2D geometry; class id "RenderGeom2D", recording what its base does.
class TQDATACARRIER_API RenderGeom2D : public RenderDrawGeom2D {
public:
    RenderGeom2D() = default;
    explicit RenderGeom2D(int id);
    ~RenderGeom2D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
};

}  // namespace vndatacarrier
