#pragma once

#include "tqgeom/geom1.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <string>
#include <vector>

// A single 1D part: an ordered list of vertex records, from which its domains, voids, counts
// and boxes follow. Parts built from coordinates hold their vertices in increasing order, one
// per tolerance cell; domains are numbered 1 .. N and voids -1 .. -V without gaps. Copies
// share the vertex records. Failures carry the source name "geom1part". Class id "Geom1".
class TQGEOM_API Geom1Part : public Geom1 {
public:
    static constexpr int VERSION = 2;

    // Construction: geom1part.cpp.
    // No vertices.
    Geom1Part();
    // Every member; the vertex records shared.
    Geom1Part(const Geom1Part& other);
    // From n coordinates: sorted, merged within the tolerance cell gtol * scale (sorted only,
    // nothing merged, when that cell is 0 or not finite), the intervals between neighbours
    // numbered from the left as domains (types -1 and 1) or as voids (type 0); then setType.
    Geom1Part(int type, const double* coords, int n, double tol);
    // Vertex i from coords[i], upDown[0][i] and upDown[1][i], in the given order; m must equal
    // n ("Input_parameters_has_incompatible_sizes").
    Geom1Part(int type, const double* coords, int n, const std::vector<int*>& upDown, int m, double tol);
    ~Geom1Part() override;

    // Record: geom1partrecord.cpp.
    // Version 2 (1 when "compat" is "3.5a", "4.0" or "4.0a", voids then written as 0), type,
    // voidsLabeled (version 2), gtol, the vertex count, the coordinates, the up/down pairs,
    // then the attributes; commented in the text encoding.
    void serializeRaw(OSerialStream& out, vnbase::Prop& opts) const override;
    // Versions 0 (no attributes) to 2; another is "Incompatible_native_file_version" and a
    // negative vertex count "Internal_geometry_error", both before the part changes. The type
    // is checked against the numbers and then derived where unset. A refused record leaves the
    // part as it was.
    void deserializeRaw(ISerialStream& in) override;
    // Slots: geom1part.cpp.
    std::string getClassID() const override;

    // New vertex records in the same order.
    std::shared_ptr<Geom> duplicate() const override;
    bool isAssembly() const override;
    int getNumParts() const override;
    // Type 1; or with type -1, domains and no isolated vertex.
    bool isSolid() const override;
    // The isolated vertices at 0, the domains at 1, else 0.
    int getNumFreeIsolEnt(int dim) const override;
    int getNumVtx() const override;
    // The largest up or down number, at least 0.
    int getNumDom() const override;
    // Minus the smallest up or down number, at least 0.
    int getNumFiniteVoids() const override;
    // 2 x vertices: up, then down, voids kept.
    void getUpDownExt(Array<int, 2>& out) const override;
    // The vertices' coordinate span; empty without vertices.
    std::shared_ptr<vngeom::Box> makeBox(BoxType type) const override;
    // The span of the vertices that bound domain dom (up and down differ, one of them dom);
    // "Invalid_domain_number" when there is none, the arrays unchanged.
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    // Every coordinate mapped, the vertex order kept; a reversing map swaps up and down of
    // every vertex. The property sets are not used.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    // Coercion, deletion, extraction: geom1partedit.cpp.
    // To type -1, 0 (every number 0) or 1 (isolated vertices removed, voids to 0), in place, with
    // a history from the part before (before its solidification, when a point object becomes a
    // solid). "repairtol" may be given; another target is "Internal_error_geometry_decomposition".
    void coerce(int to, vnbase::Prop& in, vnbase::Prop& out) override;
    // Deletes the vertices under "point" (indices or "all": those between two domains) and the
    // domains under "subdomain" (numbers from 1 or "all") in place, with the vertices that bound
    // only deleted domains; the intervals across each deleted vertex merge. "compat" "4.2a" keeps
    // the bounding vertices of a part that is not solid and keeps the type. Leaves a history
    // from the part before. "Domain_index_out_of_range", "Vertex_index_out_of_range".
    void del(vnbase::Prop& in, vnbase::Prop& out) override;
    // One entity as a new part, maps {vertex labels, {0, entity}} for a domain and {{vertex},
    // {0}} for a vertex; more or fewer than one entity is
    // "Unsupported_operation_on_this_type_of_object".
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::vector<std::vector<int>>& maps) const override;
    // Checks, mesh input, vertices, set-up: geom1part.cpp.
    // "The_checked_geometry_is_invalid" naming every missing vertex record; else checkType.
    void checkValidityImpl(double tol) const override;
    void fromMesh1(const std::vector<std::vector<double>>& coords, const std::vector<std::vector<int>>& vtxIdx,
                   const std::vector<int>& unused, const std::vector<std::vector<int>>& upDown,
                   double tol) override;
    // Not checked: i must name a vertex.
    std::shared_ptr<Geom1Vtx> getVtx(int i) const override;

    // New vertices (coordinate coords[i], numbers upDown[0][i] and upDown[1][i]), then setType;
    // lists of other lengths are "Input_parameters_has_incompatible_sizes" and a number beyond
    // the vertex count either way "Internal_geometry_error", nothing changed.
    void init(int type, const std::vector<double>& coords, const std::vector<std::vector<int>>& upDown);
    // Takes the records shared; the type is stored unchecked.
    void initFromEntities(int type, bool voidsLabeled, double gtol, std::vector<std::shared_ptr<Geom1Vtx>>& vertices);
    // The up/down table; unless ext every number below 1 is 0.
    void getVtxInt(Array<int, 2>& out, bool ext) const;
    // 1 x vertices: the coordinates.
    void getVtxDbl(Array<double, 2>& out) const;
    // Extraction helpers: geom1partedit.cpp.
    // Domain 1 (index from 1) or vertex (dim 0, index from 0) as a new part of type dim,
    // labelled with the source indices; "Internal_geometry_error" with "Invalid domain number.",
    // "Invalid vertex index." or "Invalid dimension of entity to extract.".
    std::shared_ptr<Geom> extractEntity(int dim, int index) const;
    // up and down of every vertex become map[offset + number]; a number outside the map is
    // "Internal_geometry_error", the vertices before it already renumbered.
    void renumberDom(const std::vector<int>& map, int offset);
    // The one-parent history of an in-place edit: vertex i from old vertex label, nEntBefore the
    // old counts, domMap[offset + d] the new number of old interval d.
    void setAssocHistoryFromLabels(const std::vector<int>& nEntBefore, const std::vector<int>& domMap, int offset);

private:
    // History: geom1partedit.cpp.
    std::shared_ptr<AssocHistory> historyFromLabels(const std::vector<int>& nEntBefore,
                                                    const std::vector<int>& domMap, int offset) const;

    std::vector<std::shared_ptr<Geom1Vtx>> vertices_;
};

// The object as Geom1Part, sharing ownership, when its class id is "Geom1";
// "Internal_geometry_error" with "Geom1Part object expected" otherwise.
TQGEOM_API std::shared_ptr<Geom1Part> geom1part_cast(const std::shared_ptr<Geom>& geom);
