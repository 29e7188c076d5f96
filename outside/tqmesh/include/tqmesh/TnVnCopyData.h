#pragma once

#include <vector>

// The mesh-copy record: one element per recorded copy in each list, element k of all lists
// belonging to the same transformation (its sdim by sdim matrix, its translation, and the
// vertex, edge and, in 3D, face maps it produced).
struct TnVnCopyData {
    std::vector<std::vector<std::vector<double>>> transfMatrices;
    std::vector<std::vector<double>> translVectors;
    std::vector<std::vector<int>> vtxMaps;
    std::vector<std::vector<std::vector<int>>> edgMaps;
    std::vector<std::vector<int>> facMaps;
};
