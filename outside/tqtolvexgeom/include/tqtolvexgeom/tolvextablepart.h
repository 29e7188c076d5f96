#pragma once

#include "tqgeom/geom2part.h"
#include "tqgeom/geom3part.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// A part of the stand-in built from explicit tables, over the 2D or the 3D part base: the one
// mechanism behind Tolvex2Part and Tolvex3Part. Curves and surfaces are shared, never changed.
// The boundary entities are the edges in 2D and the faces in 3D. What the stand-in cannot do
// yet is refused with "Unsupported_operation_on_this_type_of_object". Queries may run on many
// threads at once.
template <class Base>
class TQTOLVEXGEOM_API TolvexTablePart : public Base {
public:
    static constexpr int SDIM = std::is_base_of_v<Geom3, Base> ? 3 : 2;
    // The native curves of the space dimension.
    using Curve = std::conditional_t<SDIM == 3, TolvexCurve3, TolvexCurve2>;

    // No entities: the object the serial factory reads a record into.
    TolvexTablePart();
    // Unchecked: the tables must be consistent (see checkTables).
    explicit TolvexTablePart(tqtolvexgeom::PartTables tables);
    TolvexTablePart(const TolvexTablePart& other);
    ~TolvexTablePart() override;

    const tqtolvexgeom::PartTables& getTables() const { return tables_; }
    // The distinct curves of the edges in edge order (3D edges without a curve left out).
    const std::vector<std::shared_ptr<Curve>>& getCurveList() const { return curveList_; }
    // The distinct surfaces of the faces in face order (none in 2D).
    const std::vector<std::shared_ptr<TolvexSurf>>& getSurfaceList() const { return surfaceList_; }

    // Entity data, sdim-independent layout; the flags are not used. 1 x vertices: the region a
    // vertex lies isolated in, 0 otherwise.
    void getVtxInt(Array<int, 2>& out, bool ext) const;
    // sdim x vertices: the coordinates.
    void getVtxDbl(Array<double, 2>& out) const;
    // 3 x edges: start vertex, end vertex, the index of the edge's curve in the curve list (-1
    // for an edge without one).
    void getEdgInt(Array<int, 2>& out, bool ext) const;
    // 2 x edges: the curve parameters t0 and t1.
    void getEdgDbl(Array<double, 2>& out) const;
    // One name per entry of the curve list, then of the surface list: "line", "arc", "ellipse",
    // "polyline", "bezier", "bspline", else the manifold's class id.
    void getMfdTypes(std::vector<std::string>& out) const;
    // Records its call, then the part becomes one edge along the curve's whole parameter range
    // between its two end vertices (one vertex for a curve closed within tol), no region, the
    // type and tolerances kept. Refused as replaceTables refuses a curve that misses its ends.
    void createNativeCurve(const std::shared_ptr<Curve>& curve, double tol);

    // Version 1, type, gtol, resTol, voidsLabeled, the tables (curves and surfaces written
    // polymorphically), then the attribute record, the only part that reads options.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // A newer version raises "Incompatible_native_file_version"; tables that checkTables would
    // refuse, "Internal_geometry_error". The attributes read replace the object's. On any
    // failure the object is unchanged.
    void deserializeRaw(ISerialStream& in) override;
    int getSDim() const override { return SDIM; }

    // At least one domain and no free isolated entity below the space dimension.
    bool isSolid() const override;
    int getNumVtx() const override { return static_cast<int>(tables_.vertices.size()); }
    int getNumEdg() const override { return static_cast<int>(tables_.edges.size()); }
    int getNumDom() const override { return tables_.numDomains; }
    int getNumFiniteVoids() const override { return tables_.numVoids; }
    // Both types: the tight box of the vertices, of the edge curves over their intervals and of
    // the face surfaces over their parameter boxes.
    std::shared_ptr<vngeom::Box> makeBox(GeomMesh::BoxType type) const override;
    // The box of the boundary entities of the domain and of the entities isolated in it.
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           GeomMesh::BoxType type) const override;
    // The edge curves in edge order (3D edges without a curve left out), then the face surfaces
    // in face order.
    std::vector<std::shared_ptr<GeomMfd>> getManifolds() const override;
    using Base::transform;
    // In place, the numbering kept: the vertices moved, every curve and surface replaced by its
    // transformed copy (shared ones stay shared), or by a mapped wrapper where the copy's
    // parameters do not follow the old ones, the up and down sides of the boundary entities
    // swapped when t reverses orientation; boxes, entity data and the adjacency cache dropped.
    // "TOLVEX_assertion_failure" for a map of another dimension; on a failure nothing changes.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    // "The_checked_geometry_is_invalid" when an edge's curve misses an end vertex by more than
    // tol times the scale.
    void checkValidityImpl(double tol) const override;

    // Splits the edge in place at increasing relative arc-length positions strictly between 0
    // and 1: the new vertices are appended in position order, the edge keeps the piece at its
    // start, the further pieces get the next edge numbers in order along it; every other index
    // stays. The pieces keep the edge's regions (in 3D its face pairs with their codes) and run
    // on its curve over the sub-intervals. newEdges lists the edge, then the new ones. A
    // position outside (0, 1) or within the absolute tolerance of an end or of its neighbour is
    // refused with "Internal_geometry_error" before anything changes, an edge without a curve
    // with "Unsupported_operation_on_this_type_of_object". The flag is not used.
    // Entity data, boxes and the adjacency are rebuilt on demand afterwards.
    void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag, std::vector<int>& newVertices,
                                std::vector<int>& newEdges) override;
    // The same at the foot points on the edge's polygon of points of sdim coordinates each,
    // sorted along the edge.
    void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag, std::vector<int>& newVertices,
                                std::vector<int>& newEdges) override;

    // Edits in place, each leaving the one-parent history from the part before, the survivors in
    // their old order. del deletes the entities listed under "point", "edge", "face" and
    // "subdomain" (indices from 0, domain numbers from 1; "all"; "none" and "auto" for none) and,
    // with "deladjent" (1 when absent), the lower entities that bounded only deleted ones; a
    // deleted domain's region becomes the exterior; two kept domains whose boundary entity between
    // them is deleted become one (the lower number, later domains numbered on), both mapping onto
    // it; the type is kept where the part still allows it.
    // "Unsupported_operation_on_this_type_of_object" for an entity on the boundary of a kept one,
    // "Invalid_property_value" for an index outside the part.
    void del(vnbase::Prop& in, vnbase::Prop& out) override;
    // Keeps the entities of the target dimension with their closure, every region becoming the
    // exterior below the space dimension, and sets the type to the target.
    void coerce(int target, vnbase::Prop& opts, vnbase::Prop& out) override;
    // Per vertex on no edge (and in 3D inside no face): (true, its region); else (false, 0).
    void tableVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const;
    // The 2D part's topology from the tables. 0: vertices isolated in a region below 1; 1:
    // edges with no domain on either side; 2: the domains; 0 otherwise.
    int tableNumFreeIsolEnt(int dim) const;
    // 2 x edges of start and end vertex.
    void tableEdgVtx(Array<int, 2>& out) const;
    // 2 x boundary entities of the up and down region.
    void tableUpDownExt(Array<int, 2>& out) const;
    // Puts the tables, after checkTables, in place of the part's: boxes, edge polygons and the
    // cached adjacency and the entity data dropped, the history the one-parent history of map
    // (left as it is without a map).
    void replaceTables(tqtolvexgeom::PartTables tables, const std::shared_ptr<vngeom::GeomAssoc>& map);

protected:
    // Drops what the concrete part derives from the tables, after every change of them.
    virtual void resetEntityData() = 0;
    // For the entity records of the concrete part, which change entries in place.
    tqtolvexgeom::PartTables& editTables() { return tables_; }
    // Checks every index, region number, code and sense, that vertex coordinates are finite and
    // that each edge's curve meets its end vertices within the absolute tolerance; "Internal_geometry_error" with a detail naming
    // the table and the index otherwise.
    void checkTables() const;
    // Entities outside the tables raise "Internal_geometry_error".
    const tqtolvexgeom::PartTables::Edge& edgeAt(int edge) const;
    const tqtolvexgeom::PartTables::Face& faceAt(int face) const;
    // The new part of class Part on the tables, after checkTables.
    template <class Part>
    static std::shared_ptr<Part> checked(tqtolvexgeom::PartTables tables)
    {
        auto part = std::make_shared<Part>(std::move(tables));
        part->checkTables();
        return part;
    }

private:
    // The relative arc-length positions of the foot points of the points on the edge, sorted.
    std::vector<double> footPositions(int edge, const std::vector<double>& coords) const;
    void splitEdge(int edge, const std::vector<double>& positions, std::vector<int>& newVertices,
                   std::vector<int>& newEdges);
    // Drops what is derived from the tables: boxes, the adjacency cache and the entity data.
    void resetDerived();
    // The curve and surface lists and each edge's curve index from the tables.
    void indexManifolds();

    tqtolvexgeom::PartTables tables_;
    std::vector<std::shared_ptr<Curve>> curveList_;
    std::vector<int> edgeCurve_;
    std::vector<std::shared_ptr<TolvexSurf>> surfaceList_;
};

extern template class TolvexTablePart<Geom2Part>;
extern template class TolvexTablePart<Geom3Part>;
