#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "vnvec/smallset.h"

#include <utility>
#include <vector>

class Geom;
class ISerialStream;
class OSerialStream;

// An integer copy of one geometry object's adjacency that outlives the object. Boundary
// entities are those of dimension sdim - 1; domain numbers: 0 the outside, 1 .. nEnt[sdim] the
// domains, -1 .. -nFiniteVoids the finite voids.
class TQGEOM_API AssocAdjInfo {
public:
    // Entity count per dimension 0 .. sdim.
    std::vector<int> nEnt;
    int nFiniteVoids = 0;
    // 2 x boundary entities: the domain on the up side, then on the down side.
    Array<int, 2> upDownExt{2, 0};
    // 2 x edges: start and end vertex.
    Array<int, 2> edgVtx{2, 0};
    // 3D only: per edge the (face, side) pairs of the faces around it.
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac;
    // (first boundary entity, part ID) per run of equal part IDs, closed by (nBnd, -1).
    std::vector<std::pair<int, int>> bndPartRuns;

    explicit AssocAdjInfo(const Geom& g);
    // A 2D vertex-and-edge topology: every edge in part 0 with the outside on both sides.
    AssocAdjInfo(int nVtx, const Array<int, 2>& edgeVertices);
    // The record; version is that of the enclosing record (below 5: no finite-void count).
    // A malformed record is refused with "Internal_geometry_error" before anything is sized.
    AssocAdjInfo(ISerialStream& in, int version);

    // The newest record layout.
    void serialize(OSerialStream& out) const;
    // The part of every boundary entity, and of every domain number k - nFiniteVoids at index k
    // (from the last boundary entity touching it; 0 where none does). Both vectors start empty.
    void getPartIDs(std::vector<int>& domParts, std::vector<int>& bndParts) const;
};
