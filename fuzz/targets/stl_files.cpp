// STL files, as the mesh import reads them (ASCII, then binary in either byte order); a soup of
// up to 256 triangles is then repaired as the import does: snapped and freed of degenerate
// triangles.
#include "fuzztarget.h"
#include "inputfile.h"
#include "startup.h"
#include "tqarray/array.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/stlreader.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <cstddef>
#include <memory>

namespace {

void checkStlCorners(const vngeom::StlReader& reader)
{
    for (const auto& t : reader.tris) {
        if (t.solid < 0 || static_cast<std::size_t>(t.solid) >= reader.solidNames.size())
            tqfuzz::broken("triangle of no solid");
        for (const int c : t.corner)
            if (c < 0 || static_cast<std::size_t>(c) >= reader.pts.size()) tqfuzz::broken("corner beyond the points");
    }
}

void repairStl(vngeom::StlReader& reader)
{
    vnbase::Prop prop, tolerances;
    vngeom::GeomMeshImport::checkGeomImport(prop, 3, false);
    vnutil::RunInfo run;
    vnutil::RunLog log(run, true, false);
    reader.snapVertices(prop, tolerances, log);
    const double a = tolerances.getDouble("stltolabs");
    vngeom::StlReader::removeDegeneratedTriangles(reader.pts, reader.tris, a * a);
    checkStlCorners(reader);
    Array<double, 2> points;
    Array<int, 2> triangles;
    reader.getArrays(points, triangles);
}

}  // namespace

TQ_FUZZ_TARGET(stl_files)
{
    tqfuzz::startUpGeometry();
    const tqfuzz::InputFile file(data, size, ".stl");
    std::unique_ptr<vngeom::StlReader> reader;
    tqfuzz::refusing([&] { reader = std::make_unique<vngeom::StlReader>(file.path.wstring()); });
    if (!reader) return 0;
    if (reader->pts.size() != 3 * reader->tris.size()) tqfuzz::broken("not three points per triangle");
    checkStlCorners(*reader);
    if (reader->tris.size() <= 256) tqfuzz::refusing([&] { repairStl(*reader); });
    return 0;
}
