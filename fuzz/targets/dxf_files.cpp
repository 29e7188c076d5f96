// DXF files, as the import reads them: the reader, then the conversion of every layer into 2D
// geometry objects through the kernel stand-in.
#include "fuzztarget.h"
#include "inputfile.h"
#include "startup.h"
#include "tqgeom/dxfreader.h"
#include "tqgeom/geom.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <memory>

TQ_FUZZ_TARGET(dxf_files)
{
    tqfuzz::startUpGeometry();
    static const bool geometry = (vngeom::initializeGeom(), true);
    (void)geometry;
    const tqfuzz::InputFile file(data, size, ".dxf");
    std::unique_ptr<vngeom::DxfReader> reader;
    tqfuzz::refusing([&] { reader = std::make_unique<vngeom::DxfReader>(file.path.wstring()); });
    if (!reader) return 0;
    if (static_cast<std::size_t>(reader->getLayerCount()) != reader->layers.size())
        tqfuzz::broken("layer register and list differ");
    tqfuzz::refusing([&] {
        vnbase::Prop options;
        vnutil::RunInfo run;
        reader->convertToGeoms(options, run);
        for (const auto& g : reader->getGeoms())
            if (!g || g->getSDim() != 2) tqfuzz::broken("an imported object that is not 2D");
    });
    return 0;
}
