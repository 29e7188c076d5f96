#pragma once

#include "tqarray/array.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vngeom {

// A triangulated surface read from an STL file (ASCII, little-endian binary or byte-reversed
// binary) as a triangle soup, made into a mesh with shared points, freed of degenerate
// triangles and converted into one 3D object or into mesh data. Failures carry the source
// "stlreader".
class TQGEOM_API StlReader : public GeomMeshImport {
public:
    struct Tri {
        int solid;
        int corner[3];
    };

    // Reading: stlreader.cpp.
    StlReader();
    // Tries ASCII, then little-endian binary, then byte-reversed binary; the last attempt's
    // failure passes on, a parse failure with the file's name and where each attempt stopped as
    // detail ("cube.stl, line 12 as ASCII, byte offset 584 as binary, byte offset 80 as
    // byte-reversed binary"). An empty path: "Internal_geometry_error".
    explicit StlReader(const std::wstring& path);
    ~StlReader() override;

    // Three points per facet, one name per solid; any deviation: "Error_parsing_file" with the
    // file's name and the line as detail ("cube.stl, line 12"), a file that does not open:
    // "Cannot_open_STL_file" with the path.
    void readAscii(const std::wstring& path);
    // littleEndian false reverses the bytes of every number; the facet count is checked against
    // the file size before anything is allocated. A broken file: "Error_parsing_file" with the
    // file's name and the byte offset of what is missing or wrong ("cube.stl, byte offset 80").
    void readBinary(const std::wstring& path, bool littleEndian);
    // The next line holding a character other than a blank or tab; empty at the end of the input.
    void getNonemptyLine(std::istream& stream, std::string& line);

    // Snapping: stlsnap.cpp.
    // Merges bit-identical points, snaps open and non-manifold points in passes of growing
    // tolerance, collapses edges below the final one and drops unused points; "stltolabs" and
    // "stltolrel" used go to outProp. pts must hold three points per triangle.
    void snapVertices(vnbase::Prop& prop, vnbase::Prop& outProp, vnutil::RunLog& log);
    // Repair: stlrepair.cpp.
    // Removes the triangles of area below min(1e-12, x), splitting their healthy neighbours
    // across edges that other group points lie on; "Internal_error" on broken consistency.
    static void removeDegeneratedTriangles(std::vector<vnvec::DVec3>& points, std::vector<Tri>& triangles,
                                           double x);
    // The same on three coordinate rows and three corner rows; empty input changes nothing.
    static void removeDegeneratedTriangles(std::vector<std::vector<double>>& coordinates,
                                           std::vector<std::vector<int>>& triangles, double x);

    // Conversion and results: stlreader.cpp.
    // One 3D object in geoms, snapped with the relative tolerance 1e-8.
    void convertToGeoms(vnbase::Prop& prop, vnutil::RunInfo& runInfo);
    // The cleaned points, and the tables of the mesh data with the solids as labels; the
    // tolerances used go to outProp.
    void convertToMeshData(vnbase::Prop& prop, vnbase::Prop& outProp, vnutil::RunInfo& runInfo,
                           Array<double, 2>& points);
    // "snaptol" becomes "repairtol"; "stltolrel" and "stltolabs" are checked or defaulted.
    void checkProp(vnbase::Prop& prop);
    void getArrays(Array<double, 2>& points, Array<int, 2>& triangles) const;
    void getSelectionLabels(std::vector<std::string>& labels) const;
    const std::vector<std::shared_ptr<Geom3>>& getGeoms() const;

    std::vector<vnvec::DVec3> pts;
    std::vector<Tri> tris;
    std::vector<std::string> solidNames;
    std::vector<std::shared_ptr<Geom3>> geoms;
};

}  // namespace vngeom
