#pragma once

#include "tqtolvexgeom/edgepolygoncache.h"
#include "tqtolvexgeom/tolvextablepart.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A 3D part of the stand-in built from explicit tables (class id "TolvexPart3"); the CAD flag
// of the tables says whether it stands for an object with a CAD representation.
class TQTOLVEXGEOM_API Tolvex3Part : public TolvexTablePart<Geom3Part> {
public:
    // The part after checkTables.
    static std::shared_ptr<Tolvex3Part> fromTables(tqtolvexgeom::PartTables tables);

    Tolvex3Part();
    explicit Tolvex3Part(tqtolvexgeom::PartTables tables);
    Tolvex3Part(const Tolvex3Part& other);

    std::string getClassID() const override;
    // A copy of the tables sharing the curves and surfaces, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
    int getNumFac() const override { return static_cast<int>(getTables().faces.size()); }
    // The (face, code) pairs of the faces whose edge lists hold the edge, in face order.
    void getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override;
    std::shared_ptr<GeomCurve3> getEdgeCurve(int edge) const override;
    std::shared_ptr<GeomSurf> getFacMfd(int face) const override;
    bool hasCadRep() const override { return getTables().cad; }
    // The duplicate without the CAD flag; "Unsupported_operation_on_this_type_of_object" for a
    // part without it.
    std::shared_ptr<Geom> convertToTolvex() const override;

    // Straight edges (edim 1) and planar faces (edim 2).
    bool isEntityLinear(int edim, int ent) const override;
    // A straight edge: its start point and unit tangent in its own direction; a planar face: the
    // point of its parameter box's lower corner and the unit normal pointing to its up side.
    void getLinearEntityData(int edim, int ent, LinearEntityData& out) const override;
    // The arc-length polygon of the edge from its t0 to its t1, built once per edge (lines, arcs
    // and polylines exactly, other curves within resTol x the geometric scale); a failure to
    // build it is kept in the polygon.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    // The geometric scale, then every edge's polygon through Geom.
    void computeEdgePolygons() const override;
    // getEdgePolygon: a polygon once built is kept.
    void computeEdgePolygon(int edge) const override;
    void getVtxCoord(Array<double, 2>& coords) const override;
    int getEdgCrvSense(int edge) const override;
    // The face's sense.
    int getBndMfdSense(int ent) const override;
    void getEdgParam(Array<double, 2>& out) const override;
    // Per vertex the face its table names, or none.
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const override;
    // Per edge on no face (true, its region), otherwise (false, 0).
    void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // Nothing to do.
    void preSwapOrient() override {}
    void postSwapOrient(bool) override {}
    // Start and end vertex, t0 and t1 swapped; the edge's code negated in every face's list (2
    // stays 2); the edge polygons dropped. The adjacency cache is left as it is.
    void swapEdgOrient(int edg) override;
    // Up and down swapped, sense negated, the codes of its edges negated (2 stays 2).
    void swapFacOrient(int fac) override;
    // The vertex projected onto the face's surface.
    void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const override;
    // "Input_vectors_must_have_the_same_length", then angle resized and "Edge_index_not_valid" /
    // "Face_index_not_valid" (1-based); per triple the largest angle (radians) between the faces'
    // oriented unit normals at the edge's start, middle and end, the second negated when both
    // faces pass the edge in the same direction.
    void edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1, const std::vector<int>& fac2,
                          std::vector<double>& angle, bool flag) const override;

protected:
    // A new polygon cache.
    void resetEntityData() override;

private:
    std::shared_ptr<Tolvex3Part> copyWithCad(bool cad) const;
    // The unit normal towards the up side at the projection of x onto the face's surface.
    vnvec::DVec3 orientedNormalAt(int fac, const vnvec::DVec3& x) const;

    tqtolvexgeom::EdgePolygonCache polygons_;
};
