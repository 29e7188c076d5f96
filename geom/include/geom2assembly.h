#pragma once

#include "geom2part.h"
#include "geom2real.h"
#include "partsassembly.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

// Real 2D geometry made of Geom2Part parts kept side by side (the mixin GeomAssembly).
class TQGEOM_API Geom2Assembly : public PartsAssembly<Geom2Real, Geom2Part, 2> {
public:
    // No parts: the exterior alone.
    Geom2Assembly();
    explicit Geom2Assembly(int type);
    // The parts with explicit maps (maps[p][d]: the assembly numbers of part p's entities of
    // dimension d, at the domains from the exterior on): no voids, the largest tolerances.
    // "Internal_geometry_error" for maps of another shape.
    Geom2Assembly(int type, std::vector<std::shared_ptr<Geom2Part>>& parts,
                  std::vector<std::vector<std::vector<int>>>& maps);
    ~Geom2Assembly() override = 0;

    // The type, tolerances (through Geom::init) and flag, then the parts and their maps.
    void initFromParts(int type, bool voidsLabeled, double gtol, double resTol,
                       std::vector<std::shared_ptr<Geom2Part>>& parts);
    // computeEntityPartID.
    void getEntityPartID(int dim, std::vector<int>& out) const override;
    // computeEntityIndicesInPart.
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override;
    // The owning part's record.
    std::shared_ptr<Geom2Vtx> getVtx(int vtx) const override;
    std::shared_ptr<Geom2Edg> getEdg(int edg) const override;
    // Part i becomes g as Geom2Part ("Internal_geometry_error", "Geom2Part object expected");
    // the maps are left as they are.
    void setPart(int i, const std::shared_ptr<Geom>& g) override;
    // "The_checked_geometry_is_invalid" for maps that are not mutual inverses, then the parts'
    // checks in part order.
    void checkValidityImpl(double tol) const override;

    // A duplicate of part i, and in maps per dimension the part number of every assembly entity
    // of that part, -1 for the others (extractAss2PartIxMapping); "Internal_geometry_error" for
    // an i outside the part list.
    std::shared_ptr<Geom> extractPart(int i, std::vector<std::vector<int>>& maps) const;
};

// The object as Geom2Assembly, sharing ownership; "Internal_geometry_error" with "Geom2Assembly
// object expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom);
