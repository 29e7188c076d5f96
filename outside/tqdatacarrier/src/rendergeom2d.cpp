/*
 * Gives the two-dimensional geometry its class name and a duplicate that copies the whole
 * RenderGeom2D behind a base pointer.
 */
#include "tqdatacarrier/rendergeom2d.h"

namespace vndatacarrier {

RenderGeom2D::RenderGeom2D(int id) : RenderDrawGeom2D(0, id) {}

RenderGeom2D::~RenderGeom2D() = default;

std::string RenderGeom2D::getClassID() const { return "RenderGeom2D"; }

std::shared_ptr<RenderDrawGeom> RenderGeom2D::duplicate() const { return std::make_shared<RenderGeom2D>(*this); }

}  // namespace vndatacarrier
