#pragma once

#include "tqgeom/geom1.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/partsassembly.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <string>
#include <vector>

// Real 1D geometry made of Geom1Part parts kept side by side, numbered as the 2D and 3D
// assemblies number theirs (dimension 0 the vertices, 1 the domains); without the mixin, it
// offers the mixin's accessors itself. Failures carry the source name "geom1assembly".
class TQGEOM_API Geom1Assembly : public PartsAssemblyBase<Geom1, Geom1Part, 1, geom1part_cast> {
public:
    static constexpr int VERSION = 1;

    // No parts: the exterior alone.
    Geom1Assembly();
    explicit Geom1Assembly(int type);
    // The parts with explicit maps (maps[p][d]: the assembly numbers of part p's entities of
    // dimension d, at the domains from the exterior on): no voids, the largest tolerances.
    // "Internal_geometry_error" for maps of another shape.
    Geom1Assembly(int type, std::vector<std::shared_ptr<Geom1Part>>& parts,
                  std::vector<std::vector<std::vector<int>>>& maps);
    // Every member; the parts shared.
    Geom1Assembly(const Geom1Assembly& other);
    ~Geom1Assembly() override;

    // The type, the flag and gtol set directly, then the parts and their maps.
    void initFromParts(int type, bool voidsLabeled, double gtol, std::vector<std::shared_ptr<Geom1Part>>& parts);

    // The shared assembly record, version 1 (0 without the flag and the void entries under
    // "compat" "3.5a", "4.0" or "4.0a").
    void serializeRaw(OSerialStream& out, vnbase::Prop& opts) const override;
    // Versions 0 and 1; "Incompatible_native_file_version" for another, "Internal_geometry_error"
    // for counts or maps that do not fit the parts read.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    // Distinct copies of the parts with the same maps and base state.
    std::shared_ptr<Geom> duplicate() const override;
    // "The_checked_geometry_is_invalid" for maps that are not mutual inverses, then the parts'
    // checks in part order.
    void checkValidityImpl(double tol) const override;
    // "Unsupported_operation_on_assembly_object".
    void fromMesh1(const std::vector<std::vector<double>>& coords, const std::vector<std::vector<int>>& vtxIdx,
                   const std::vector<int>& unused, const std::vector<std::vector<int>>& upDown,
                   double tol) override;
    // The owning part's record.
    std::shared_ptr<Geom1Vtx> getVtx(int i) const override;

    const Ass2PartIx& getAss2PartIxRef() const { return ass2partIx; }
    const Part2AssIx& getPart2AssIxRef() const { return part2assIx; }
    const std::vector<int>& getNFiniteVoidsPartRef() const { return nFiniteVoidsPart; }
    Ass2PartIx& getAss2PartIxRef() { return ass2partIx; }
    Part2AssIx& getPart2AssIxRef() { return part2assIx; }
    std::vector<int>& getNFiniteVoidsPartRef() { return nFiniteVoidsPart; }
    int& getNFiniteVoidsRef() { return nFiniteVoids; }
    std::shared_ptr<Geom1Part> getPart(int i) const { return parts[static_cast<std::size_t>(i)]; }
    // Rebuilds the maps of both dimensions from the parts.
    void initIndexMaps() { buildIndexMaps(); }
    // out[d][j]: the part number of assembly entity j when it lies in part, else -1; entry j of
    // the domains is domain j + 1.
    void extractAss2PartIxMapping(int part, std::vector<std::vector<int>>& out) const;
    // A duplicate of part i with extractAss2PartIxMapping(i, maps); "Internal_geometry_error" for
    // an i outside the part list.
    std::shared_ptr<Geom> extractPart(int i, std::vector<std::vector<int>>& maps) const;
};

// The object as Geom1Assembly, sharing ownership, when its class id is "Geom1Assembly";
// "Internal_geometry_error" with "Geom1Assembly object expected" otherwise (an empty pointer too).
TQGEOM_API std::shared_ptr<Geom1Assembly> geom1assembly_cast(const std::shared_ptr<Geom>& geom);
