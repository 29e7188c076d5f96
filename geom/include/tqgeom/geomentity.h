#pragma once

#include "tqgeom/geommesh.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>

namespace vngeom {
class Box;
}

// The record of one entity of a geometry object that reports a coordinate box.
class TQGEOM_API GeomEntity {
public:
    virtual ~GeomEntity();
    virtual std::shared_ptr<vngeom::Box> getCoordBox(GeomMesh::BoxType boxType) const = 0;
};
