#pragma once

#include "tqgeom/geom3real.h"
#include "tqgeom/geompart.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vnbase {
class Prop;
}

// A single body of real 3D geometry, answering its topology from the vertex, edge and face
// records; the concrete part supplies the records and the kernel operations. Entity numbers
// are 0-based; what the records report is copied unchecked.
class TQGEOM_API Geom3Part : public Geom3Real, public GeomPart {
public:
    // Topology queries, partitioning and the CAD attribute queries: geom3part.cpp.
    using Geom3Real::Geom3Real;
    ~Geom3Part() override = 0;
    bool isAssembly() const override { return false; }
    int getNumParts() const override { return 1; }
    // 0 and 1: the isolated vertices or edges outside every domain (region below 1); 2: the
    // faces with no domain on either side; 3: the domains; 0 for any other dimension.
    int getNumFreeIsolEnt(int dim) const override;
    // 2 x edges, one column (start, end) per edge, read after one prepareEntityRecords.
    void getEdgVtx(Array<int, 2>& out) const override;
    // 2 x faces, one column (up, down) per face, voids kept negative.
    void getUpDownExt(Array<int, 2>& out) const override;
    // The cached adjacency's answer when there is one, else each vertex record's faces.
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const override;
    // Per edge the record's (isIsolated, getIsolDom).
    void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // partitionEdgesPart.
    void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts) override;
    // Nothing to do for a part.
    void preSwapOrient() override {}
    void postSwapOrient(bool) override {}
    Geom& geomPart() override { return *this; }
    const Geom& geomPart() const override { return *this; }
    // The CAD attribute queries: getNameAttribute gives "", the others refuse with
    // "Unsupported_operation_on_this_type_of_object"; parts with CAD data may answer them.
    virtual void getNameAttributes(std::vector<std::vector<std::string>>& names) const;
    virtual std::string getNameAttribute() const;
    virtual double getScaleFactorVal() const;
    virtual std::string getBodyID() const;
    virtual void getEntityIDs(std::vector<std::vector<int>>& ids) const;
    virtual void getCadSelectionData(std::string& data, vnbase::Prop& selection) const;
    virtual void removeCadGroups() const;

    // Face angles along edges: geom3partangle.cpp.
    // Per triple i the largest angle between faces fac1[i] and fac2[i] along edg[i], from the
    // angle memo. Refused before any angle: lengths that differ from edg's
    // ("Input_vectors_must_have_the_same_length", angle untouched), an edge or face outside the
    // part ("Edge_index_not_valid" with "Edge", "Face_index_not_valid" with "Face", 1-based).
    // Below 16 triples they run in order on the calling thread and the first failure leaves at
    // once; from 16 on they run on all available threads, a failed triple gives 0.0 and the first
    // failure is thrown after all ran, converted to the system's error.
    void edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1, const std::vector<int>& fac2,
                          std::vector<double>& angle, bool flag) const override;

    // Extraction: geom3partextract.cpp.
    using Geom3Real::extractEntities;
    // The entities of dimension dim with all their boundaries (extractEntitiesExplicit3D keeping
    // every boundary); labels gets four lists, the fourth the old domain of each new domain (0
    // first). "TOLVEX_assertion_failure" when a new domain is not exactly one old domain.
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::vector<std::vector<int>>& labels) const override;
    // extractEntitiesExplicit3D with builderFlag true and keepAllBoundaries false.
    std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& selection,
                                                  std::vector<std::vector<int>>& labels,
                                                  std::vector<std::vector<int>>& domainGroups) const override;
    // A new part of the selected entities (selection[d] for dimension d, domains from 1, at most
    // four lists) and everything that bounds them, built by buildExtractedPart. Without
    // keepAllBoundaries a face with selected domains on both sides and a lower entity met from
    // both sides are left out unless selected, so that neighbouring selected domains merge.
    // labels[k] (k = 0 .. 2): the old index of each new entity; domainGroups[e]: the old domains
    // of new domain e, group 0 {0}. More than four lists refuse with
    // "Unsupported_operation_on_this_type_of_object", an entity outside the part with
    // "Invalid_entity_number", before labels and groups change.
    std::shared_ptr<Geom> extractEntitiesExplicit3D(const std::vector<std::vector<int>>& selection, bool builderFlag,
                                                    bool keepAllBoundaries, std::vector<std::vector<int>>& labels,
                                                    std::vector<std::vector<int>>& domainGroups) const;
    // The entities of dimension dim (0 .. 3, else "Unsupported_operation_on_this_type_of_object")
    // with all their boundaries, and assoc a new map from this part to the new one: every kept
    // entity onto its new index (+1), every old domain onto the new domain holding it, the others
    // and the exterior onto the exterior.
    std::shared_ptr<Geom> extractEntities3D(int dim, const std::vector<int>& ents, bool builderFlag,
                                            std::shared_ptr<vngeom::GeomAssoc>& assoc) const;

    // Cross sections: geom3partsection.cpp.
    // The 2D section of a part that holds a cut: its history's parent 0 maps from the cutting
    // object, parent 1 from the solid. The part is reduced in place to the pieces of the cutting
    // faces; the section is built from them in the work plane of options by the kernel, without
    // the cutting object's own boundary edges and the pieces outside the solid, canonized, with
    // a history of two maps from the solid (same dimension, then through the next higher
    // dimension). "TOLVEX_assertion_failure" for a history of fewer than two parents (the part
    // unchanged) or a cutting edge or face that the reduction does not keep as one entity.
    std::shared_ptr<Geom> extractCrossSection(vnbase::Prop& options);

    // Answered by the concrete part.
    // A new part of exactly the flagged entities (flags[d] for dimension d = 0 .. 3), numbered
    // per dimension in increasing old index, its domains numbered by domainMap.
    virtual std::shared_ptr<Geom> buildExtractedPart(const std::vector<vnvec::TqBoolVector>& flags, bool builderFlag,
                                                     const std::vector<int>& domainMap) const = 0;
    // Called once before the edge records are read in bulk.
    virtual void prepareEntityRecords() const = 0;

    // Work planes: geom3partworkplane.cpp. A work plane is 3 x 3, its columns the points P0
    // (origin), P1 and P2 (P1 - P0 the first in-plane axis, P2 - P0 the second direction).
    // The plane under "wrkpln" (a shared 3 x 3 array), else the xy-plane through the origin.
    // "Work_plane_must_be_3x3" for another shape (workPlane already holds it) or an empty
    // pointer (workPlane unchanged).
    static void getWorkPlane(vnbase::Prop& options, Array<double, 2>& workPlane);
    // frame: the columns e1 (along P1 - P0), e2 (P2 - P0 made orthogonal to e1) and n = e1 x e2;
    // origin: P0. "Work_plane_is_singular" when a singular value of (P1 - P0, P2 - P0) is below
    // relTol times its largest entry, or all three points coincide; frame and origin unchanged.
    static void interpretWorkPlane(const Array<double, 2>& workPlane, Array<double, 2>& frame, vnvec::DVec3& origin,
                                   double relTol);
};

// The object as Geom3Part, sharing ownership; "Internal_geometry_error" with "Geom3Part object
// expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom3Part> geom3part_cast(const std::shared_ptr<Geom>& geom);
// A 3D object that is neither virtual nor an assembly, as Geom3Part; the same failure otherwise.
TQGEOM_API Geom3Part& geom3part_cast(Geom& geom);
