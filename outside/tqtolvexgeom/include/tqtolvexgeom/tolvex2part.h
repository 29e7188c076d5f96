#pragma once

#include "geom2part.h"
#include "tqtolvexgeom/edgepolygoncache.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A 2D part of the stand-in built from explicit tables (class id "TolvexPart2"); curves are
// shared, never changed. What the stand-in cannot do yet is refused with
// "Unsupported_operation_on_this_type_of_object". Queries may run on many threads at once.
class TQTOLVEXGEOM_API Tolvex2Part : public Geom2Part {
public:
    // Checks every index and region number and that each edge's curve meets its end vertices
    // within the absolute tolerance; "Internal_geometry_error" with a detail naming the table
    // and the index otherwise.
    static std::shared_ptr<Tolvex2Part> fromTables(tqtolvexgeom::PartTables tables);

    // Unchecked: the tables must be consistent.
    explicit Tolvex2Part(tqtolvexgeom::PartTables tables);
    Tolvex2Part(const Tolvex2Part& other);

    const tqtolvexgeom::PartTables& getTables() const { return tables_; }

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    int getSDim() const override { return 2; }
    bool isEntityLinear(int edim, int ent) const override;
    // A straight edge: its start point and unit tangent in its own direction.
    void getLinearEntityData(int edim, int ent, LinearEntityData& out) const override;
    // The arc-length polygon of the edge from its t0 to its t1, built once per edge (lines, arcs
    // and polylines exactly, other curves within resTol x the geometric scale); a failure to
    // build it is kept in the polygon.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    // The geometric scale, then every edge's polygon through Geom.
    void computeEdgePolygons() const override;
    void getVtxCoord(Array<double, 2>& coords) const override;
    int getNumEnt(int edim) const override;
    // Built once, also under concurrent first use.
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    void resetAdjCache() override;

    std::shared_ptr<Geom> duplicate() const override;
    bool isSolid() const override;
    // 0: vertices isolated outside every domain; 1: edges with no domain on either side;
    // 2: the domains.
    int getNumFreeIsolEnt(int dim) const override;
    int getNumVtx() const override { return static_cast<int>(tables_.vertices.size()); }
    int getNumEdg() const override { return static_cast<int>(tables_.edges.size()); }
    int getNumDom() const override { return tables_.numDomains; }
    int getNumFiniteVoids() const override { return tables_.numVoids; }
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    void getEdgVtx(Array<int, 2>& out) const override;
    void getUpDownExt(Array<int, 2>& out) const override;
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& dimPairs) const override;
    // The graphs of the tables: +1 entries sorted and unique, then -1 entries, then 2; a pair
    // (d1 > d2) as the transpose of (d2, d1). Without ext finite voids become 0.
    void adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool ext) const override;
    int getEdgCrvSense(int edge) const override;
    int getBndMfdSense(int edge) const override;
    // Both types: the tight box of the vertices and of the edge curves over their intervals.
    std::shared_ptr<vngeom::Box> makeBox(BoxType type) const override;
    // The box of the edges bounding the domain and of the vertices isolated in it.
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    void getEdgParam(Array<double, 2>& out) const override;
    // The edge curves in edge order.
    std::vector<std::shared_ptr<GeomMfd>> getManifolds() const override;
    // getEdgePolygon: a polygon once built is kept.
    void computeEdgePolygon(int edge) const override;
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    // "The_checked_geometry_is_invalid" when an edge's curve misses an end vertex by more than
    // tol times the scale.
    void checkValidityImpl(double tol) const override;
    // -1 always; t in 0 .. 2 only without free isolated entities of another dimension, and
    // below 2 without domains; "Internal_geometry_error" with the parameter "Invalid geometry
    // object type:" otherwise.
    void checkType(int type) const override;

    void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag, std::vector<int>& newVertices,
                                std::vector<int>& newEdges) override;
    void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag, std::vector<int>& newVertices,
                                std::vector<int>& newEdges) override;
    std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                  std::vector<std::vector<int>>& maps,
                                                  std::vector<std::vector<int>>& domMaps) const override;

private:
    // Vertices and edges outside the tables raise "Internal_geometry_error".
    const tqtolvexgeom::PartTables::Edge& edgeAt(int edge) const;
    vngeom::Box edgeBox(const tqtolvexgeom::PartTables::Edge& edge) const;
    // The largest distance of an edge's curve end from its vertex.
    double endpointMiss(const tqtolvexgeom::PartTables::Edge& edge) const;

    tqtolvexgeom::PartTables tables_;
    mutable std::mutex adjMutex_;
    mutable std::shared_ptr<vngeom::DomAdj> adjCache_;
    tqtolvexgeom::EdgePolygonCache polygons_;
};
