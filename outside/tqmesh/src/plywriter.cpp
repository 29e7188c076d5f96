#include "tqmesh/plywriter.h"

#include "meshfile.h"

#include "prop.h"
#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"

#include <string>
#include <vector>

namespace {

constexpr const char* plyWriterSource = "plywriter";

// The complete elements of the block, nv corners each.
std::vector<const int*> completeElements(const Mesh& mesh, const char* type, std::size_t nv, std::size_t vertexCount)
{
    std::vector<const int*> elements;
    const auto& blocks = mesh.getElementBlocksRef();
    const auto block = blocks.find(type);
    if (block == blocks.end()) return elements;
    const std::vector<int>& corners = block->second;
    for (std::size_t at = 0; at + nv <= corners.size(); at += nv)
        if (tqmesh::isComplete(&corners[at], nv, vertexCount)) elements.push_back(&corners[at]);
    return elements;
}

}  // namespace

namespace vnmesh {

PlyWriter::PlyWriter(const vnbase::Prop& props, const Mesh& mesh) : mesh_(mesh)
{
    tqstub::record("vnmesh::PlyWriter::PlyWriter", this, &props, &mesh);
    out_ = tqmesh::openOutput(props, plyWriterSource, __LINE__);
}

PlyWriter::~PlyWriter() = default;

void PlyWriter::write()
{
    out_ << "ply\n";
    tqstub::record("vnmesh::PlyWriter::write", this);
    const auto n = static_cast<std::size_t>(mesh_.getNumMeshVtx());
    const auto triangles = completeElements(mesh_, "tri", 3, n);
    const auto quads = completeElements(mesh_, "quad", 4, n);
    std::string text = "format ascii 1.0\ncomment written by the mesh library\nelement vertex ";
    tqmesh::appendNumber(text, static_cast<long long>(n));
    text += "\nproperty double x\nproperty double y\nproperty double z\nelement face ";
    tqmesh::appendNumber(text, static_cast<long long>(triangles.size() + quads.size()));
    text += "\nproperty list uchar int vertex_indices\nend_header\n";
    const auto& rows = mesh_.getMeshVtxRef();
    for (std::size_t v = 0; v < n; ++v) {
        for (std::size_t d = 0; d < 3; ++d) {
            if (d > 0) text += ' ';
            tqmesh::appendNumber(text, d < rows.size() ? rows[d][v] : 0.0);
        }
        text += '\n';
    }
    for (const auto* faces : {&triangles, &quads}) {
        const std::size_t nv = faces == &triangles ? 3 : 4;
        for (const int* corners : *faces) {
            tqmesh::appendNumber(text, static_cast<long long>(nv));
            for (std::size_t k = 0; k < nv; ++k) {
                text += ' ';
                tqmesh::appendNumber(text, static_cast<long long>(corners[k]));
            }
            text += '\n';
        }
    }
    out_ << text;
    out_.flush();
    tqmesh::checkWritten(out_, plyWriterSource, __LINE__);
}

}  // namespace vnmesh
