// Reads an STL file into 3D geometry and prints its entity counts and bounds.
//   stlinfo <file.stl>
#include "tqgeom/geom3.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/stlreader.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqutil/exception.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: stlinfo <file.stl>\n");
        return 2;
    }
    // Start-up, once per process: the base library, the geometry kernel, and the kernel
    // library (here the stand-in), which installs the utilities that make 2D and 3D objects.
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    initializeTolvexGeom();
    try {
        vngeom::StlReader reader(std::filesystem::path(argv[1]).wstring());
        vnbase::Prop options;
        vnutil::RunInfo run;
        reader.convertToGeoms(options, run);
        for (const auto& geom : reader.getGeoms()) {
            double bounds[6];
            geom->getBounds(bounds, false);
            std::printf("vertices %d edges %d faces %d domains %d\n", geom->getNumVtx(), geom->getNumEdg(),
                        geom->getNumFac(), geom->getNumDom());
            std::printf("bounds %g %g %g to %g %g %g\n", bounds[0], bounds[2], bounds[4], bounds[1], bounds[3],
                        bounds[5]);
        }
    } catch (const vnbase::Exception& e) {
        // The whole failure: each level's key with its parameters and detail (here the file name).
        std::fprintf(stderr, "stlinfo: %s", e.toString().c_str());
        return 1;
    }
    return 0;
}
