#pragma once

// Forward declarations of the data-carrier library's types, for code that only names them.
namespace vndatacarrier {
class RenderDrawGeom;
}  // namespace vndatacarrier
