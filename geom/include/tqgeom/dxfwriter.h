#pragma once

#include "tqgeom/tqgeom_export.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Geom;

// Writes 2D geometry objects as one ASCII DXF file of release 13 ("AC1012"). The curves of the
// edges either write their own entities or hand straight segments back through addLineSegment,
// which the writer joins into LWPOLYLINE entities.
class TQGEOM_API DxfWriter {
public:
    struct Polyline {
        std::vector<std::array<double, 2>> points;
        bool closed = false;

        bool operator==(const Polyline&) const = default;
    };

    DxfWriter() = default;

    void addLineSegment(double x1, double y1, double x2, double y2);
    // The segments as chains grown forwards from each free segment in order of addition, each
    // step taking the first free segment entered at the chain's last point (compared exactly);
    // a chain that returns to its first point is closed and drops the repeat.
    std::vector<Polyline> joinSegments() const;

    // The file at path, replaced only when it was written completely: each object's isolated
    // vertices as POINTs, then its edges (end to start for the sense -1) through their curves'
    // exportDxf2D on layer "0", then the segments they gave as polylines; handles count from 30
    // and $HANDSEED is the next free one. "Only_2D_geometries_can_be_exported_as_DXF_files"
    // before anything is opened; "Cannot_create_DXF_file_X#" with the UTF-8 path when the file
    // cannot be created or written; the cast's "Internal_geometry_error" for a 2D object that is
    // not a part; a curve's own failure, such as "Unsupported_operation_on_this_type_of_manifold".
    static void write(const std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path);

private:
    std::vector<std::array<double, 4>> segments;
};
