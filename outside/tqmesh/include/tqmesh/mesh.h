#pragma once

#include "tqgeom/adjacencygraph.h"
#include "tqgeom/geommesh.h"
#include "tqutil/jniarrayutil.h"
#include "tqmesh/export.h"
#include "tqmesh/meshbase.h"
#include "tqdatacarrier/fwd.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A mesh in space dimension 0 to 3, a GeomMesh first (at offset 0: the bridge reads mesh
// workspaces as std::shared_ptr<GeomMesh>). Made with new and owned by std::shared_ptr<Mesh>.
// Its tables:
// - vertices: one row per coordinate, one column per mesh vertex;
// - geometric domains: row d (0 to sdim) holds the geometric entity of every mesh element of
//   dimension d, 0-based;
// - element blocks by type name ("vtx", "edg", "tri", "tet", ...): the vertex indices of the
//   block's elements one element after another; an element with a negative index is incomplete.
// The tables are members: they stay at their address while the mesh lives.
// The mesh's types are the types of the BMType table that have elements, in table order; the
// int type of the per-type operations is a position in that list. Domain row d holds the entities
// of the elements of the types of dimension d, type after type in table order, and reads -1 past
// its end. Every operation records one line "Mesh::op(#mesh, arguments...)" before it answers;
// those that write into the caller's views or memory write first and record afterwards.
// Failures of the tables and arguments are "Internal_mesh_error".
class Geom;
class SelectionSerializable;
namespace vnutil {
class RunInfo;
}

class TQMESH_API Mesh : public GeomMesh, public vnmesh::MeshBase, public std::enable_shared_from_this<Mesh> {
public:
    using VertexTable = std::vector<std::vector<double>>;
    using DomainTable = std::vector<std::vector<int>>;
    using ElementBlocks = std::map<std::string, std::vector<int>>;

    // A mesh of space dimension 0, recorded as Mesh::Mesh(#mesh).
    Mesh();
    // sdim empty vertex rows and sdim + 1 empty domain rows, recorded as Mesh::Mesh(#mesh, sdim);
    // a dimension outside 0 to 3 fails with "Internal_mesh_error".
    explicit Mesh(int sdim);
    ~Mesh() override;

    // Record: version 0, the space dimension, the vertex table, the domain table, the blocks.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the mesh as it was when the record is incomplete, of another version or not a
    // mesh of its dimension (the keys of the stream, "Incompatible_native_file_version",
    // "Internal_mesh_error").
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    // The 64-bit FNV-1a hash over the little-endian bytes of the space dimension, then each
    // table as its row count, then each row's length and values (counts and ints as 32 bits,
    // doubles as their bit patterns), the blocks as their count and each name's length, bytes
    // and indices. Recorded as "Mesh::calculateCheckSum", which a stand-in failure can make fail.
    std::uint64_t calculateCheckSum() const override;

    int getSDim() const override;
    // The box of the vertices (the second flag selects the same box); zeros without vertices.
    void getBounds(double* out, bool second) const override;
    // No entity is straight or planar: false.
    bool isEntityLinear(int edim, int ent) const override;
    void getLinearEntityData(int edim, int ent, LinearEntityData& out) const override;
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    void computeEdgePolygons() const override;
    // sdim x vertex count.
    void getVtxCoord(Array<double, 2>& coords) const override;
    // One more than the largest entity of domain row edim; 0 for an empty or absent row.
    int getNumEnt(int edim) const override;
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    // The largest coordinate magnitude of the box, 1 when that is 0.
    double getGScale(BoxType type) const override;
    std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>& mesh,
                                                                      int option) const override;
    // The guess of a straight entity: sdim x 0 points, all zeros but an infinite radius (the
    // tolerance is not recorded).
    void getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis, Array<double, 2>& points,
                                          Array<double, 1>& guess) const override;

    // The vertex count: the length of the vertex rows, 0 in dimension 0. Vertex rows of
    // unequal lengths, or not sdim of them, fail with "Internal_mesh_error" here and in every
    // query that reads the vertices.
    int getNumMeshVtx() const override;
    // Canned "Mesh::hasUpdatedHighOrderData", default false.
    bool hasUpdatedHighOrderData() const override;

    virtual int getNumTypes() const;
    // The elements of type t, incomplete ones included.
    virtual int getNumAllElem(int t) const;
    // Appends one graph per dimension pair (column j of the two rows); the graph of (p, q) holds
    // the records (p + q + 1, 1, -4), (0, 2, 3), (0, 1, 2) and (p + 1, q + 3, 1), unsorted.
    virtual void getAdjGraphs(const std::vector<std::vector<int>>& pairs,
                              std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs) const;

    int getNumIncompleteElem(int t) const;
    // The elements of type t whose entity is listed.
    int getNumElem(int t, const std::vector<int>& entities) const;
    int getNumVertices(int t) const;
    int getNumNodes(int t) const;
    int getEDim(int t) const;
    int getElemOrder(int t) const;
    bool isSimplexElem(int t) const;
    bool isBlockElem(int t) const;
    bool isPrismElem(int t) const;
    // The distinct non-negative entities of domain row d.
    int getNumDom(int d) const;
    // The distinct non-negative vertices of the elements of dimension d whose entity is listed.
    int getNumMeshVtxSel(int d, const std::vector<int>& entities) const;
    // Canned "Mesh::getNumConComp", default 1.
    int getNumConComp() const;

    void getTypes(std::vector<std::string>& names) const;
    // The sdim vertex rows.
    void getVtxCoord(std::vector<std::vector<double>>& rows) const;
    // Domain row d, d from 0 to sdim.
    const std::vector<int>& getGeomDom(int d) const;
    bool hasIncompleteDomains() const;
    // The entities plus 1, ascending and distinct, of the incomplete elements of dimension sdim
    // (0 for one without entity).
    std::vector<int> getIncompleteDomains() const;
    // out[k] = 1 when an element of dimension dim has entity k, else 0, k from 0 to n - 1.
    void meshedDomains(int dim, int n, int* out) const;
    // Canned "Mesh::getEntityRank" list, default empty.
    void getEntityRank(int dim, std::vector<int>& ranks) const;

    // Coordinate d of vertex first + j is rows[d][j]: exactly sdim rows of one count; the vertex
    // table grows to first + count with new vertices at 0.
    void setMeshVertexBlk(int first, const JArray<JArray<double>>& rows);
    // Writes coordinate d of vertex first + j to rows[d][j], within the views and the vertices.
    void getMeshVertexBlk(int first, JArray<JArray<double>>& rows) const;
    // Vertex k of element first + j of the type is rows[k][j]: one row per vertex of the type, of
    // one count, a type of dimension up to sdim; the block grows to first + count with new
    // elements of vertices -1 and entity -1.
    void setElemBlk(const std::string& type, int first, const JArray<JArray<int>>& rows);
    void getElemBlk(const std::string& type, int first, JArray<JArray<int>>& rows) const;
    // The entity of element first + j of the type is values[j]; the elements must exist.
    void setElemEntityBlk(const std::string& type, int first, const JArray<int>& values);
    void getElemEntityBlk(const std::string& type, int first, JArray<int>& values) const;

    // Records only.
    void initOriginIndices();
    // The target gets the space dimension and every table.
    void duplicate(Mesh& target) const;
    // Appends other's vertices, and its elements per type with their vertex indices shifted by
    // the former vertex count (negative ones kept) and their entities; same space dimension.
    void merge(const Mesh& other);
    // Canned "Mesh::getSizeInMemory", default 8 bytes per double and 4 per int of the tables.
    std::int64_t getSizeInMemory() const;
    // Canned "Mesh::storedHighOrderDataOrders" list, default empty.
    std::vector<int> storedHighOrderDataOrders() const;
    // Records only.
    void getOperationDefaults(const Geom* geometry, vnbase::Prop& first, vnbase::Prop& second) const;

    // Operations on the whole mesh. Those given a run set its progress message to their recorded
    // name after recording; copy, improveParameterization, buildMeshImportOperation and
    // buildMeshOperation first ask vnbase::VnJCall for the caller's environment, which fails with
    // "Internal_callback_error" outside a guarded entry. The others record only, unless stated.
    void enrich(vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run);
    void del(vnbase::Prop& first, vnbase::Prop& second);
    void getCopyMapping(vnbase::Prop& first, vnbase::Prop& second) const;
    void copy(const Geom& geometry, vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run);
    void copy(const GeomMesh& source, const Mesh& sourceMesh, const Geom* geometry, vnbase::Prop& first,
              vnbase::Prop& second, vnutil::RunInfo& run);
    // Fills rows with canned "Mesh::canonize": rows separated by ";", default none.
    void canonize(std::string first, std::string second, std::shared_ptr<const Mesh> reference,
                  std::vector<std::vector<int>>& rows);
    // A new Geom0.
    std::shared_ptr<Geom> toGeom(vnbase::Prop& props, vnutil::RunInfo& run) const;
    // Records what target held, then stores a new mesh of this space dimension in it.
    void improveParameterization(std::shared_ptr<Mesh>& target, vnbase::Prop& props, vnutil::RunInfo& run);
    // Canned "Mesh::partitionClosedEdges" list, default empty.
    std::vector<int> partitionClosedEdges(int option);
    void buildMeshImportOperation(vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run);
    void buildMeshOperation(const Geom* geometry, vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run);
    void smooth(vnbase::Prop& first, vnbase::Prop& second, const std::shared_ptr<Geom>& geometry);
    // Coordinate d of every vertex becomes centre[d] + factors[d] * (value - centre[d]) + shift[d];
    // a rotation (a non-zero angle) is "Unsupported_operation_on_this_type_of_object".
    void transform(const vnvec::DVec3& shift, vnvec::DVec3 rotationAxis, double angle, const vnvec::DVec3& factors,
                   const vnvec::DVec3& centre);
    void removeUnusedMeshVtx();
    void makeLinear();
    void convertTo3D();
    void renumberElem(bool flag);

    // Render data. The two given a run set its progress message as above.
    // Records the carrier as what it held; an empty one gets a new RenderDraw1D of kind 10,
    // RenderDraw2D of kind 7 or, in other space dimensions, RenderDraw3D of kind 3. Then the
    // carrier's label is the text and its id the first int.
    void generateRenderDrawGeom(const std::shared_ptr<Geom>& geometry, const std::vector<std::vector<int>>& entities,
                                int first, int second, int third, const std::string& text,
                                std::shared_ptr<vndatacarrier::RenderDrawGeom>& carrier, vnutil::RunInfo& run) const;
    // Carrier i gets the text as its label and i as its id; an empty carrier is
    // "Internal_mesh_error".
    static void generateRenderDraw(const std::vector<std::shared_ptr<Geom>>& geometries,
                                   const std::vector<unsigned char>& flags, int option, const std::string& text,
                                   std::vector<std::shared_ptr<vndatacarrier::RenderDrawGeom>>& carriers,
                                   vnutil::RunInfo& run);
    void generateMeshCollection(const std::shared_ptr<Geom>& geometry, const std::vector<std::vector<int>>& entities,
                                vndatacarrier::RenderMeshCollection& collection) const;
    void createFromRenderDrawGeom(const vndatacarrier::RenderDrawGeom& carrier);
    void updateTriMeshCollEdg(int index, const std::vector<int>& edges);

    // Adjacency. Dimension pairs are two rows of one length, else "Internal_mesh_error".
    // Stores a new set in an empty pointer, then sets "adjsparse.npairs" to the pair count.
    void adjSparse(const std::vector<std::vector<int>>& pairs, std::shared_ptr<vnbase::Prop>& set) const;
    // 2 x c: the canned "Mesh::getBndUpDown" two rows (up sides; down sides), default c = 0.
    void getBndUpDown(Array<int, 2>& sides) const;

    // Measures and checks; lists and canned results as stated, the checks record only.
    // out[k] = k + 0.5, k from 0 to n - 1.
    void getVolume(double* out, int n) const;
    // out[k] = 1 / (k + 1), k from 0 to n - 1.
    void calcQual(double* out, int n, vnbase::Prop& props) const;
    // {a, the list's length}.
    void getStatistics(int a, const std::vector<int>& entities, std::vector<double>& values, vnbase::Prop& props) const;
    // b counts (none for b <= 0): the list's length, then zeros.
    void getQualityDistribution(int a, const std::vector<int>& entities, int b, std::vector<int>& counts,
                                vnbase::Prop& props) const;
    // {a}.
    void getHGradMax(const std::shared_ptr<const Geom>& geometry, int a, const std::vector<int>& entities,
                     std::vector<double>& values) const;
    // Canned "Mesh::getMeanElemSize", default 1.5.
    double getMeanElemSize(const std::vector<std::vector<int>>& lists) const;
    // Canned "Mesh::edgeMaxFaceAngle" list, default empty.
    void edgeMaxFaceAngle(const std::vector<int>& first, const std::vector<int>& second, const std::vector<int>& third,
                          std::vector<double>& values, bool flag) const;
    // One tangent per element i of first: (first[i], second[i] or 0 past its end, k).
    void getEdgTangentAtVtx(const std::vector<int>& first, const std::vector<int>& second, int k,
                            std::vector<vnvec::DVec3>& tangents) const;
    // Canned "Mesh::getEdgParam" rows of doubles, default none.
    void getEdgParam(std::vector<std::vector<double>>& lists) const;
    // Canned "Mesh::getControlEntitiesToKeep" rows, default none.
    void getControlEntitiesToKeep(const Geom& geometry, std::vector<std::vector<int>>& lists) const;
    void checkValidMesh() const;
    void checkAgainstGeom(const Geom& geometry, bool flag) const;
    void checkInvertedElem(vnbase::Prop& first, vnbase::Prop& second) const;
    void checkValid() const;
    void checkValid(const std::shared_ptr<const Geom>& geometry) const;
    // {the list's length, 1 or 0 for the flag}.
    void checkSelections(const std::vector<std::shared_ptr<SelectionSerializable>>& selections, std::vector<int>& result,
                         bool flag) const;

    // The element renumbering version the library follows; 0 at start.
    static int renumberElemVersion;

    VertexTable& getMeshVtxRef() { return vertices_; }
    const VertexTable& getMeshVtxRef() const { return vertices_; }
    DomainTable& getAllGeomDomRef() { return domains_; }
    const DomainTable& getAllGeomDomRef() const { return domains_; }
    ElementBlocks& getElementBlocksRef() { return blocks_; }
    const ElementBlocks& getElementBlocksRef() const { return blocks_; }

private:
    struct Silent {};
    Mesh(int sdim, Silent);

    std::size_t countVertices() const;
    void bounds(double* out) const;
    const std::vector<int>* block(int position) const;
    std::size_t elementCount(int position) const;
    // The table position of mesh type t.
    int typeAt(int t) const;
    // The table position of a type name whose dimension is at most sdim.
    int namedType(const std::string& name) const;
    // Where the entities of the type's elements start in their domain row.
    std::size_t entityOffset(int position) const;
    int entityOf(int position, std::size_t element) const;
    std::vector<int> entitiesOf(int position) const;
    bool isIncomplete(int position, std::size_t element) const;
    // Calls visit(position, element) for every element of dimension dim.
    template <typename Visit>
    void forEachElement(int dim, Visit&& visit) const;
    // Inserts entities of new elements so the later types of the dimension stay aligned.
    void growBlock(int position, std::size_t count);
    void layDomainRow(int dim, const std::vector<std::vector<int>>& entitiesByType);

    int sdim_;
    VertexTable vertices_;
    DomainTable domains_;
    ElementBlocks blocks_;
};

// The Mesh that base belongs to, sharing ownership with base; an empty base gives an empty
// pointer, a base of another class fails with "Internal_mesh_error".
TQMESH_API std::shared_ptr<Mesh> meshCast(const std::shared_ptr<vnmesh::MeshBase>& base);
