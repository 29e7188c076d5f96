#pragma once

#include "tqgeom/geomentity.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>

namespace vngeom {
class Transform;
}

// One vertex of a 1D object: its position on the line and the numbers of the intervals on
// its positive (up) and negative (down) side: a domain from 1, the exterior 0, a finite void
// below 0. Edits keep the vertex's index before the edit in label.
class TQGEOM_API Geom1Vtx : public GeomEntity {
public:
    Geom1Vtx() = default;
    Geom1Vtx(double coordinate, int up, int down) : coordinate(coordinate), up(up), down(down) {}
    ~Geom1Vtx() override;

    // The box [x, x] of the coordinate, for either box type.
    std::shared_ptr<vngeom::Box> getCoordBox(GeomMesh::BoxType boxType) const override;
    // A new record of the same coordinate and numbers, label 0.
    std::shared_ptr<Geom1Vtx> duplicate() const;
    // The coordinate mapped as a point of the 1D transformation.
    void transform(const vngeom::Transform& t);

    int label = 0;
    double coordinate = 0.0;
    int up = 0;
    int down = 0;
};
