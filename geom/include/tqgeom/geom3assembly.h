#pragma once

#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/partsassembly.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Real 3D geometry made of Geom3Part parts kept side by side (the mixin GeomAssembly), answering
// through the part that owns an entity. The swaps of single entities and the partition by
// parameters drop the adjacency cache; they must not run while others query the assembly.
// Failures carry the source name "geom3assembly".
class TQGEOM_API Geom3Assembly : public PartsAssembly<Geom3Real, Geom3Part, 3, geom3part_cast> {
public:
    static constexpr int VERSION = 1;

    // No parts: the exterior alone.
    Geom3Assembly();
    explicit Geom3Assembly(int type);
    // The parts with explicit maps (maps[p][d]: the assembly numbers of part p's entities of
    // dimension d, at the domains from the exterior on): no voids, the largest tolerances.
    // "Internal_geometry_error" for maps of another shape.
    Geom3Assembly(int type, std::vector<std::shared_ptr<Geom3Part>>& parts,
                  const std::vector<std::vector<std::vector<int>>>& maps);
    // Every member; the parts shared.
    Geom3Assembly(const Geom3Assembly& other);
    ~Geom3Assembly() override;

    // The type, tolerances (through Geom::init) and flag, then the parts and their maps.
    void initFromParts(int type, bool voidsLabeled, double gtol, double resTol,
                       std::vector<std::shared_ptr<Geom3Part>>& parts);

    // The shared assembly record, version 1 (0 without the flag and the void entries under
    // "compat" "3.5a", "4.0" or "4.0a").
    void serializeRaw(OSerialStream& out, vnbase::Prop& opts) const override;
    // Versions 0 and 1; a version-0 record of CAD parts gets maps from the parts and the flag
    // set. "Incompatible_native_file_version" for another version, "Internal_geometry_error" for
    // counts or maps that do not fit the parts read.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    // An empty assembly filled by duplicateAssembly.
    std::shared_ptr<Geom> duplicate() const override;
    // Distinct copies of the parts, the maps and the base state into target, a Geom3Assembly.
    void duplicateAssembly(GeomAssembly& target) const override;
    // Some part has a CAD representation.
    bool hasCadRep() const override;

    // The owning part's record.
    const Geom3Vtx* getVtx(int vtx) const override;
    const Geom3Edg* getEdg(int edg) const override;
    const Geom3Fac* getFac(int fac) const override;
    int getNumFac() const override;
    // Per vertex, respectively edge, (true, assembly domain) when isolated, else (false, -1);
    // "TOLVEX_assertion_failure" for a domain before its part's voids.
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // Per vertex the assembly faces an isolated vertex lies on; the cached adjacency's when filled.
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const override;
    // The (assembly face, code) pairs at the edge; the cached adjacency's row when filled.
    void getEdgAdjFac(int edg, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override;
    // The face's part's parameters of the vertex.
    void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const override;
    // Every part's, in part order.
    void setUseSurfaceNormal(bool use) override;
    void preSwapOrient() override;
    void postSwapOrient(bool oriented) override;
    // Through the entity's part, then the adjacency cache dropped.
    void swapEdgOrient(int edg) override;
    void swapFacOrient(int fac) override;
    // The angles of every position, each part asked once for its positions after all positions
    // passed the checks; angles resized to the input length even on a failure.
    // "Input_vectors_must_have_the_same_length", "Edge_index_not_valid" ("Edge"),
    // "Face_index_not_valid" ("Face"), "Face_not_adjacent_to_edge" ("Face", "Edge"): 1-based.
    void edgeMaxFaceAngle(const std::vector<int>& edgs, const std::vector<int>& facs1, const std::vector<int>& facs2,
                          std::vector<double>& angles, bool flag) const override;
    // The part's value for the four entities of one part, with the part's own edge-face
    // adjacency (edgFac is not used); "Internal_geometry_error" with "Entities must belong to the
    // same part." otherwise.
    double edgeMaxFaceAngleSingle(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                  const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const override;
    // The adjacency cache dropped, then through the edge's part (partitionEdgeFromParamAssembly).
    void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    // "Internal_geometry_error", always.
    void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    // A duplicate whose CAD parts are native (makePartsNative), with an identity history.
    std::shared_ptr<Geom> convertToTolvex() const override;
    // "The_checked_geometry_is_invalid" for maps that are not mutual inverses, then the parts'
    // checks in part order.
    void checkValidityImpl(double tol) const override;

    // Every part with a CAD representation replaced by its native conversion; the maps and
    // counts kept.
    void makePartsNative();
    // A duplicate of part i, and in maps per dimension the part number of every assembly entity
    // of that part, -1 for the others (extractAss2PartIxMapping); "Internal_geometry_error" for
    // an i outside the part list.
    std::shared_ptr<Geom> extractPart(int i, std::vector<std::vector<int>>& maps) const;
};

// The object as Geom3Assembly; "Internal_geometry_error" with "Geom3Assembly object expected"
// otherwise (an empty pointer too). The Geom forms test the run-time type, the GeomAssembly form
// that the assembly is of space dimension 3; the shared form shares ownership.
TQGEOM_API std::shared_ptr<Geom3Assembly> geom3assembly_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API const Geom3Assembly& geom3assembly_cast(const Geom& geom);
TQGEOM_API Geom3Assembly& geom3assembly_cast(GeomAssembly& assembly);
