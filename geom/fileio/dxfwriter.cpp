/*
 * Exports two-dimensional geometries as a DXF file. write converts them to parts and collects
 * their entities in memory: a POINT for a vertex without edges, and for an edge whatever its curve
 * exports. The curves get the stream, the handle counter and a DxfWriter, whose line segments
 * joinSegments chains into polylines. One handle counter runs by reference through all of these
 * steps, and its final value goes into the header. The fixed sections from dxftemplate are then
 * written around the entities.
 */
#include "tqgeom/dxfwriter.h"

#include "dxftemplate.h"
#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/replacementfile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <locale>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>

namespace vngeom {

namespace {
namespace dxfwriter {

constexpr const char* source = "dxfwriter";

// Starts inside out, so that the first part compared replaces all four limits.
struct Extents {
    double xmin = std::numeric_limits<double>::max();
    double ymin = std::numeric_limits<double>::max();
    double xmax = std::numeric_limits<double>::lowest();
    double ymax = std::numeric_limits<double>::lowest();
};

// A stream for computed values: classic locale, 15 significant digits.
void prepare(std::ostream& out)
{
    out.imbue(std::locale::classic());
    out.precision(15);
}

// A computed value as the prepared streams write it: classic form, 15 significant digits.
class Number {
public:
    // General form with 15 digits needs at most a sign, a point and an exponent such as e-308
    // besides the digits, which fits the 32 characters.
    explicit Number(double value)
        : end_(std::to_chars(buffer_, buffer_ + sizeof buffer_, value, std::chars_format::general, 15).ptr)
    {
    }
    // Points into this object, so the text must be used while the Number lives. In a call such as
    // writeGroup(out, 10, Number(x).view()) the temporary lasts until the call has returned.
    std::string_view view() const { return {buffer_, static_cast<std::size_t>(end_ - buffer_)}; }

private:
    char buffer_[32];
    char* end_;
};

std::string text(double value) { return std::string(Number(value).view()); }

void requireTwoDimensional(const std::vector<std::shared_ptr<Geom>>& geoms)
{
    for (const auto& g : geoms)
        if (g->getSDim() != 2)
            throw vnbase::Exception(source, __LINE__, "Only_2D_geometries_can_be_exported_as_DXF_files");
}

// The box around the objects, (0, 0) to (1, 1) without objects.
Extents extentsOf(const std::vector<std::shared_ptr<Geom2Part>>& parts)
{
    Extents e;
    for (const auto& part : parts) {
        e.xmin = std::min(e.xmin, part->getMinCoord(0, GeomMesh::FirstBox));
        e.xmax = std::max(e.xmax, part->getMaxCoord(0, GeomMesh::FirstBox));
        e.ymin = std::min(e.ymin, part->getMinCoord(1, GeomMesh::FirstBox));
        e.ymax = std::max(e.ymax, part->getMaxCoord(1, GeomMesh::FirstBox));
    }
    // Without parts the starting limits would still stand, and the height derived from them would
    // overflow to minus infinity.
    if (parts.empty())
        e = {0.0, 0.0, 1.0, 1.0};
    return e;
}

void writePoint(std::ostream& out, int& handle, double x, double y)
{
    dxftemplate::writeGroup(out, 0, "POINT");
    dxftemplate::writeGroup(out, 5, std::to_string(handle++));
    dxftemplate::writeGroup(out, 100, "AcDbEntity");
    dxftemplate::writeGroup(out, 8, "0");
    dxftemplate::writeGroup(out, 100, "AcDbPoint");
    dxftemplate::writeGroup(out, 10, Number(x).view());
    dxftemplate::writeGroup(out, 20, Number(y).view());
    dxftemplate::writeGroup(out, 30, "0");
}

void writePolyline(std::ostream& out, int& handle, const DxfWriter::Polyline& line)
{
    dxftemplate::writeGroup(out, 0, "LWPOLYLINE");
    dxftemplate::writeGroup(out, 5, std::to_string(handle++));
    dxftemplate::writeGroup(out, 100, "AcDbEntity");
    dxftemplate::writeGroup(out, 8, "0");
    dxftemplate::writeGroup(out, 100, "AcDbPolyline");
    dxftemplate::writeGroup(out, 90, std::to_string(line.points.size()));
    dxftemplate::writeGroup(out, 70, line.closed ? "1" : "0");
    for (const auto& p : line.points) {
        dxftemplate::writeGroup(out, 10, Number(p[0]).view());
        dxftemplate::writeGroup(out, 20, Number(p[1]).view());
    }
}

// The vertices that no edge names, as POINTs.
void writeIsolatedVertices(std::ostream& out, int& handle, const Geom2Part& part)
{
    Array<double, 2> coords;
    Array<int, 2> edgVtx;
    part.getVtxCoord(coords);
    part.getEdgVtx(edgVtx);
    const int nVtx = static_cast<int>(coords.dim(1));
    std::vector<bool> used(static_cast<std::size_t>(nVtx), false);
    // An index outside the vertex range, such as a negative one, marks nothing, which also keeps
    // the access to used within bounds.
    for (int e = 0; e < static_cast<int>(edgVtx.dim(1)); ++e)
        for (int side = 0; side < 2; ++side)
            if (const int v = edgVtx(side, e); v >= 0 && v < nVtx)
                used[static_cast<std::size_t>(v)] = true;
    for (int v = 0; v < nVtx; ++v)
        if (!used[static_cast<std::size_t>(v)])
            writePoint(out, handle, coords(0, v), coords(1, v));
}

// Every edge through its curve, against the curve for the sense -1, each advancing the handle
// once more; then the segments the curves gave, joined.
void writeEdges(std::ostream& out, int& handle, const Geom2Part& part)
{
    DxfWriter writer;
    for (int e = 0; e < part.getNumEdg(); ++e) {
        std::shared_ptr<GeomCurve2> curve;
        double start = 0.0, end = 0.0;
        part.getEdgeCurve(e, curve, start, end);
        // The range in the edge's direction, whichever way round the part gives it.
        if ((part.getBndMfdSense(e) == -1) == (start < end))
            std::swap(start, end);
        const auto* exportable = dynamic_cast<const TolvexCurve2*>(curve.get());
        // A null curve ends here too, as the cast of a null pointer gives null.
        if (!exportable)
            throw vnbase::Exception(source, __LINE__, "Unsupported_operation_on_this_type_of_manifold");
        exportable->exportDxf2D(start, end, out, writer, handle, "0");
        ++handle;
    }
    // Joined after the last edge, so that segments from different edges can meet. The writer is
    // local to this call, so lines of separate parts are not connected.
    for (const DxfWriter::Polyline& line : writer.joinSegments())
        writePolyline(out, handle, line);
}

[[noreturn]] void cannotCreate(int line, const std::wstring& path)
{
    throw vnbase::Exception(source, line, std::string("Cannot_create_DXF_file_X#") + *vn::UTF8String(path));
}

}  // namespace dxfwriter
}  // namespace

}  // namespace vngeom

void DxfWriter::addLineSegment(double x1, double y1, double x2, double y2) { segments.push_back({x1, y1, x2, y2}); }

// Chains the segments into polylines without changing them. A line begins with the first segment
// not yet taken and grows at its last point while a free segment has an end there. Points must be
// exactly equal to meet; no tolerance is applied.
std::vector<DxfWriter::Polyline> DxfWriter::joinSegments() const
{
    // Equal points keep the order of entry: by segment, a start before its end.
    std::multimap<std::pair<double, double>, std::pair<std::size_t, bool>> ends;
    // Both ends are entered because the neighbour may have been drawn in either direction.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        ends.emplace(std::pair(segments[s][0], segments[s][1]), std::pair(s, true));
        ends.emplace(std::pair(segments[s][2], segments[s][3]), std::pair(s, false));
    }
    std::vector<bool> taken(segments.size(), false);
    std::vector<Polyline> lines;
    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (taken[first])
            continue;
        taken[first] = true;
        Polyline line;
        line.points = {{segments[first][0], segments[first][1]}, {segments[first][2], segments[first][3]}};
        for (bool grown = true; grown;) {
            grown = false;
            const auto [from, to] = ends.equal_range(std::pair(line.points.back()[0], line.points.back()[1]));
            for (auto it = from; it != to; ++it) {
                const auto [s, atStart] = it->second;
                // The segment just added is itself found at the current point, so taken ones must
                // be passed over.
                if (taken[s])
                    continue;
                taken[s] = true;
                // Appends the far end of the segment. For (0,0)-(1,0), (1,1)-(1,0), (1,1)-(0,0)
                // the second is met at its end and adds (1,1), the third at its start and adds
                // (0,0).
                line.points.push_back(atStart ? std::array{segments[s][2], segments[s][3]}
                                              : std::array{segments[s][0], segments[s][1]});
                grown = true;
                break;
            }
        }
        // The flag stands for the closing side, so the repeated point is dropped: the triangle
        // above keeps three points and is closed.
        line.closed = line.points.front() == line.points.back();
        if (line.closed)
            line.points.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

void DxfWriter::write(const std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path)
{
    using namespace vngeom::dxfwriter;
    // Checked before the file is opened, so a refused geometry leaves the disk untouched.
    requireTwoDimensional(geoms);
    serial_detail::ReplacementFile file(*vn::MultiByteString(path));
    if (!file.isOpen())
        cannotCreate(__LINE__, path);
    std::vector<std::shared_ptr<Geom2Part>> parts;
    for (const auto& g : geoms)
        parts.push_back(geom2part_cast(g));
    const Extents box = extentsOf(parts);
    // The entities first, so that the header can name the next free handle.
    std::ostringstream entities;
    prepare(entities);
    // The template's handles are hexadecimal and reach 23. These are counted and written in
    // decimal, and such digits read as hexadecimal still rise without repeating, so starting at 30
    // keeps them clear of the fixed ones. A template handle of 30 or more would need a higher
    // start.
    int handle = 30;
    for (const auto& part : parts) {
        writeIsolatedVertices(entities, handle, *part);
        writeEdges(entities, handle, *part);
    }
    const vngeom::dxftemplate::Values values{
        {"xmin", text(box.xmin)},
        {"ymin", text(box.ymin)},
        {"xmax", text(box.xmax)},
        {"ymax", text(box.ymax)},
        {"seed", std::to_string(handle)},
        {"cx", text((box.xmin + box.xmax) * 0.5)},
        {"cy", text((box.ymin + box.ymax) * 0.5)},
        {"height", text(box.ymax - box.ymin)},
    };
    std::ostream& out = file.stream();
    prepare(out);
    vngeom::dxftemplate::writeHeader(out, values);
    vngeom::dxftemplate::writeClassesTablesBlocks(out, values);
    vngeom::dxftemplate::writeGroup(out, 0, "SECTION");
    vngeom::dxftemplate::writeGroup(out, 2, "ENTITIES");
    out << entities.view();
    vngeom::dxftemplate::writeGroup(out, 0, "ENDSEC");
    vngeom::dxftemplate::writeObjects(out);
    vngeom::dxftemplate::writeGroup(out, 0, "EOF");
    // The order matters: the target is replaced only after the stream is found good and finish has
    // succeeded.
    if (!out.good() || !file.finish() || !file.replaceTarget())
        cannotCreate(__LINE__, path);
}
