#pragma once

#include "geom.h"
#include "tqgeom_export.h"

// The base of 2D geometry objects.
class TQGEOM_API Geom2 : public Geom {
public:
    using Geom::Geom;
    ~Geom2() override = 0;

    // The adjacency cache reset first.
    void canonize(vnbase::Prop& opts) override;
};
