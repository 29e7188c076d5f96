/*
 * Loads an STL file into points, triangles and solid names, and turns these into geometries or
 * mesh data. The constructor tries the file as ASCII, then as binary, then as binary with reversed
 * bytes; the first attempt that succeeds stands, and if none does, one exception reports where
 * each stopped. The two convert methods work on the loaded members: they snap the vertices, read
 * the resulting absolute tolerance, drop degenerate triangles and pass plain arrays on. They
 * change the loaded data in place.
 */
#include "tqgeom/stlreader.h"

#include "tqgeom/geom3.h"
#include "tqutil/exception.h"
#include "tqutil/filestream.h"
#include "tqutil/linereading.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

constexpr const char* stlreaderSource = "stlreader";

// The file's name as the failures' details give it, narrowed as the other details are.
std::string stlreaderFileName(const std::wstring& path)
{
    std::string name;
    vnbase::Exception::truncateTo8BitChars(path, name);
    return name;
}

// "Error_parsing_file" with the file's name and the place reading stopped ("line 12", "byte
// offset 584") as detail.
[[noreturn]] void stlreaderParseError(int line, const std::wstring& path, const std::string& place)
{
    throw vnbase::Exception(stlreaderSource, line, "Error_parsing_file", stlreaderFileName(path) + ", " + place);
}

std::string stlreaderLine(int lineNumber) { return "line " + std::to_string(lineNumber); }

std::string stlreaderOffset(std::int64_t offset) { return "byte offset " + std::to_string(offset); }

// Binary records of 50 bytes after the 80-byte header and the 4-byte count.
constexpr std::int64_t stlreaderRecordSize = 50;

// Record 10 begins at 84 + 50 * 10 = 584.
std::int64_t stlreaderRecordOffset(std::int64_t record) { return 84 + stlreaderRecordSize * record; }

// The place that an attempt's parse failure names, empty for any other failure.
std::string stlreaderPlace(const vnbase::Exception& e, const std::wstring& path)
{
    const std::string prefix = stlreaderFileName(path) + ", ";
    if (e.empty() || !e.is("Error_parsing_file") || e.getDetail(0).compare(0, prefix.size(), prefix) != 0)
        return {};
    return e.getDetail(0).substr(prefix.size());
}

// The failure of the last attempt with, in its detail, the place each attempt's parse stopped.
vnbase::Exception stlreaderAllPlaces(const vnbase::Exception& last, const vnbase::Exception& ascii,
                                     const vnbase::Exception& binary, const std::wstring& path)
{
    // If the last attempt failed for another reason than parsing, its exception goes out
    // unchanged.
    const std::string reversed = stlreaderPlace(last, path);
    if (reversed.empty())
        return last;
    std::string detail = stlreaderFileName(path) + ",";
    const std::pair<std::string, const char*> places[] = {{stlreaderPlace(ascii, path), " as ASCII"},
                                                          {stlreaderPlace(binary, path), " as binary"},
                                                          {reversed, " as byte-reversed binary"}};
    const char* separator = " ";
    for (const auto& [place, as] : places)
        if (!place.empty()) {
            detail += separator + place + as;
            separator = ", ";
        }
    return vnbase::Exception(last.getFile(0), std::stoi(last.getLine(0)), last.getMessage(0), detail);
}

// The next line holding a character other than a blank or tab, empty at the end of the input;
// lineNumber counts every line read.
void stlreaderNextLine(std::istream& stream, std::string& line, int& lineNumber)
{
    const auto empty = [&] { return line.find_first_not_of(" \t") == std::string::npos; };
    vnGetline(stream, line);
    ++lineNumber;
    // The stream state ends the loop at the end of the input, where a last line that is not blank
    // is still handed back.
    while (stream.good() && empty()) {
        vnGetline(stream, line);
        ++lineNumber;
    }
    if (empty())
        line.clear();
}

bool stlreaderHas(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

// The solid name of a header line: the text from the first character after the word "solid" and
// the one following it that is no blank or tab, to the last that is no blank or tab; empty when
// that is missing or a single character.
std::string stlreaderSolidName(const std::string& line)
{
    // Steps over the five letters and one character after them. The caller must have found "solid"
    // in the line, or the sum would wrap around.
    const std::size_t from = line.find("solid") + 6;
    const std::size_t p = line.size() > from ? line.find_first_not_of(" \t", from) : std::string::npos;
    const std::size_t q = line.find_last_not_of(" \t");
    if (p == std::string::npos || q == std::string::npos || p >= q)
        return {};
    return line.substr(p, q - p + 1);
}

// The point of a vertex line, ',' read as '.'; false when the word or a number is missing.
bool stlreaderVertex(std::string line, vnvec::DVec3& point)
{
    // "vertex 1,5 2 3" is read as 1.5, 2, 3. The line is taken by value because it is changed
    // here.
    std::replace(line.begin(), line.end(), ',', '.');
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "vertex")
        return false;
    double x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    point = vnvec::DVec3(x, y, z);
    return !in.fail();
}

// A little-endian 4-byte number of the record, its bytes reversed first when asked.
template <typename T>
T stlreaderNumber(const char* bytes, bool reversed)
{
    // T must be a 4-byte type that can be copied bytewise. On a little-endian machine the bytes 0,
    // 0, 0, 2 with reversed set give the integer 2.
    char b[4];
    std::memcpy(b, bytes, 4);
    if (reversed)
        std::reverse(b, b + 4);
    T value;
    std::memcpy(&value, b, 4);
    return value;
}

void stlreaderOpen(std::ifstream& stream, const std::wstring& path, std::ios_base::openmode mode)
{
    vn::openstream(stream, path, mode);
    if (!stream.is_open())
        throw vnbase::Exception(stlreaderSource, __LINE__, "Cannot_open_STL_file", path);
}

}  // namespace

StlReader::StlReader() = default;

StlReader::StlReader(const std::wstring& path)
{
    if (path.empty())
        throw vnbase::Exception(stlreaderSource, __LINE__, "Internal_geometry_error");
    // These stay empty unless their attempt fails with this exception type, and stlreaderPlace
    // gives no place for an empty one.
    vnbase::Exception ascii, binary;
    try {
        readAscii(path);
        return;
    } catch (const vnbase::Exception& e) {
        ascii = e;
    }
    try {
        readBinary(path, true);
        return;
    } catch (const vnbase::Exception& e) {
        // Running out of memory here must not end the search either, so the reversed byte order
        // still gets its turn. In the last attempt it would reach the caller.
        binary = e;
    } catch (const std::bad_alloc&) {
    }
    try {
        readBinary(path, false);
    } catch (const vnbase::Exception& e) {
        throw stlreaderAllPlaces(e, ascii, binary, path);
    }
}

StlReader::~StlReader() = default;

void StlReader::getNonemptyLine(std::istream& stream, std::string& line)
{
    int lines = 0;
    stlreaderNextLine(stream, line, lines);
}

// Each test looks for a word anywhere in the line, so indentation and extra text do not matter.
// After the first facet, a line that is neither a header nor a facet, such as the empty one at the
// end of the input, ends reading without an error; before it, such a line is refused.
void StlReader::readAscii(const std::wstring& path)
{
    std::ifstream in;
    stlreaderOpen(in, path, std::ios_base::in);
    std::string line;
    int facets = 0, unnamed = 0, lineNumber = 0;
    const auto next = [&] { stlreaderNextLine(in, line, lineNumber); };
    const auto refuse = [&](int sourceLine) { stlreaderParseError(sourceLine, path, stlreaderLine(lineNumber)); };
    next();
    while (true) {
        // Binary files may also begin with "solid"; they usually fail at the facet test below, and
        // the constructor moves on to the binary attempts.
        if (stlreaderHas(line, "solid")) {
            std::string name = stlreaderSolidName(line);
            if (name.empty())
                name = "unnamed" + std::to_string(++unnamed);
            solidNames.push_back(name);
            next();
        } else if (facets == 0) {
            refuse(__LINE__);
        }
        if (!stlreaderHas(line, "facet")) {
            if (facets == 0)
                refuse(__LINE__);
            break;
        }
        ++facets;
        next();
        if (!stlreaderHas(line, "outer loop"))
            refuse(__LINE__);
        // The facet belongs to the solid named last. A file without a header is refused before its
        // first facet, so the index is never negative.
        Tri t{static_cast<int>(solidNames.size()) - 1, {}};
        for (int i = 0; i < 3; ++i) {
            next();
            vnvec::DVec3 point;
            const bool read = stlreaderVertex(line, point);
            // Each corner gets a point of its own, so neighbouring facets share no point index at
            // this stage.
            t.corner[i] = static_cast<int>(pts.size());
            pts.push_back(point);
            if (!read)
                refuse(__LINE__);
        }
        tris.push_back(t);
        next();
        if (!stlreaderHas(line, "endloop"))
            refuse(__LINE__);
        next();
        if (!stlreaderHas(line, "endfacet"))
            refuse(__LINE__);
        next();
        // "endsolid" contains "solid", so it is skipped here; otherwise the top of the loop would
        // take it for the header of another solid.
        if (stlreaderHas(line, "endsolid"))
            next();
    }
    // A lone unnamed solid loses its number and is called "unnamed", the same name the binary
    // reader gives.
    if (solidNames.size() == 1 && solidNames[0] == "unnamed1")
        solidNames[0].pop_back();
}

void StlReader::readBinary(const std::wstring& path, bool littleEndian)
{
    // An earlier attempt may have stopped halfway and left data behind.
    pts.clear();
    tris.clear();
    solidNames.clear();
    std::ifstream in;
    stlreaderOpen(in, path, std::ios_base::in | std::ios_base::binary);
    in.seekg(0, std::ios_base::end);
    const std::int64_t size = static_cast<std::int64_t>(in.tellg());
    in.clear();
    in.seekg(0, std::ios_base::beg);
    char head[84];
    // On a short file gcount() tells how many bytes there were: a 20-byte file is reported at byte
    // offset 20.
    if (!in.read(head, sizeof head))
        stlreaderParseError(__LINE__, path, stlreaderOffset(in.gcount()));
    const bool reversed = !littleEndian;
    const std::int32_t n = stlreaderNumber<std::int32_t>(head + 80, reversed);
    // Rejects impossible counts before memory is reserved for them; the 64-bit product cannot
    // overflow. With 1000 bytes a count of 31 is refused (1023) and 30 passes (990), so a count
    // can pass and still promise more records than the file holds, which the block read then
    // reports.
    if (n < 0 || 33 * static_cast<std::int64_t>(n) > size)
        stlreaderParseError(__LINE__, path, stlreaderOffset(80));
    pts.reserve(3 * static_cast<std::size_t>(n));
    tris.reserve(static_cast<std::size_t>(n));
    solidNames.resize(1);
    // The records read a block at a time.
    constexpr std::int32_t BLOCK = 1024;
    constexpr std::int64_t RECORD = stlreaderRecordSize;
    std::vector<char> block(static_cast<std::size_t>(BLOCK * RECORD));
    for (std::int32_t first = 0; first < n; first += BLOCK) {
        const std::int32_t count = std::min(BLOCK, n - first);
        // Names the first record that is not complete. If the block starting at record 1024
        // delivers only 120 bytes, two records are whole and the place is record 1026, at byte 84
        // + 50 * 1026 = 51384.
        if (!in.read(block.data(), static_cast<std::streamsize>(count * RECORD)))
            stlreaderParseError(__LINE__, path, stlreaderOffset(stlreaderRecordOffset(first + in.gcount() / RECORD)));
        for (std::int32_t r = 0; r < count; ++r) {
            const char* record = block.data() + r * RECORD;
            const int k = first + r;
            tris.push_back({0, {3 * k, 3 * k + 1, 3 * k + 2}});
            for (int i = 0; i < 3; ++i) {
                double c[3];
                for (int j = 0; j < 3; ++j) {
                    // The first 12 bytes of a record, the facet normal, and its last two bytes are
                    // not used.
                    c[j] = stlreaderNumber<float>(record + 12 + 12 * i + 4 * j, reversed);
                    // An infinite coordinate or NaN often shows that the bytes are in the other
                    // order, and throwing lets the constructor try that.
                    if (!std::isfinite(c[j]))
                        stlreaderParseError(__LINE__, path,
                                            stlreaderOffset(stlreaderRecordOffset(k) + 12 + 12 * i + 4 * j));
                }
                pts.emplace_back(c[0], c[1], c[2]);
            }
        }
    }
    solidNames[0] = "unnamed";
}

void StlReader::checkProp(vnbase::Prop& prop)
{
    // A given snaptol replaces whatever repairtol held.
    if (prop.got("snaptol"))
        prop.setDouble("repairtol", prop.get<double>("snaptol"));
    prop.check("stltolrel", true);
    prop.check("stltolabs", true);
}

void StlReader::convertToGeoms(vnbase::Prop& prop, vnutil::RunInfo& runInfo)
{
    checkProp(prop);
    checkGeomImport(prop, 3, true);
    vnutil::RunLog level(runInfo, true, false);
    // Set after checkProp and before snapVertices, so these values replace the caller's tolerances
    // for this conversion.
    prop.setany("stltolrel", vnboost::any(1e-8));
    prop.setany("stltolabs", vnboost::any(0.0));
    vnbase::Prop tolerances;
    snapVertices(prop, tolerances, level);
    // The tolerance is a length and its square serves as the limit on area. For 1e-8 that is
    // 1e-16; for 1e-5 it would be 1e-10, which the removal caps at 1e-12.
    const double a = tolerances.getDouble("stltolabs");
    removeDegeneratedTriangles(pts, tris, a * a);
    Array<double, 2> points;
    Array<int, 2> triangles;
    getArrays(points, triangles);
    // A repeated call replaces the earlier geometries instead of adding to them.
    geoms.clear();
    prop.setInt("creategeom", 1);
    createGeoms(points, triangles, prop, runInfo, level, 0.0, 1.0, geoms);
}

void StlReader::convertToMeshData(vnbase::Prop& prop, vnbase::Prop& outProp, vnutil::RunInfo& runInfo,
                                  Array<double, 2>& points)
{
    checkProp(prop);
    vnutil::RunLog level(runInfo, true, false);
    snapVertices(prop, outProp, level);
    const double a = outProp.getDouble("stltolabs");
    removeDegeneratedTriangles(pts, tris, a * a);
    Array<int, 2> triangles;
    getArrays(points, triangles);
    std::vector<int> labels;
    // Counted after the degenerate triangles are gone, so a solid that lost all its triangles, or
    // had none, also loses its name.
    std::vector<bool> owned(solidNames.size(), false);
    for (const Tri& t : tris) {
        labels.push_back(t.solid);
        owned[static_cast<std::size_t>(t.solid)] = true;
    }
    // Erasing from the back keeps the indices of the names still to be tested in step with owned.
    for (std::size_t s = solidNames.size(); s-- > 0;)
        if (!owned[s])
            solidNames.erase(solidNames.begin() + static_cast<std::ptrdiff_t>(s));
    createMeshData(points, triangles, labels, prop, runInfo, level, 1.0);
}

// One column per point and per triangle; the corner indices stay zero-based.
void StlReader::getArrays(Array<double, 2>& points, Array<int, 2>& triangles) const
{
    points.resize(3, static_cast<int>(pts.size()));
    for (std::size_t p = 0; p < pts.size(); ++p)
        for (std::size_t k = 0; k < 3; ++k)
            points(k, p) = pts[p][static_cast<int>(k)];
    triangles.resize(3, static_cast<int>(tris.size()));
    for (std::size_t t = 0; t < tris.size(); ++t)
        for (std::size_t k = 0; k < 3; ++k)
            triangles(k, t) = tris[t].corner[k];
}

// After convertToMeshData only the names of solids that still own triangles are left.
void StlReader::getSelectionLabels(std::vector<std::string>& labels) const { labels = solidNames; }

// Empty until convertToGeoms has run; the reference follows later calls and is valid only as long
// as the reader lives.
const std::vector<std::shared_ptr<Geom3>>& StlReader::getGeoms() const { return geoms; }

}  // namespace vngeom
