#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom1d.h"

#include <memory>
#include <string>

namespace vndatacarrier {

// Render data of a 1D geometry; class id "RenderGeom1D", recording what its base does.
class TQDATACARRIER_API RenderGeom1D : public RenderDrawGeom1D {
public:
    RenderGeom1D() = default;
    explicit RenderGeom1D(int id);
    ~RenderGeom1D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
};

}  // namespace vndatacarrier
