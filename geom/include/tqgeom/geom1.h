#pragma once

#include "tqgeom/geom.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <utility>
#include <vector>

class Geom1Vtx;

// The geometry of space dimension 1: vertices on the line and the intervals between them,
// each a domain (1, 2, ...) or a finite void (-1, -2, ...); the rays outside all vertices are
// the exterior 0. Entity dimension 0 is the vertices, 1 the domains; there are no edges. The
// answers below follow from the vertices' up/down numbers alone. Types: -1 general, 0 point
// object (no domains), 1 solid (no isolated vertex). Failures carry the source name "geom1".
class TQGEOM_API Geom1 : public Geom {
public:
    // Both with the resolution tolerance 1e-10.
    Geom1();
    // Geom(type, 1e-10).
    explicit Geom1(int type);
    ~Geom1() override = 0;

    int getSDim() const override;
    bool isEntityLinear(int edim, int ent) const override;
    // "Internal_geometry_error".
    void getLinearEntityData(int edim, int ent, LinearEntityData& out) const override;
    // The three edge-polygon operations: "Unsupported_operation_on_this_type_of_object".
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    void computeEdgePolygons() const override;
    void computeEdgePolygon(int edge) const override;
    // 1 x vertices, through getVtx.
    void getVtxCoord(Array<double, 2>& coords) const override;
    // Vertices at 0, domains at 1, else 0.
    int getNumEnt(int edim) const override;
    // The pairs (0, 0), (0, 1) and (1, 1).
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    // A Dom2Adj of the graphs of the requested pairs, void numbers kept.
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& sel) const override;
    // One new graph per pair (dimPairs[0][k], dimPairs[1][k]), from the up/down table (voids
    // kept when ext): (0, 0) index neighbours with a domain between them; (1, 1) the two sides
    // of every vertex that differ; (0, 1) up sides +1, down sides -1, both sides the same 2;
    // (1, 0) its transpose. Another pair is "Illegal_domain_type_in_adjacency_algorithm" with
    // the graphs of the earlier pairs kept; lists of different lengths
    // "Input_parameters_has_incompatible_sizes" before any graph.
    void adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool ext) const override;
    bool isVirtualGeom() const override;
    bool isVirtual(int dim, int ent) const override;
    int getNumEdg() const override;
    // "Internal_geometry_error".
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // 2 x domains: the vertex with the domain as up (row 0) and as down (row 1), -1 where none.
    void getEdgVtx(Array<int, 2>& out) const override;
    int getEdgCrvSense(int edge) const override;
    int getBndMfdSense(int ent) const override;
    // Leaves the array as it is.
    void getEdgParam(Array<double, 2>& out) const override;
    // Type 0: no vertex touches a domain; 1: none is isolated; -1: anything. Else, and on a
    // violation, "Internal_geometry_error" with one parameter naming the rule and the vertex
    // index (or the type).
    void checkType(int type) const override;

    // Vertex i at the coordinates[0][vtxIdx[0][i]], with the numbers upDown[0][i] and
    // upDown[1][i]; the type derived where unset and the tolerance set.
    virtual void fromMesh1(const std::vector<std::vector<double>>& coords, const std::vector<std::vector<int>>& vtxIdx,
                           const std::vector<int>& unused, const std::vector<std::vector<int>>& upDown,
                           double tol) = 0;
    // The record of vertex i, shared.
    virtual std::shared_ptr<Geom1Vtx> getVtx(int i) const = 0;

    // The isolated vertices at dimension 0, else 0.
    int getNumIsolEnt(int d) const;
};

// The object as 1D geometry, sharing ownership; "Internal_geometry_error" with "Geom1 object
// expected" for an object of another space dimension or an empty pointer.
TQGEOM_API std::shared_ptr<Geom1> geom1_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API const Geom1& geom1_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<const Geom1> geom1_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
