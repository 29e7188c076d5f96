#pragma once

#include "tqgeom/geommeshimport.h"

#include <utility>
#include <vector>

namespace vngeom {

// The geometry vertices and the boundary curves of faces, the curves cut into edge elements.
struct GeomMeshImportBoundary {
    // Point indices, ascending.
    std::vector<int> vertices;
    // Per element its start and end point, the arc lengths there along its curve and the curve.
    std::vector<std::pair<int, int>> elements;
    std::vector<std::pair<double, double>> arcLengths;
    std::vector<int> curves;
};

// The boundary of the faces (one record vector per face number) over the mesh edges; freePoint
// flags the points on edges used once, cornerCos the turn cosine below which a boundary point is
// a corner. Inconsistent face boundaries: "Internal_geometry_error".
GeomMeshImportBoundary geommeshimportBoundary(const std::vector<std::vector<GeomMeshImport::Triangle>>& faces,
                                              const Array<double, 2>& points,
                                              const std::vector<std::pair<int, int>>& edges,
                                              const std::vector<bool>& freePoint, double cornerCos);

}  // namespace vngeom
