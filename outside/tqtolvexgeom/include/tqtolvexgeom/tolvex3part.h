#pragma once

#include "tqtolvexgeom/edgepolygoncache.h"
#include "tqtolvexgeom/tolvextablepart.h"

#include <memory>
#include <mutex>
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
    int getNumEnt(int edim) const override;
    // The graphs of every dimension pair, built once, also under concurrent first use.
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    void resetAdjCache() override;
    // The built complete adjacency when there is one, else the graphs of the pairs.
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& dimPairs) const override;
    // The graphs of the tables: +1 entries sorted and unique, then -1 entries, then 2; a pair
    // (d1 > d2) as the transpose of (d2, d1). Without ext finite voids become 0.
    void adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool ext) const override;
    int getEdgCrvSense(int edge) const override;
    // The face's sense.
    int getBndMfdSense(int ent) const override;
    void getEdgParam(Array<double, 2>& out) const override;
    // -1 always; t in 0 .. 3 only without free isolated entities of another dimension, and below
    // 3 without domains nor entities of the dimensions between t and 3; "Internal_geometry_error"
    // with the parameter "Invalid geometry object type:" otherwise.
    void checkType(int type) const override;

protected:
    // A new polygon cache.
    void resetEntityData() override;

private:
    std::shared_ptr<Tolvex3Part> copyWithCad(bool cad) const;
    std::shared_ptr<vngeom::DomAdj> buildAdj(const std::vector<std::vector<int>>& dimPairs) const;

    mutable std::mutex adjMutex_;
    mutable std::shared_ptr<vngeom::DomAdj> adjCache_;
    tqtolvexgeom::EdgePolygonCache polygons_;
};
