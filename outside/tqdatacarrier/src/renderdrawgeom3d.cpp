#include "tqdatacarrier/renderdrawgeom3d.h"

namespace vndatacarrier {

RenderDrawGeom3D::RenderDrawGeom3D(int kind, int id)
{
    type = kind;
    this->id = id;
}

RenderDrawGeom3D::~RenderDrawGeom3D() = default;

int RenderDrawGeom3D::getSDim() const { return 3; }

}  // namespace vndatacarrier
