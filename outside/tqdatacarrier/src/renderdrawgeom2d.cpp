#include "tqdatacarrier/renderdrawgeom2d.h"

#include <utility>

namespace vndatacarrier {

RenderDrawGeom2D::RenderDrawGeom2D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom2D::~RenderDrawGeom2D() = default;

int RenderDrawGeom2D::getSDim() const { return 2; }

}  // namespace vndatacarrier
