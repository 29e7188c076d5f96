#pragma once

#include "geom3part.h"
#include "geom3real.h"
#include "partsassembly.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

// Real 3D geometry made of Geom3Part parts kept side by side (the mixin GeomAssembly).
class TQGEOM_API Geom3Assembly : public PartsAssembly<Geom3Real, Geom3Part, 3> {
public:
    // No parts: the exterior alone.
    Geom3Assembly();
    explicit Geom3Assembly(int type);
    // The parts with explicit maps (maps[p][d]: the assembly numbers of part p's entities of
    // dimension d, at the domains from the exterior on): no voids, the largest tolerances.
    // "Internal_geometry_error" for maps of another shape.
    Geom3Assembly(int type, std::vector<std::shared_ptr<Geom3Part>>& parts,
                  std::vector<std::vector<std::vector<int>>>& maps);
    ~Geom3Assembly() override = 0;

    // The type, tolerances (through Geom::init) and flag, then the parts and their maps.
    void initFromParts(int type, bool voidsLabeled, double gtol, double resTol,
                       std::vector<std::shared_ptr<Geom3Part>>& parts);
    // computeEntityPartID.
    void getEntityPartID(int dim, std::vector<int>& out) const override;
    // computeEntityIndicesInPart.
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override;
    // The owning part's record.
    const Geom3Vtx* getVtx(int vtx) const override;
    const Geom3Edg* getEdg(int edg) const override;
    const Geom3Fac* getFac(int fac) const override;
    int getNumFac() const override;
    // Part i becomes g as Geom3Part ("Internal_geometry_error", "Geom3Part object expected");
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

// The object as Geom3Assembly, sharing ownership; "Internal_geometry_error" with "Geom3Assembly
// object expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom3Assembly> geom3assembly_cast(const std::shared_ptr<Geom>& geom);
