#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom2d.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// Render data drawn in 2D, of a 2D kind, with the snap coordinates and feature data of the
// sketch it shows; class id "RenderDraw2D", recording what its base does.
class TQDATACARRIER_API RenderDraw2D : public RenderDrawGeom2D {
public:
    // What the feature values describe, 0 to 10.
    enum FeatureDataType : int {};

    RenderDraw2D() = default;
    RenderDraw2D(int kind, int id);
    RenderDraw2D(int kind, int id, const std::string& label);
    ~RenderDraw2D() override;

    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;

    // Two rows: the x and the y values.
    std::vector<std::vector<double>> snapCoord;
    FeatureDataType featureDataType{};
    std::vector<int> featureIds;
    std::vector<double> featureValues;
};

}  // namespace vndatacarrier
