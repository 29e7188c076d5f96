#pragma once

#include "geom2real.h"
#include "geomassembly.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

// Real 2D geometry made of parts kept side by side (the mixin GeomAssembly); the concrete
// class holds the parts and their index maps.
class TQGEOM_API Geom2Assembly : public Geom2Real, public GeomAssembly {
public:
    using Geom2Real::Geom2Real;
    ~Geom2Assembly() override = 0;

    Geom& geomAssembly() override { return *this; }
    const Geom& geomAssembly() const override { return *this; }
    bool isAssembly() const override { return true; }
    // computeEntityPartID.
    void getEntityPartID(int dim, std::vector<int>& out) const override;
    // computeEntityIndicesInPart.
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override;

    // A duplicate of part i, and in maps per dimension the part number of every assembly entity
    // of that part, -1 for the others (extractAss2PartIxMapping); "Internal_geometry_error" for
    // an i outside the part list.
    std::shared_ptr<Geom> extractPart(int i, std::vector<std::vector<int>>& maps) const;
};

// The object as Geom2Assembly, sharing ownership; "Internal_geometry_error" with "Geom2Assembly
// object expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom);
