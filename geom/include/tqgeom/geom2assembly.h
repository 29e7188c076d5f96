#pragma once

#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geom2vtx.h"
#include "tqgeom/partsassembly.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <string>
#include <vector>

// Real 2D geometry made of Geom2Part parts kept side by side (the mixin GeomAssembly), answering
// through the part that owns an entity. Failures carry the source name "geom2assembly".
class TQGEOM_API Geom2Assembly : public PartsAssembly<Geom2Real, Geom2Part, 2, geom2part_cast> {
public:
    static constexpr int VERSION = 2;

    // No parts: the exterior alone.
    Geom2Assembly();
    explicit Geom2Assembly(int type);
    // The parts with explicit maps (maps[p][d]: the assembly numbers of part p's entities of
    // dimension d, at the domains from the exterior on): no voids, the largest tolerances.
    // "Internal_geometry_error" for maps of another shape.
    Geom2Assembly(int type, std::vector<std::shared_ptr<Geom2Part>>& parts,
                  std::vector<std::vector<std::vector<int>>>& maps);
    // Every member; the parts shared.
    Geom2Assembly(const Geom2Assembly& other);
    ~Geom2Assembly() override;

    // The type, tolerances (through Geom::init) and flag, then the parts and their maps.
    void initFromParts(int type, bool voidsLabeled, double gtol, double resTol,
                       std::vector<std::shared_ptr<Geom2Part>>& parts);

    // The shared assembly record, version 2 (1 without the flag and the void entries under
    // "compat" "3.5a", "4.0" or "4.0a").
    void serializeRaw(OSerialStream& out, vnbase::Prop& opts) const override;
    // Versions 0 (maps built from the parts) to 2; "Incompatible_native_file_version" for another,
    // "Internal_geometry_error" for counts or maps that do not fit the parts read.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    int getSDim() const override { return 2; }
    // An empty assembly filled by duplicateAssembly.
    std::shared_ptr<Geom> duplicate() const override;
    // Distinct copies of the parts, the maps and the base state into target, a Geom2Assembly.
    void duplicateAssembly(GeomAssembly& target) const override;
    // The owning part's record.
    std::shared_ptr<Geom2Vtx> getVtx(int vtx) const override;
    std::shared_ptr<Geom2Edg> getEdg(int edg) const override;
    // Per vertex (true, assembly domain) when isolated, else (false, -1); "TOLVEX_assertion_failure"
    // for a domain before its part's voids.
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // The sub-representation of assembly domains of one part, through the part; edges and vtxs
    // in assembly numbers. "Internal_geometry_error" with "Invalid domain index." for an empty
    // list or a domain outside -getNumFiniteVoids() .. getNumDom(), with "Domains belong to
    // different parts." across parts.
    void getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom2>& sub, std::vector<int>& edges,
                    std::vector<int>& vtxs) const override;
    // Every part's, in part order.
    void regenerateMfds() override;
    // Through the edge's part (partitionEdgeFromParamAssembly).
    void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    // "Internal_geometry_error", always.
    void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    // "The_checked_geometry_is_invalid" for maps that are not mutual inverses, then the parts'
    // checks in part order.
    void checkValidityImpl(double tol) const override;

    // A duplicate of part i, and in maps per dimension the part number of every assembly entity
    // of that part, -1 for the others (extractAss2PartIxMapping); "Internal_geometry_error" for
    // an i outside the part list.
    std::shared_ptr<Geom> extractPart(int i, std::vector<std::vector<int>>& maps) const;
};

// The object as Geom2Assembly; "Internal_geometry_error" with "Geom2Assembly object expected"
// otherwise (an empty pointer too). The Geom forms test the class id "Geom2Assembly", the
// GeomAssembly forms that the assembly is of space dimension 2; the shared forms share ownership.
TQGEOM_API std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API const Geom2Assembly& geom2assembly_cast(const Geom& geom);
TQGEOM_API Geom2Assembly& geom2assembly_cast(Geom& geom);
TQGEOM_API std::shared_ptr<Geom2Assembly> geom2assembly_cast(std::shared_ptr<GeomAssembly>& assembly);
TQGEOM_API Geom2Assembly& geom2assembly_cast(GeomAssembly& assembly);
