#pragma once

#include "tqarray/array.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/tqgeom_export.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vngeom {

// Parses a whole VRML 1.0 scene from an open binary stream at its start, checking it against
// the node vocabulary, and traverses it: indices receives every integer of every IndexedFaceSet
// "coordIndex" field in traversal order, each moved onto the points of the Coordinate3 current
// there, and coords those points (three numbers each, read as 32-bit floats) carried by the
// transformation accumulated there, once per Coordinate3 and transformation; Separators save
// and restore both, TransformSeparators the transformation, USE replays its DEF'd node. An
// index outside its Coordinate3, or an integer outside the 32-bit range, is stored as INT_MIN.
// Without any face set under a Coordinate3, every point and index in file order. False on a
// syntax error, a nesting, list or replay too large, a read error or a list that cannot grow;
// then both lists are empty and stoppedAt, when given, receives the line (from 1) where reading
// stopped. The stream stays open.
TQGEOM_API bool vrmlParseFile(std::FILE* file, std::vector<double>& coords, std::vector<int>& indices,
                              int* stoppedAt = nullptr);

// A triangulated surface read from a VRML 1.0 file: the points of its Coordinate3 nodes and the
// triangles of its IndexedFaceSet nodes, every face three point numbers closed by -1; converted
// into one 3D object or into mesh data. Failures carry the source "vrmlreader".
class TQGEOM_API VrmlReader : public GeomMeshImport {
public:
    VrmlReader();
    // An empty path: "Internal_geometry_error"; a file that does not open: "Cannot_open_VRML_file"
    // with the path; a failed parse: "VRML_version_2.0_is_not_supported" for a first line that
    // starts "#VRML V2.0 utf8", else "Error_parsing_file" with the file's name and the line where
    // reading stopped as detail ("scene.wrl, line 12"), as for no points (the file's name) and a
    // face other than a triangle of point numbers closed by -1 (the file's name and the face's
    // number from 1, "scene.wrl, face 3").
    explicit VrmlReader(const std::wstring& path);
    ~VrmlReader() override;

    // Checks the import options, then builds one 3D object into geoms (which it replaces); no
    // triangles only warn "VRML file is empty.".
    void convertToGeoms(vnbase::Prop& prop, vnutil::RunInfo& runInfo);
    // Hands the triangles to the mesh data; no triangles only warn.
    void convertToMeshData(vnbase::Prop& prop, vnutil::RunInfo& runInfo);

    const std::vector<std::shared_ptr<Geom3>>& getGeoms() const { return geoms; }
    const Array<double, 2>& getPtCoord() const { return ptCoord; }

    // 3 rows: one column per point, x, y, z.
    Array<double, 2> ptCoord;
    // 3 rows: one column per triangle, its corners' point numbers.
    Array<int, 2> tri;
    std::vector<std::shared_ptr<Geom3>> geoms;
};

}  // namespace vngeom
