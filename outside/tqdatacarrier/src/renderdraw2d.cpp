#include "tqdatacarrier/renderdraw2d.h"

namespace vndatacarrier {

RenderDraw2D::RenderDraw2D(int kind, int id) : RenderDrawGeom2D(kind, id) {}

RenderDraw2D::RenderDraw2D(int kind, int id, const std::string& label) : RenderDrawGeom2D(kind, id, label) {}

RenderDraw2D::~RenderDraw2D() = default;

std::string RenderDraw2D::getClassID() const { return "RenderDraw2D"; }

std::shared_ptr<RenderDrawGeom> RenderDraw2D::duplicate() const { return std::make_shared<RenderDraw2D>(*this); }

}  // namespace vndatacarrier
