#pragma once

#include <vector>

struct VirtualFacTopo;

// What the reduction of a face description reads of the virtual topology, per real vertex
// (vertex numbers outside the tables count as in no group and without kept vertex).
struct VirtFacTopoTables {
    // The group of real vertices joined through collapsed real edges; a vertex on none is alone.
    std::vector<int> collapsedGroup;
    // The real vertex kept by the merged vertex holding the vertex, -1 for none.
    std::vector<int> keptVertex;
    // Per virtual vertex its real vertex, -1 for none.
    std::vector<int> realOfVirtual;
    bool hasCollapsedEdges = false;
};

// Reduces the raw description of one face in place: pieces of collapsed edges dropped and their
// ends made one, vertices without virtual vertex that only join two outer pieces dissolved into
// one piece, the pieces on either side of a collapsed sliver tied to each other, and the local
// vertices of one merged vertex made one. faceNumber (from 1) names the face in failures: three
// outer pieces at a vertex without virtual vertex are refused with "Internal_geometry_error", a
// paired piece on other than one real edge with "TOLVEX_assertion_failure".
void reduceVirtFacTopo(const VirtFacTopoTables& tables, int faceNumber, VirtualFacTopo& record);
