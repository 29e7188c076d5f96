#include "tqmesh/threemfreader.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"
#include "tqutil/exception.h"

#include <string>

namespace {

constexpr const char* threeMFReaderSource = "threemfreader";

// The common length of three rows.
template <typename T>
std::size_t threeRowLength(const std::vector<std::vector<T>>& rows, int id)
{
    if (rows.size() != 3 || rows[1].size() != rows[0].size() || rows[2].size() != rows[0].size())
        throw vnbase::Exception(threeMFReaderSource, __LINE__, "Error_parsing_file", "Object " + std::to_string(id) +
                                                                                        ": three rows of one length expected");
    return rows[0].size();
}

}  // namespace

namespace vnmesh {

ThreeMFReader::ThreeMFReader() { tqstub::record("vnmesh::ThreeMFReader::ThreeMFReader", this); }

void ThreeMFReader::addMesh(int id, const std::vector<std::vector<double>>& vertices,
                            const std::vector<std::vector<int>>& corners, const std::vector<int>& entities)
{
    tqstub::record("vnmesh::ThreeMFReader::addMesh", this, id, vertices, corners, entities);
    objects_.push_back({id, vertices, corners, entities});
}

void ThreeMFReader::addBuildItem(int id, const std::vector<std::vector<double>>& transform)
{
    tqstub::record("vnmesh::ThreeMFReader::addBuildItem", this, id, transform);
}

void ThreeMFReader::addComponent(int id, int objectId, const std::vector<std::vector<double>>& transform)
{
    tqstub::record("vnmesh::ThreeMFReader::addComponent", this, id, objectId, transform);
}

void ThreeMFReader::convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run)
{
    recordConversion("vnmesh::ThreeMFReader::convertToMeshes", a, b, run);
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (const Object& object : objects_) {
        const std::size_t n = threeRowLength(object.vertices, object.id);
        const std::size_t t = threeRowLength(object.corners, object.id);
        tqmesh::SurfaceTable faces;
        faces.coordinates.reserve(3 * n);
        for (std::size_t v = 0; v < n; ++v)
            for (const auto& row : object.vertices) faces.coordinates.push_back(row[v]);
        faces.triangles.reserve(3 * t);
        for (std::size_t k = 0; k < t; ++k) {
            const int corners[3] = {object.corners[0][k], object.corners[1][k], object.corners[2][k]};
            if (!tqmesh::isComplete(corners, 3, n))
                throw vnbase::Exception(threeMFReaderSource, __LINE__, "Error_parsing_file",
                                        "Object " + std::to_string(object.id) + ": a corner is no vertex");
            faces.triangles.insert(faces.triangles.end(), corners, corners + 3);
            faces.triangleEntities.push_back(k < object.entities.size() ? object.entities[k] : 0);
        }
        meshes.push_back(tqmesh::surfaceMesh(faces));
    }
    replaceMeshes(std::move(meshes));
}

}  // namespace vnmesh
