#include "tqmesh/sectionwisewriter.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqmesh/bmtype.h"
#include "tqmesh/mesh.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <string>

namespace {

constexpr const char* sectionwiseWriterSource = "sectionwisewriter";

void appendCount(std::string& text, const char* keyword, std::size_t n)
{
    text += keyword;
    text += ' ';
    tqmesh::appendNumber(text, static_cast<long long>(n));
    text += '\n';
}

// The values of one line, blank-separated.
template <typename Values>
void appendValues(std::string& text, const Values& values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) text += ' ';
        tqmesh::appendNumber(text, values[k]);
    }
    text += '\n';
}

void appendBlock(std::string& text, const std::string& type, const std::vector<int>& corners)
{
    const int position = BMType::find(type);
    if (position < 0) throw vnbase::Exception(sectionwiseWriterSource, __LINE__, "Internal_mesh_error", "Unknown element type " + type);
    const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
    appendCount(text, type.c_str(), corners.size() / nv);
    std::vector<long long> element(nv);
    for (std::size_t at = 0; at + nv <= corners.size(); at += nv) {
        for (std::size_t k = 0; k < nv; ++k) element[k] = corners[at + k];
        appendValues(text, element);
    }
}

}  // namespace

namespace vnmesh {

SectionwiseWriter::SectionwiseWriter(const vnbase::Prop& props, std::shared_ptr<Mesh>& mesh) : mesh_(mesh)
{
    tqstub::record("vnmesh::SectionwiseWriter::SectionwiseWriter", this, &props, mesh);
    out_ = tqmesh::openOutput(props, sectionwiseWriterSource, __LINE__);
}

SectionwiseWriter::~SectionwiseWriter() = default;

void SectionwiseWriter::write()
{
    out_ << "tqmesh sectionwise 1\n";
    tqstub::record("vnmesh::SectionwiseWriter::write", this);
    const Mesh& mesh = *mesh_;
    const auto n = static_cast<std::size_t>(mesh.getNumMeshVtx());
    std::string text;
    appendCount(text, "sdim", static_cast<std::size_t>(mesh.getSDim()));
    appendCount(text, "vertices", n);
    const auto& rows = mesh.getMeshVtxRef();
    std::vector<double> vertex(rows.size());
    for (std::size_t v = 0; v < n; ++v) {
        for (std::size_t d = 0; d < rows.size(); ++d) vertex[d] = rows[d][v];
        appendValues(text, vertex);
    }
    text += "domains\n";
    for (const auto& row : mesh.getAllGeomDomRef()) {
        std::vector<long long> line{static_cast<long long>(row.size())};
        line.insert(line.end(), row.begin(), row.end());
        appendValues(text, line);
    }
    const auto& blocks = mesh.getElementBlocksRef();
    appendCount(text, "blocks", blocks.size());
    for (const auto& [type, corners] : blocks) appendBlock(text, type, corners);
    out_ << text;
    out_.flush();
    tqmesh::checkWritten(out_, sectionwiseWriterSource, __LINE__);
}

}  // namespace vnmesh
