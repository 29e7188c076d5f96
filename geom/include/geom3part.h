#pragma once

#include "geom3real.h"
#include "geompart.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

// A single body of real 3D geometry.
class TQGEOM_API Geom3Part : public Geom3Real, public GeomPart {
public:
    using Geom3Real::Geom3Real;
    ~Geom3Part() override = 0;

    Geom& geomPart() override { return *this; }
    const Geom& geomPart() const override { return *this; }
    bool isAssembly() const override { return false; }
    int getNumParts() const override { return 1; }
    // partitionEdgesPart.
    void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts) override;
};

// The object as Geom3Part, sharing ownership; "Internal_geometry_error" with "Geom3Part object
// expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom3Part> geom3part_cast(const std::shared_ptr<Geom>& geom);
// A 3D object that is neither virtual nor an assembly, as Geom3Part; the same failure otherwise.
TQGEOM_API Geom3Part& geom3part_cast(Geom& geom);
