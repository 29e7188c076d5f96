#include "tqmesh/plywriter.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"
#include "tqutil/prop.h"

#include <string>
#include <vector>

namespace {

constexpr const char* plyWriterSource = "plywriter";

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
    const auto triangles = tqmesh::completeElements(mesh_, "tri", 3);
    const auto quads = tqmesh::completeElements(mesh_, "quad", 4);
    std::string text = "format ascii 1.0\ncomment written by the mesh library\nelement vertex ";
    tqmesh::appendNumber(text, static_cast<long long>(n));
    text += "\nproperty double x\nproperty double y\nproperty double z\nelement face ";
    tqmesh::appendNumber(text, static_cast<long long>(triangles.size() + quads.size()));
    text += "\nproperty list uchar int vertex_indices\nend_header\n";
    for (std::size_t v = 0; v < n; ++v) {
        for (std::size_t d = 0; d < 3; ++d) {
            if (d > 0) text += ' ';
            tqmesh::appendNumber(text, tqmesh::coordinate(mesh_, v, d));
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
