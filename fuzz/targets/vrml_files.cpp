// VRML 1.0 files, as the mesh import reads them: the points of the Coordinate3 nodes and the
// triangles of the IndexedFaceSet nodes.
#include "fuzztarget.h"
#include "inputfile.h"
#include "tqgeom/vrmlreader.h"

#include <cstddef>
#include <memory>

TQ_FUZZ_TARGET(vrml_files)
{
    const tqfuzz::InputFile file(data, size, ".wrl");
    std::unique_ptr<vngeom::VrmlReader> reader;
    tqfuzz::refusing([&] { reader = std::make_unique<vngeom::VrmlReader>(file.path.wstring()); });
    if (!reader) return 0;
    if (reader->ptCoord.dim(0) != 3 || reader->ptCoord.dim(1) == 0 || reader->tri.dim(0) != 3)
        tqfuzz::broken("point or triangle rows");
    for (std::size_t t = 0; t < reader->tri.dim(1); ++t)
        for (std::size_t k = 0; k < 3; ++k)
            if (reader->tri(k, t) < 0 || static_cast<std::size_t>(reader->tri(k, t)) >= reader->ptCoord.dim(1))
                tqfuzz::broken("corner beyond the points");
    return 0;
}
