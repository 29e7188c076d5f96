#pragma once

#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqtolvexgeom/kernelarrays.h"
#include "tqtolvexgeom/tolvextablepart.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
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
    // No entities, answering the kernel array queries from the arrays.
    explicit Tolvex3Part(tqtolvexgeom::KernelArrays arrays);

    std::string getClassID() const override;
    // A copy of the tables sharing the curves and surfaces, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
    int getNumFac() const override { return static_cast<int>(getTables().faces.size()); }
    // The (face, code) pairs of the faces whose edge lists hold the edge, in face order.
    void getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override;
    bool hasCadRep() const override { return getTables().cad; }
    // The duplicate without the CAD flag; "Unsupported_operation_on_this_type_of_object" for a
    // part without it.
    std::shared_ptr<Geom> convertToTolvex() const override;
    // With the CAD flag: the tables' body ID, and a copy of their link history whatever the
    // candidates and the flag (none: refused); without it both refuse as the base does.
    std::string getBodyID() const override;
    std::shared_ptr<AssocHistory> calcCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                   bool flag) const override;
    // As a render source: tessellateGeometry of the given geometry, whatever the level (the
    // stand-in has one triangulation).
    std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>& geometry,
                                                                      int level) const override;
    // Null for an index outside the part.
    const Geom3Vtx* getVtx(int vtx) const override;
    const Geom3Edg* getEdg(int edg) const override;
    const Geom3Fac* getFac(int fac) const override;

    // Start and end vertex, t0 and t1 swapped; the edge's code negated in every face's list (2
    // stays 2); the edge's polygon dropped. The adjacency cache is left as it is.
    void swapEdgOrient(int edg) override;
    // Up and down swapped, sense negated, the codes of its edges negated (2 stays 2).
    void swapFacOrient(int fac) override;
    // The vertex projected onto the face's surface.
    void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const override;
    // As the base computes it; on a plane, whose normal is the same everywhere, without
    // projecting the vertex.
    void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const override;
    // The largest angle (radians) between the faces' oriented unit normals at the edge e1's
    // start, middle and end, the second negated when both faces pass the edge in the same
    // direction (e2, flag, dir and edgFac not used), counted; safe on many threads at once.
    double edgeMaxFaceAngleSingle(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                  const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const override;
    // The flagged vertices, edges and faces numbered in increasing old index, every old region r
    // becoming region domainMap[numVoids + r]; this part's tolerances, the type its entities
    // allow. Flags or a map of other sizes: "Internal_geometry_error". The flag is not used.
    std::shared_ptr<Geom> buildExtractedPart(const std::vector<vnvec::TqBoolVector>& flags, bool builderFlag,
                                             const std::vector<int>& domainMap) const override;
    // Nothing to do: the records are always current.
    void prepareEntityRecords() const override {}
    // Records its call with the surface and the tolerance and leaves the part as it is.
    void createNativeSurf(std::shared_ptr<TolvexSurf>& surface, double tol);
    // The sweeps and extraction: each records its call (this part, the other parts and the
    // property sets as pointers); nothing else changes. curveSweep returns an empty Tolvex3Part,
    // extractEdgesFrom one value per edge list: the number of its indices.
    void helixSweep(vnbase::Prop& options);
    static std::shared_ptr<Geom> curveSweep(const Geom3Part& first, const Tolvex3Part& second, const Tolvex3Part& third,
                                            const Tolvex3Part& fourth, vnbase::Prop& options);
    void extractEdgesFrom(const std::vector<std::shared_ptr<Tolvex3Part>>& parts,
                          const std::vector<std::vector<int>>& edges, double value, bool flag,
                          std::vector<double>& out);
    void extrude(vnbase::Prop& options, bool flag);
    void revolve(vnbase::Prop& options, vnbase::Prop& output, bool flag);
    // The kernel arrays given to the factory, copied into out (empty for a part made otherwise);
    // the flag of getFacInt is not used.
    void getParVtxDbl(Array<double, 2>& out) const;
    void getParVtxInt(Array<int, 2>& out) const;
    void getParEdgDbl(Array<double, 2>& out) const;
    void getParEdgInt(Array<int, 2>& out) const;
    void getFacDbl(Array<double, 2>& out) const;
    void getFacInt(Array<int, 2>& out, bool flag) const;
    // Appends the 2D curves given to the factory, in order.
    void getMfdPre(std::vector<std::shared_ptr<TolvexCurve2>>& out) const;
    // The class id of each of those curves, in order ("" for a missing one).
    void getMfdPreTypes(std::vector<std::string>& out) const;
    // The calls of edgeMaxFaceAngleSingle so far.
    int angleSingleCalls() const { return angleSingleCalls_.load(); }

protected:
    // New records over the tables.
    void resetEntityData() override;

private:
    std::shared_ptr<Tolvex3Part> copyWithCad(bool cad) const;
    // "Internal_geometry_error" with the vertex for an index outside the part.
    void checkVertexIndex(int vtx, int line) const;
    const tqtolvexgeom::KernelArrays& kernelArrays() const;
    // The unit normal towards the up side at the projection of x onto the face's surface.
    vnvec::DVec3 orientedNormalAt(int fac, const vnvec::DVec3& x) const;
    // The edge's start, middle and end: on its curve, or on its polygon without one.
    std::array<vnvec::DVec3, 3> edgeSamples(int edge) const;
    double faceAngle(int edge, int fac1, int fac2) const;
    // Per edge the (face, position in the face's edge list) of each entry naming it, in face
    // order, from the tables' face lists; the codes are read from the tables.
    void indexEdgeFaces();
    std::span<const std::pair<int, int>> edgeFaceSlots(int edge) const;

    // The records over the tables, each kind stored in blocks rather than one by one; a vertex
    // record or a face's parameter box handed out keeps them all.
    struct Records;
    std::shared_ptr<Records> records_;
    std::vector<std::shared_ptr<Geom3Vtx>> vertices_;
    std::vector<Geom3Edg*> edges_;
    std::vector<const Geom3Fac*> faces_;
    std::vector<std::size_t> edgeFaceStart_;
    std::vector<std::pair<int, int>> edgeFaceSlots_;
    std::shared_ptr<const tqtolvexgeom::KernelArrays> kernelArrays_;
    mutable std::atomic<int> angleSingleCalls_{0};
};

// The same object as a Tolvex3Part; any other object, or none, fails with
// "Internal_geometry_error" and the detail "Tolvex3Part object expected".
TQTOLVEXGEOM_API std::shared_ptr<Tolvex3Part> tolvex3part_cast(const std::shared_ptr<Geom>& geom);
