#include "tqmesh/stlmeshreader.h"

#include "meshfile.h"
#include "textscan.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* stlReaderSource = "stlmeshreader";
constexpr std::size_t stlHeaderBytes = 84;
constexpr std::size_t stlTriangleBytes = 50;

using StlPoint = std::array<double, 3>;

struct StlPointHash {
    std::size_t operator()(const StlPoint& p) const noexcept
    {
        std::uint64_t h = 1469598103934665603ull;
        for (double c : p) h = (h ^ std::bit_cast<std::uint64_t>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Gives each distinct point one vertex of the table, in the order of first appearance.
class StlVertexMerge {
public:
    explicit StlVertexMerge(tqmesh::SurfaceTable& faces) : faces_(faces) {}

    void addCorner(StlPoint p)
    {
        for (double& c : p) c += 0.0;  // -0 and 0 are one coordinate
        const auto [at, added] = index_.try_emplace(p, static_cast<int>(index_.size()));
        if (added) faces_.coordinates.insert(faces_.coordinates.end(), p.begin(), p.end());
        faces_.triangles.push_back(at->second);
    }

private:
    tqmesh::SurfaceTable& faces_;
    std::unordered_map<StlPoint, int, StlPointHash> index_;
};

float stlFloat(const char* bytes)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, bytes, 4);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    return std::bit_cast<float>(bits);
}

std::uint32_t stlCount(std::string_view bytes)
{
    std::uint32_t n = 0;
    for (int k = 3; k >= 0; --k) n = (n << 8) | static_cast<unsigned char>(bytes[80 + static_cast<std::size_t>(k)]);
    return n;
}

bool isBinaryStl(std::string_view bytes)
{
    return bytes.size() >= stlHeaderBytes &&
           (bytes.size() - stlHeaderBytes) / stlTriangleBytes == stlCount(bytes) &&
           (bytes.size() - stlHeaderBytes) % stlTriangleBytes == 0;
}

void readBinaryStl(std::string_view bytes, tqmesh::SurfaceTable& faces)
{
    StlVertexMerge merge(faces);
    const std::size_t n = stlCount(bytes);
    for (std::size_t t = 0; t < n; ++t) {
        const char* corner = bytes.data() + stlHeaderBytes + t * stlTriangleBytes + 12;
        for (int k = 0; k < 3; ++k, corner += 12)
            merge.addCorner({stlFloat(corner), stlFloat(corner + 4), stlFloat(corner + 8)});
        faces.triangleEntities.push_back(0);
    }
}

void readAsciiFacet(tqmesh::TextScanner& in, StlVertexMerge& merge)
{
    in.expect("normal");
    for (int k = 0; k < 3; ++k) in.number<double>();
    in.endLine();
    in.requireLine();
    in.expect("outer");
    in.expect("loop");
    in.endLine();
    for (int k = 0; k < 3; ++k) {
        in.requireLine();
        in.expect("vertex");
        const double x = in.number<double>();
        const double y = in.number<double>();
        merge.addCorner({x, y, in.number<double>()});
        in.endLine();
    }
    in.requireLine();
    in.expect("endloop");
    in.endLine();
    in.requireLine();
    in.expect("endfacet");
    in.endLine();
}

void readAsciiStl(std::string_view text, tqmesh::SurfaceTable& faces, std::vector<std::string>& labels)
{
    tqmesh::TextScanner in(text, stlReaderSource);
    StlVertexMerge merge(faces);
    in.requireLine();
    do {
        in.expect("solid");
        const int solid = static_cast<int>(labels.size());
        labels.emplace_back(in.restOfLine());
        while (true) {
            in.requireLine();
            const std::string_view keyword = in.word();
            if (keyword == "endsolid") break;
            if (keyword != "facet") in.fail("\"facet\" or \"endsolid\" expected");
            readAsciiFacet(in, merge);
            faces.triangleEntities.push_back(solid);
        }
        in.restOfLine();
    } while (in.nextLine());
}

}  // namespace

StlMeshReader::StlMeshReader(const std::wstring& path)
{
    tqstub::record("StlMeshReader::StlMeshReader", this, path);
    const std::string bytes = tqmesh::readWholeFile(path, stlReaderSource, __LINE__);
    auto faces = std::make_unique<tqmesh::SurfaceTable>();
    if (isBinaryStl(bytes))
        readBinaryStl(bytes, *faces);
    else
        readAsciiStl(bytes, *faces, labels_);
    faces_ = std::move(faces);
}

StlMeshReader::~StlMeshReader() = default;

void StlMeshReader::convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run)
{
    recordConversion("StlMeshReader::convertToMeshes", a, b, run);
    replaceMeshes({tqmesh::surfaceMesh(*faces_)});
}

void StlMeshReader::getSelectionLabels(std::vector<std::string>& labels) const
{
    tqstub::record("StlMeshReader::getSelectionLabels", this);
    labels = labels_;
}
