/*
 * Loads triangles from a VRML file on construction and converts them later to geometries or mesh
 * data. The constructor has vrmlParseFile fill flat coordinate and index lists, checks them, then
 * packs them into ptCoord and tri with one column per point or triangle. Failures on the way leave
 * as exceptions, so the converters work from checked indices. Both converters stop with a warning
 * when there are no triangles.
 */
#include "tqgeom/vrmlreader.h"

#include "tqgeom/geom3.h"
#include "tqutil/exception.h"
#include "tqutil/filestream.h"
#include "tqutil/linereading.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <fstream>
#include <string>
#include <vector>

namespace vngeom {

namespace {

constexpr const char* vrmlreaderSource = "vrmlreader";

// "Error_parsing_file" with the file's name and, when given, the place ("line 12") as detail.
[[noreturn]] void vrmlreaderParseError(int line, const std::wstring& path, const std::string& place = {})
{
    std::string detail;
    vnbase::Exception::truncateTo8BitChars(path, detail);
    if (!place.empty()) detail += ", " + place;
    throw vnbase::Exception(vrmlreaderSource, line, "Error_parsing_file", detail);
}

// After a parse that stopped at line stoppedAt: the version-2 refusal when the first line says so,
// else the parse error.
[[noreturn]] void vrmlreaderRefuse(const std::wstring& path, int stoppedAt)
{
    std::ifstream stream;
    vn::openstream(stream, path, std::ios_base::in);
    std::string first;
    // Only the first 15 characters count, so text after them does not matter. If the file cannot
    // be reopened, the general parse error is thrown instead.
    if (stream.is_open() && vnGetline(stream, first) && first.size() > 14 && first.compare(0, 15, "#VRML V2.0 utf8") == 0)
        throw vnbase::Exception(vrmlreaderSource, __LINE__, "VRML_version_2.0_is_not_supported");
    vrmlreaderParseError(__LINE__, path, "line " + std::to_string(stoppedAt));
}

int vrmlreaderTriangles(const Array<int, 2>& tri) { return static_cast<int>(tri.dim(1)); }

}  // namespace

VrmlReader::VrmlReader() = default;

VrmlReader::VrmlReader(const std::wstring& path)
{
    if (path.empty()) throw vnbase::Exception(vrmlreaderSource, __LINE__, "Internal_geometry_error");
    std::vector<double> coords;
    std::vector<int> indices;
    {
        vn::AutoFilePtr file(path, L"rb");
        if (!file.file) throw vnbase::Exception(vrmlreaderSource, __LINE__, "Cannot_open_VRML_file", path);
        int stoppedAt = 0;
        if (!vrmlParseFile(file.file, coords, indices, &stoppedAt)) vrmlreaderRefuse(path, stoppedAt);
    }
    if (coords.empty()) vrmlreaderParseError(__LINE__, path);
    const std::size_t points = coords.size() / 3;
    // Faces must come as three point numbers and a closing -1. The list 0 1 2 -1 0 2 3 -1 gives
    // two triangles, while the quad 0 1 2 3 -1 fails at k = 3 and is reported as face 1.
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const int index = indices[k];
        const bool valid = k % 4 == 3 ? index == -1 : index >= 0 && static_cast<std::size_t>(index) < points;
        if (!valid) vrmlreaderParseError(__LINE__, path, "face " + std::to_string(k / 4 + 1));
    }
    // Catches a last face that is cut short: 10 values are two whole faces and two left over,
    // reported as face 3.
    if (indices.size() % 4 != 0) vrmlreaderParseError(__LINE__, path, "face " + std::to_string(indices.size() / 4 + 1));
    ptCoord.resize(3, points);
    for (std::size_t p = 0; p < points; ++p)
        for (std::size_t r = 0; r < 3; ++r) ptCoord(r, p) = coords[3 * p + r];
    // The closing -1 of each group is dropped here. Points without faces are accepted and give
    // zero columns, which the converters report as empty.
    tri.resize(3, indices.size() / 4);
    for (std::size_t t = 0; t < indices.size() / 4; ++t)
        for (std::size_t r = 0; r < 3; ++r) tri(r, t) = indices[4 * t + r];
}

VrmlReader::~VrmlReader() = default;

void VrmlReader::convertToGeoms(vnbase::Prop& prop, vnutil::RunInfo& runInfo)
{
    checkGeomImport(prop, 3, true);
    vnutil::RunLog level(runInfo, true, false);
    const int m = vrmlreaderTriangles(tri);
    if (m == 0) {
        level.addWarning("VRML file is empty.");
        return;
    }
    level.addMessage(m == 1 ? std::string("VRML_file_contains_1_triangle")
                            : "VRML_file_contains_X_triangles#" + std::to_string(m));
    geoms.clear();
    // prop belongs to the caller, so this setting is written into the caller's object before
    // createGeoms receives it.
    prop.setany("creategeom", vnboost::any(1));
    createGeoms(ptCoord, tri, prop, runInfo, level, 0.0, 1.0, geoms);
}

void VrmlReader::convertToMeshData(vnbase::Prop& prop, vnutil::RunInfo& runInfo)
{
    vnutil::RunLog level(runInfo, true, false);
    const int m = vrmlreaderTriangles(tri);
    if (m == 0) {
        level.addWarning("VRML file is empty.");
        return;
    }
    level.addMessage("VRML file contains " + std::to_string(m) + " triangle" + (m == 1 ? "" : "s") + ".");
    // No labels are read from the file, so createMeshData gets an empty list.
    std::vector<int> labels;
    createMeshData(ptCoord, tri, labels, prop, runInfo, level, 1.0);
}

}  // namespace vngeom
