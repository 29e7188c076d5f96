#include "tqdatacarrier/renderdraw1d.h"

namespace vndatacarrier {

RenderDraw1D::RenderDraw1D(int kind, int id) : RenderDrawGeom1D(kind, id) {}

RenderDraw1D::RenderDraw1D(int kind, int id, const std::string& label) : RenderDrawGeom1D(kind, id, label) {}

RenderDraw1D::~RenderDraw1D() = default;

std::string RenderDraw1D::getClassID() const { return "RenderDraw1D"; }

void RenderDraw1D::setSnapCoord(std::vector<double>& coords)
{
    snapCoord_.swap(coords);
    coords.clear();
}

std::shared_ptr<RenderDrawGeom> RenderDraw1D::duplicate() const { return std::make_shared<RenderDraw1D>(*this); }

}  // namespace vndatacarrier
