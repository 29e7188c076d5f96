#include "tqmesh/sectionwisereader.h"

#include "meshfile.h"
#include "textscan.h"

#include "stubkit/recorder.h"
#include "tqmesh/bmtype.h"

#include <string>

namespace {

constexpr const char* sectionwiseReaderSource = "sectionwisereader";

std::size_t readSectionCount(tqmesh::TextScanner& in, const char* keyword, std::size_t minBytes)
{
    in.requireLine();
    in.expect(keyword);
    const std::size_t n = in.count(minBytes);
    in.endLine();
    return n;
}

void readSectionVertices(tqmesh::TextScanner& in, std::size_t sdim, Mesh::VertexTable& vertices)
{
    const std::size_t n = readSectionCount(in, "vertices", 2 * sdim);
    if (sdim == 0 && n > 0) in.fail("Vertices in space dimension 0");
    vertices.assign(sdim, {});
    for (std::size_t v = 0; v < n; ++v) {
        in.requireLine();
        for (auto& row : vertices) row.push_back(in.number<double>());
        in.endLine();
    }
}

// The domain rows up to the line of the blocks.
void readSectionDomains(tqmesh::TextScanner& in, Mesh::DomainTable& domains)
{
    in.requireLine();
    in.expect("domains");
    in.endLine();
    while (true) {
        in.requireLine();
        const std::string_view first = in.word();
        if (first == "blocks") return;
        const std::size_t n = in.countOf(first, 2);
        auto& row = domains.emplace_back();
        for (std::size_t k = 0; k < n; ++k) row.push_back(in.number<int>());
        in.endLine();
    }
}

void readSectionBlocks(tqmesh::TextScanner& in, int sdim, Mesh::ElementBlocks& blocks)
{
    const std::size_t b = in.count(4);
    in.endLine();
    for (std::size_t k = 0; k < b; ++k) {
        in.requireLine();
        const std::string type(in.word());
        const int position = BMType::find(type);
        if (position < 0 || BMType(position).eDim() > sdim) in.fail("Element type " + type + " not in the space dimension");
        if (blocks.count(type)) in.fail("Element type " + type + " repeated");
        const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
        const std::size_t n = in.count(2 * nv);
        in.endLine();
        auto& corners = blocks[type];
        for (std::size_t e = 0; e < n; ++e) {
            in.requireLine();
            for (std::size_t j = 0; j < nv; ++j) corners.push_back(in.number<int>());
            in.endLine();
        }
    }
}

}  // namespace

namespace vnmesh {

SectionwiseReader::SectionwiseReader(const std::wstring& path)
{
    tqstub::record("vnmesh::SectionwiseReader::SectionwiseReader", this, path);
    const std::string text = tqmesh::readWholeFile(path, sectionwiseReaderSource, __LINE__);
    tqmesh::TextScanner in(text, sectionwiseReaderSource);
    in.requireLine();
    in.expect("tqmesh");
    in.expect("sectionwise");
    in.expect("1");
    in.endLine();
    const std::size_t sdim = readSectionCount(in, "sdim", 0);
    if (sdim > 3) in.fail("Space dimension " + std::to_string(sdim) + " is not 0 to 3");
    sdim_ = static_cast<int>(sdim);
    readSectionVertices(in, sdim, vertices_);
    readSectionDomains(in, domains_);
    readSectionBlocks(in, sdim_, blocks_);
    if (in.nextLine()) in.fail("Text after the last block");
}

void SectionwiseReader::convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run)
{
    recordConversion("vnmesh::SectionwiseReader::convertToMeshes", a, b, run);
    auto mesh = std::make_shared<Mesh>(sdim_);
    mesh->getMeshVtxRef() = vertices_;
    mesh->getAllGeomDomRef() = domains_;
    mesh->getElementBlocksRef() = blocks_;
    replaceMeshes({std::move(mesh)});
}

}  // namespace vnmesh
