#pragma once

#include "tqtolvexgeom/tolvextablepart.h"

#include "tqdatacarrier/fwd.h"

#include <memory>
#include <string>
#include <vector>

// A 2D part of the stand-in built from explicit tables (class id "TolvexPart2"). It answers
// through one vertex and one edge record per entity, owned by the part and kept until the next
// change of the tables; an edge record reverses its table entry in place.
class TQTOLVEXGEOM_API Tolvex2Part : public TolvexTablePart<Geom2Part> {
public:
    // The part after checkTables.
    static std::shared_ptr<Tolvex2Part> fromTables(tqtolvexgeom::PartTables tables);

    Tolvex2Part();
    // Unchecked: the tables must be consistent (see checkTables).
    explicit Tolvex2Part(tqtolvexgeom::PartTables tables);
    Tolvex2Part(const Tolvex2Part& other);

    std::string getClassID() const override;
    // A copy of the tables sharing the curves, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
    // Empty for an index outside the part.
    std::shared_ptr<Geom2Vtx> getVtx(int vtx) const override;
    std::shared_ptr<Geom2Edg> getEdg(int edg) const override;
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override { tableVtxIsolDomExt(out); }
    int getNumFreeIsolEnt(int dim) const override { return tableNumFreeIsolEnt(dim); }
    void getEdgVtx(Array<int, 2>& out) const override { tableEdgVtx(out); }
    void getUpDownExt(Array<int, 2>& out) const override { tableUpDownExt(out); }
    using TolvexTablePart<Geom2Part>::extractEntities;
    // The listed entities of dimension dim (domains from 1) with every entity of their adjacency
    // below dim, numbered in increasing old index; regions not extracted become the exterior.
    // The new part has the tolerances of this one and the type of its free isolated entities.
    // "Invalid_entity_number" for an entity outside the part.
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::vector<std::vector<int>>& labels) const override;
    // The entities of ents per dimension (domains from 1) with the edges that have a listed
    // domain on exactly one side and the ends of every edge taken, numbered in increasing old
    // index: maps[d] the old index of each new vertex and edge, domMaps[j] the old domains that
    // unflagged edges join into new domain j (from 1; entry 0 the exterior). Regions of no listed
    // domain become the exterior, or voids where the part encloses them. "Invalid_entity_number"
    // for an entity outside the part, "Unsupported_operation_on_this_type_of_object" for more
    // than three lists.
    std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                  std::vector<std::vector<int>>& maps,
                                                  std::vector<std::vector<int>>& domMaps) const override;
    // Nothing to do: the curves stay as they are when an edge is reversed.
    void regenerateMfds() override {}
    // The extraction of the domains (extractEntities of dimension 2): sub the new part, edges
    // and vtxs the part's numbers of its edges and vertices.
    void getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom2>& sub, std::vector<int>& edges,
                    std::vector<int>& vtxs) const override;
    // Replaces the tables by the faces of source in the work plane of opts (getWorkPlane, framed
    // by interpretWorkPlane with 1e-10): vertex v at ((p - P0) . e1, (p - P0) . e2), edge e the
    // line between its mapped ends, face f domain f + 1 on the down side of the edges it passes
    // counter-clockwise seen from the normal's side, on the up side of the others and on both
    // sides of an edge inside it; a side no face takes is the exterior. A vertex inside a face
    // lies in its domain. Type -1 updated, tolerances those of source, the history kept. An edge
    // on a curve that is not a line, or a face not on a plane, is refused with
    // "Unsupported_operation_on_this_type_of_object" before anything changes.
    void createFromPlanarFaces(const Geom3Part& source, vnbase::Prop& opts) override;
    // Records itself and does nothing else.
    void applyTolerance() override;
    // Records itself, then puts the edges with a domain on a side and their vertices into g2 (the
    // regions kept), the edges without one and their vertices into g1 and the vertices on no
    // edge into g0 (each a Tolvex2Part, the tolerances this part's; the tables of a part that
    // gets nothing emptied). Another class of target: "Internal_geometry_error".
    void splitInto(const std::shared_ptr<Geom>& g2, const std::shared_ptr<Geom>& g1,
                   const std::shared_ptr<Geom>& g0) override;
    int getNumSecondaryEnt() const override { return 0; }
    void geom2PartReserved5() const override {}
    // Does nothing: the records exist with the part.
    void prepareEntityRecords() const override {}
    void geom2PartReserved7() const override {}
    // Records its call with the list and writes nothing.
    void splitToPrim(vnbase::Prop& options, vnbase::Prop& output, std::vector<std::shared_ptr<Geom>>& geoms) const;
    // The number of edges.
    int getNumPrimEnt() const { return getNumEdg(); }
    // Record their calls with the property sets and leave the part as it is.
    void chamfer(vnbase::Prop& options, vnbase::Prop& output);
    void fillet(vnbase::Prop& options, vnbase::Prop& output);
    // Record their calls (the other part as a pointer, the point values as a vector) and leave
    // the part as it is.
    void calcTangent(std::shared_ptr<Tolvex2Part> other, Array<double, 1>& point, vnbase::Prop& options,
                     vnbase::Prop& output);
    void editObject(const vnbase::Prop& options, vnbase::Prop& output);
    void removeVertices(double tol);
    // Records its call with the carrier's id, then fills the carrier anew: per vertex its x and
    // y, not modified; per edge one of degree 1 with its two end vertices as control points of
    // weight 1, neither modified nor deleted.
    void createRenderDrawEdit(vndatacarrier::RenderDrawEdit2D& carrier) const;
    // Records its call and appends one new empty Tolvex2Part to curves per column of pairs.
    static void createPartitioningCurvesFromVtx(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                const std::vector<std::vector<int>>& selection,
                                                const std::vector<std::shared_ptr<Geom2>>& geoms2,
                                                const Array<int, 2>& pairs, std::vector<std::shared_ptr<Geom2>>& curves,
                                                vnbase::Prop& options);

protected:
    // New records over the tables.
    void resetEntityData() override;

private:
    // The records over the tables, each kind stored in blocks rather than one by one; a record
    // handed out keeps them all.
    struct Records;
    std::vector<std::shared_ptr<Geom2Vtx>> vertices_;
    std::vector<std::shared_ptr<Geom2Edg>> edges_;
};

// The same object as a Tolvex2Part; any other object, or none, fails with
// "Internal_geometry_error" and the detail "Tolvex2Part object expected".
TQTOLVEXGEOM_API std::shared_ptr<Tolvex2Part> tolvex2part_cast(const std::shared_ptr<Geom>& geom);
