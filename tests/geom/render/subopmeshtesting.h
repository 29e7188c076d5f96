#pragma once

#include "tqgeom/renderingmesh3d.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Hand-built rendering meshes for the incremental updates: planar faces with the normal (0, 0, 1)
// in their own frame, edge paths stored in each edge's own direction.
struct FaceLayout {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<int, 3>> triangles;
    // Geometry vertex, mesh vertex at it.
    std::vector<std::pair<int, int>> vertices;
    // Geometry edge (along the face), mesh vertices along it.
    std::vector<std::pair<int, std::vector<int>>> edges;
};

inline std::shared_ptr<vngeom::EmbeddedFaceRenderingMesh> faceOf(const FaceLayout& layout)
{
    auto mesh = std::make_shared<vngeom::RenderingMesh3DFac>();
    for (const auto& p : layout.points) mesh->vertices.push_back({p[0], p[1], p[2], 0, 0, 1});
    for (const auto& t : layout.triangles)
        for (int c = 0; c < 3; ++c) mesh->corners[c].push_back(t[c]);
    std::vector<int> vertices;
    for (const auto& [v, at] : layout.vertices) {
        vertices.push_back(v);
        mesh->vertexAtVertex.push_back(at);
    }
    vngeom::EmbeddedFaceRenderingMesh::EdgeList edges;
    for (const auto& [e, path] : layout.edges) {
        edges.emplace_back(e, vngeom::DirAlong);
        mesh->edgePaths.push_back(path);
    }
    return std::make_shared<vngeom::EmbeddedFaceRenderingMesh>(std::move(mesh), vertices, edges);
}

inline std::shared_ptr<vngeom::RenderingMesh3DEdg> polylineOf(const std::vector<std::array<float, 3>>& points)
{
    std::vector<vndatacarrier::Vertex3D> out;
    for (const auto& p : points) out.push_back({p[0], p[1], p[2]});
    return std::make_shared<vngeom::RenderingMesh3DEdg>(std::move(out));
}

inline std::vector<std::array<float, 3>> pointsOf(const vngeom::RenderingMesh3DEdg& edge)
{
    std::vector<std::array<float, 3>> out;
    for (const auto& p : edge.points) out.push_back({p.x, p.y, p.z});
    return out;
}

// Every value the mesh reaches, for comparing a mesh before and after an update of its copy.
inline std::string contentOf(const vngeom::RenderingMesh3D& mesh)
{
    std::ostringstream out;
    out << mesh.edgesOnly << "|";
    for (const auto& edge : mesh.edges) {
        out << "E";
        if (edge)
            for (const auto& p : edge->points) out << p.x << "," << p.y << "," << p.z << ";";
    }
    for (const auto& face : mesh.faces) {
        out << "|F";
        if (!face) continue;
        out << face->orientation << face->ownCopy << face->transform.getDet() << ":";
        for (int v : face->vertices) out << v << ",";
        for (const auto& [e, d] : face->edges) out << e << "/" << d << ",";
        const auto& m = *face->mesh;
        out << "M" << m.ownCopy;
        for (const auto& p : m.vertices) out << p.x << "," << p.y << "," << p.z << "," << p.nz << ";";
        for (const auto& c : m.corners)
            for (int k : c) out << k << ",";
        for (int k : m.vertexAtVertex) out << k << ",";
        for (const auto& path : m.edgePaths)
            for (int k : path) out << k << ",";
    }
    return out.str();
}

// A copy that shares every polyline and embedding, as a replay starts from.
inline vngeom::RenderingMesh3D sharedCopy(const vngeom::RenderingMesh3D& mesh)
{
    vngeom::RenderingMesh3D copy(mesh.edgesOnly);
    copy.edges = mesh.edges;
    copy.faces = mesh.faces;
    return copy;
}

inline void expectSubOpAssertion(const vnbase::Exception& e, const std::string& what)
{
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << what << ": " << e.toString();
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "renderingmesh3d_virtualsubop") << what;
}
