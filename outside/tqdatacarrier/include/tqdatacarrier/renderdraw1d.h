#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom1d.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// Render data drawn in 1D, of a 1D kind; class id "RenderDraw1D", recording what its base does.
class TQDATACARRIER_API RenderDraw1D : public RenderDrawGeom1D {
public:
    RenderDraw1D() = default;
    RenderDraw1D(int kind, int id);
    RenderDraw1D(int kind, int id, const std::string& label);
    ~RenderDraw1D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;

    // Takes the values over; coords is left empty.
    void setSnapCoord(std::vector<double>& coords);
    const std::vector<double>& getSnapCoord() const { return snapCoord_; }

private:
    std::vector<double> snapCoord_;
};

}  // namespace vndatacarrier
