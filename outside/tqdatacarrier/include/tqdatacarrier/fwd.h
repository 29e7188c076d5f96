#pragma once

// Forward declarations of the data-carrier library's types, for code that only names them.
namespace vndatacarrier {
class RenderDrawGeom;
class RenderDrawGeom1D;
class RenderDrawGeom2D;
class RenderDrawGeom3D;
class RenderDraw1D;
class RenderDraw2D;
class RenderDraw3D;
class RenderGeom3D;
class PostDataObject;
class RenderMeshCollection;
}  // namespace vndatacarrier
