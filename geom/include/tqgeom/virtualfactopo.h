#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class EdgePolygon;

// A vertex of a face's local topology.
struct VirtualVtxFac {
    int virtualVtx = -1;
    int realVtx = -1;
    vnvec::DVec3 coord;
};

// An edge (or edge piece) of a face's local topology.
struct VirtualEdgFac {
    int virtualEdg = -1;
    // The real edges in the direction of the edge, with their directions (+1 or -1).
    std::vector<int> realEdges;
    std::vector<int> directions;
    std::shared_ptr<EdgePolygon> polygon;
    // The piece's interval on the polygon as arc lengths.
    double startArcLen = 0;
    double endArcLen = 0;
    // Local vertex numbers of the ends, -1 for none.
    int startVtx = -1;
    int endVtx = -1;
    // The local face on the positive and on the negative side; -1 outside the face.
    std::array<int, 2> sideFac{-1, -1};
    bool paired = false;
};

// A real face of a face's local topology with its parameter data.
struct VirtualFacFac {
    int realFac = -1;
    int direction = 1;
    // Local vertex numbers.
    std::vector<int> vertices;
    // Per boundary edge: (local edge, (paired local edge or -1, relative direction)).
    std::vector<std::pair<int, std::pair<int, vngeom::Direction>>> edgeUses;
    // Per entry of vertices: its (u, v) on the real face and its singular side (SingularNone for
    // a regular point).
    std::vector<vnvec::DVec2> vertexParams;
    std::vector<vngeom::SingularVertexType> singular;
    // The real face's parameter box.
    Array<double, 2> parBox;
};

// The local topology of one face of a 3D geometry: its vertices, edges and the real faces it is
// made of (one for a real face).
struct VirtualFacTopo {
    int face = -1;
    std::vector<VirtualVtxFac> vertices;
    std::vector<VirtualEdgFac> edges;
    std::vector<VirtualFacFac> faces;
    // Set by the virtual geometry for a virtual face with mesh control; false for a real face.
    bool meshControl = false;
};
