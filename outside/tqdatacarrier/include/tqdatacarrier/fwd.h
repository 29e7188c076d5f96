#pragma once

// Forward declarations of the data-carrier library's types, for code that only names them.
namespace vndatacarrier {
class RenderDrawGeom;
class RenderDrawGeom3D;
class RenderDraw3D;
class RenderGeom3D;
}  // namespace vndatacarrier
