#include "tqdatacarrier/renderdrawgeom3d.h"

#include <utility>

namespace vndatacarrier {

RenderDrawGeom3D::RenderDrawGeom3D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom3D::~RenderDrawGeom3D() = default;

int RenderDrawGeom3D::getSDim() const { return 3; }

}  // namespace vndatacarrier
