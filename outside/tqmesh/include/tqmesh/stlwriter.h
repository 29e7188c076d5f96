#pragma once

#include "tqmesh/export.h"
#include "tqdatacarrier/fwd.h"

#include <memory>
#include <string>
#include <vector>

class Mesh;
namespace vnbase {
class Prop;
}

namespace vnmesh {

// Writes ASCII STL files of one solid per list element.
class TQMESH_API StlWriter {
public:
    // Records "vnmesh::StlWriter::write(path, meshes, names, #props)", then writes one solid per
    // mesh: the complete "tri" elements and each complete "quad" as two triangles, with unit
    // normals (0 0 0 for a degenerate triangle), 0 for coordinates past the space dimension. An
    // empty pointer gives an empty solid. Solid i is named by names[i] in UTF-8, "solid" and i
    // when there is no such name. A path that cannot be created fails with "Cannot_open_file"
    // and the path as detail; a failed stream is "Error_writing_file".
    static void write(const std::wstring& path, const std::vector<std::shared_ptr<Mesh>>& meshes,
                      const std::vector<std::wstring>& names, vnbase::Prop& props);
    // As above for render objects, which hold no triangles: every solid is empty.
    static void write(const std::wstring& path,
                      const std::vector<std::shared_ptr<vndatacarrier::RenderDraw3D>>& objects,
                      const std::vector<std::wstring>& names, vnbase::Prop& props);
};

}  // namespace vnmesh
