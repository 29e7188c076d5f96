#pragma once

#include "geommesh.h"
#include "tqmesh/export.h"
#include "tqmesh/meshbase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A mesh in space dimension 0 to 3, a GeomMesh first (at offset 0: the bridge reads mesh
// workspaces as std::shared_ptr<GeomMesh>). Made with new and owned by std::shared_ptr<Mesh>.
// Its tables:
// - vertices: one row per coordinate, one column per mesh vertex;
// - geometric domains: row d (0 to sdim) holds the geometric entity of every mesh element of
//   dimension d, 0-based;
// - element blocks by type name ("vtx", "edg", "tri", "tet", ...): the vertex indices of the
//   block's elements one element after another.
// The tables are members: they stay at their address while the mesh lives.
class TQMESH_API Mesh : public GeomMesh, public vnmesh::MeshBase {
public:
    using VertexTable = std::vector<std::vector<double>>;
    using DomainTable = std::vector<std::vector<int>>;
    using ElementBlocks = std::map<std::string, std::vector<int>>;

    // A mesh of space dimension 0.
    Mesh();
    // sdim empty vertex rows and sdim + 1 empty domain rows; a dimension outside 0 to 3 fails
    // with "Internal_mesh_error".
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
    void getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis, Array<double, 2>& points,
                                          Array<double, 1>& guess) const override;

    // The vertex count: the length of the vertex rows, 0 in dimension 0. Vertex rows of
    // unequal lengths, or not sdim of them, fail with "Internal_mesh_error" here and in every
    // query that reads the vertices.
    int getNumMeshVtx() const override;

    VertexTable& getMeshVtxRef() { return vertices_; }
    const VertexTable& getMeshVtxRef() const { return vertices_; }
    DomainTable& getAllGeomDomRef() { return domains_; }
    const DomainTable& getAllGeomDomRef() const { return domains_; }
    ElementBlocks& getElementBlocksRef() { return blocks_; }
    const ElementBlocks& getElementBlocksRef() const { return blocks_; }

private:
    int sdim_;
    VertexTable vertices_;
    DomainTable domains_;
    ElementBlocks blocks_;
};
