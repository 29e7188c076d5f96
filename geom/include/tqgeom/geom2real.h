#pragma once

#include "tqgeom/geom2.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

class Geom2Edg;
class Geom2Vtx;

// Real (not virtual) 2D geometry: every per-vertex and per-edge query answered by the vertex
// and edge records of the concrete class. A record of an index outside the object is empty.
class TQGEOM_API Geom2Real : public Geom2, public GeomReal {
public:
    Geom2Real();
    // Geom(type, 1e-10).
    explicit Geom2Real(int type);
    Geom2Real(int type, double gtol);
    ~Geom2Real() override = 0;

    // True for vertices and domains; an edge whose curve is straight within gtol (false for an
    // empty record).
    bool isEntityLinear(int dim, int idx) const override;
    // The record's polygon, built first (resolution tolerance, geometric scale) when empty;
    // "TOLVEX_assertion_failure" for an empty record.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edg, bool flag) const override;
    // The geometric scale, then every edge's polygon through Geom.
    void computeEdgePolygons() const override;
    // The polygon of every edge record that holds none built through getEdgePolygon, on the
    // schedule of computeEdgePolygons (an empty record has none to build). No polygon is
    // replaced, so that it may run on several threads at once and beside readers.
    void completeEdgePolygons() const;
    // 2 x vertices; NaN for an empty record.
    void getVtxCoord(Array<double, 2>& c) const override;
    int getEdgCrvSense(int edg) const override;
    // The record's sense.
    int getBndMfdSense(int edg) const override;
    // orientBndAux, then the adjacency cache emptied.
    void orientBnd(vnbase::Prop& out) override;
    // 2 x edges: start and end parameter; NaN for an empty record.
    void getEdgParam(Array<double, 2>& p) const override;
    // Builds the record's polygon; an empty record is skipped.
    void computeEdgePolygon(int edg) const override;

    void getVertexCoord(int vtx, vnvec::DVec2& xy) const override;
    // "Internal_geometry_error" for an empty record.
    void getAltEdgParam(Array<double, 2>& par) const override;
    std::shared_ptr<GeomCurve2> getEdgMfd(int edg) const override;
    void getEdgeCurve(int edg, std::shared_ptr<GeomCurve2>& curve, double& t0, double& t1) const override;
    // A curve wrapper of the edge's curve and sense, also when given a polygon.
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edg) const override;
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edg, const std::shared_ptr<EdgePolygon>& poly) const override;
    int getEdgNumMeshResPoints(int edg) const override;
    // The curve's circle; the direction flipped for an edge running against its curve.
    std::shared_ptr<CircularEdgeData> getCircularData(int edg, vngeom::Direction& dir, double relTol) const override;
    // "Edge_index_not_valid" ("Edge") for an index outside the object; a failure of the record
    // gains the level "Failed_evaluate_derivative_edge" ("Edge").
    void edgeEval(int edg, double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
                  vnvec::DVec2* d3x) const override;
    // Within gtol; "Edge_index_not_valid" ("Edge") for an index outside the object.
    void edgeProject(int edg, int n, const vnvec::DVec2* pts, double* par, double* dist) const override;
    void edgeChainProject(int edg, int n, const vnvec::DVec2* pts, double start, double* par,
                          double* dist) const override;
    void swapEdgOrient(int edg) override;

    bool isVirtualGeom() const override { return false; }
    bool isVirtual(int, int) const override { return false; }

    virtual std::shared_ptr<Geom2Vtx> getVtx(int vtx) const = 0;
    virtual std::shared_ptr<Geom2Edg> getEdg(int edg) const = 0;
    virtual void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    Geom& geomReal() override { return *this; }
    const Geom& geomReal() const override { return *this; }
    // Forwards to partitionEdgeFromParam.
    void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges) override;

private:
    // The record of a valid edge index; "Edge_index_not_valid" ("Edge") otherwise.
    std::shared_ptr<Geom2Edg> checkedEdg(int edg) const;
    // The record, which the caller needs: "TOLVEX_assertion_failure" when empty.
    std::shared_ptr<Geom2Edg> requiredEdg(int edg) const;
};

// A non-virtual 2D object as Geom2Real; "Internal_geometry_error" with "Geom2Real object
// expected" otherwise (an empty pointer too). The shared forms share ownership; the GeomReal
// form gives the object that carries the mixin.
TQGEOM_API const Geom2Real& geom2real_cast(const Geom& geom);
TQGEOM_API Geom2Real& geom2real_cast(Geom& geom);
TQGEOM_API std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<const Geom2Real> geom2real_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
TQGEOM_API std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom2>& geom);
TQGEOM_API std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<GeomReal>& geom);
