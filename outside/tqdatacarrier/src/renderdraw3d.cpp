#include "tqdatacarrier/renderdraw3d.h"

namespace vndatacarrier {

RenderDraw3D::RenderDraw3D(int kind, int id) : RenderDrawGeom3D(kind, id) {}

RenderDraw3D::RenderDraw3D(int kind, int id, const std::string& label) : RenderDrawGeom3D(kind, id, label) {}

RenderDraw3D::~RenderDraw3D() = default;

std::string RenderDraw3D::getClassID() const { return "RenderDraw3D"; }

std::shared_ptr<RenderDrawGeom> RenderDraw3D::duplicate() const { return std::make_shared<RenderDraw3D>(*this); }

}  // namespace vndatacarrier
