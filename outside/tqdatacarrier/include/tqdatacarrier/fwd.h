#pragma once

// Forward declarations of the data-carrier library's types, for code that only names them.
namespace vndatacarrier {
class Adjacent;
class BoundingBox1D;
class BoundingBox2D;
class BoundingBox3D;
class Curve1D;
class Curve2D;
class Curve3D;
class Face2D;
class RenderDrawGeom;
class RenderDrawGeom1D;
class RenderDrawGeom2D;
class RenderDrawGeom3D;
class RenderDraw1D;
class RenderDraw2D;
class RenderDraw3D;
class RenderDrawEdit2D;
class RenderDrawProj2D;
class RenderGeom1D;
class RenderGeom2D;
class RenderGeom3D;
class PostDataInfo;
class PostDataObject;
class RenderMeshCollection;
class Sheet3D;
struct Point2D;
struct Point3D;
struct Vertex2D;
struct Vertex3D;
struct VertexN3D;
}  // namespace vndatacarrier
