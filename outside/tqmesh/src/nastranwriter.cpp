#include "tqmesh/nastranwriter.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqmesh/bmtype.h"
#include "tqmesh/mesh.h"
#include "tqutil/prop.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr const char* nastranWriterSource = "nastranwriter";

// The card of the elements of a block type.
struct NastranBlockCard {
    std::string_view type;
    std::string_view card;
};

constexpr std::array<NastranBlockCard, 6> nastranBlockCards{{{"edg", "CROD"},
                                                             {"tri", "CTRIA3"},
                                                             {"quad", "CQUAD4"},
                                                             {"tet", "CTETRA"},
                                                             {"prism", "CPENTA"},
                                                             {"hex", "CHEXA"}}};

std::string_view nastranCardOf(const std::string& type)
{
    for (const auto& entry : nastranBlockCards)
        if (entry.type == type) return entry.card;
    return {};
}

void appendNastranField(std::string& text, long long value)
{
    text += ',';
    tqmesh::appendNumber(text, value);
}

void appendNastranGrids(std::string& text, const Mesh& mesh)
{
    const auto n = static_cast<std::size_t>(mesh.getNumMeshVtx());
    for (std::size_t v = 0; v < n; ++v) {
        text += "GRID";
        appendNastranField(text, static_cast<long long>(v + 1));
        text += ',';
        for (std::size_t d = 0; d < 3; ++d) {
            text += ',';
            tqmesh::appendNumber(text, tqmesh::coordinate(mesh, v, d));
        }
        text += '\n';
    }
}

// The element cards in table order of the types; an element's entity is read from the domain
// row of its dimension, where the types of one dimension follow each other in table order.
void appendNastranElements(std::string& text, const Mesh& mesh)
{
    const auto n = static_cast<std::size_t>(mesh.getNumMeshVtx());
    const auto& blocks = mesh.getElementBlocksRef();
    const auto& domains = mesh.getAllGeomDomRef();
    std::array<std::size_t, 4> rowOffsets{};
    long long id = 0;
    for (int position = 0; position < BMType::tableSize; ++position) {
        const BMType type(position);
        const auto block = blocks.find(type.name());
        if (block == blocks.end()) continue;
        const auto nv = static_cast<std::size_t>(type.numVertices());
        const auto dim = static_cast<std::size_t>(type.eDim());
        const std::string_view card = nastranCardOf(type.name());
        const std::vector<int>& corners = block->second;
        for (std::size_t at = 0, e = 0; at + nv <= corners.size(); at += nv, ++e) {
            if (card.empty() || !tqmesh::isComplete(&corners[at], nv, n)) continue;
            const std::size_t row = rowOffsets[dim] + e;
            const int entity = dim < domains.size() && row < domains[dim].size() ? domains[dim][row] : -1;
            text += card;
            appendNastranField(text, ++id);
            appendNastranField(text, static_cast<long long>(entity) + 1);
            for (std::size_t k = 0; k < nv; ++k) appendNastranField(text, static_cast<long long>(corners[at + k]) + 1);
            text += '\n';
        }
        rowOffsets[dim] += corners.size() / nv;
    }
}

}  // namespace

namespace vnmesh {

NastranWriter::NastranWriter(const vnbase::Prop& props, const Mesh& mesh) : mesh_(mesh)
{
    tqstub::record("vnmesh::NastranWriter::NastranWriter", this, &props, &mesh);
    out_ = tqmesh::openOutput(props, nastranWriterSource, __LINE__);
}

NastranWriter::~NastranWriter() = default;

void NastranWriter::write()
{
    out_ << "BEGIN BULK\n";
    tqstub::record("vnmesh::NastranWriter::write", this);
    std::string text;
    appendNastranGrids(text, mesh_);
    appendNastranElements(text, mesh_);
    text += "ENDDATA\n";
    out_ << text;
    out_.flush();
    tqmesh::checkWritten(out_, nastranWriterSource, __LINE__);
}

}  // namespace vnmesh
