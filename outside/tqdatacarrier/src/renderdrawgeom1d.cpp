#include "tqdatacarrier/renderdrawgeom1d.h"

#include <utility>

namespace vndatacarrier {

RenderDrawGeom1D::RenderDrawGeom1D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom1D::~RenderDrawGeom1D() = default;

int RenderDrawGeom1D::getSDim() const { return 1; }

}  // namespace vndatacarrier
