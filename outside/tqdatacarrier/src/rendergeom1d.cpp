/*
 * Gives the one-dimensional geometry its class name and a duplicate that copies the whole
 * RenderGeom1D behind a base pointer.
 */
#include "tqdatacarrier/rendergeom1d.h"

namespace vndatacarrier {

RenderGeom1D::RenderGeom1D(int id) : RenderDrawGeom1D(0, id) {}

RenderGeom1D::~RenderGeom1D() = default;

std::string RenderGeom1D::getClassID() const { return "RenderGeom1D"; }

std::shared_ptr<RenderDrawGeom> RenderGeom1D::duplicate() const { return std::make_shared<RenderGeom1D>(*this); }

}  // namespace vndatacarrier
