#include "tqtolvexgeom/geomprim.h"

#include "factoryrecords.h"
#include "stubkit/recorder.h"
#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

namespace vngeom {

namespace {

constexpr double defaultGeom1Tolerance = 1e-10;

std::shared_ptr<Geom> geom1Part(int type, const double* coords, int n, const std::vector<int*>& upDown, int m,
                                double tol)
{
    if (upDown.empty()) return std::make_shared<Geom1Part>(type, coords, n, tol);
    if (m != n) throw vnbase::Exception("geomprim", __LINE__, "Irregular_number_of_columns");
    return std::make_shared<Geom1Part>(type, coords, n, upDown, m, tol);
}

}  // namespace

std::shared_ptr<Geom> GeomPrim::createTolvexPart(int sdim, int type)
{
    tqstub::record("GeomPrim::createTolvexPart", sdim, type);
    std::shared_ptr<Geom> part;
    if (sdim == 2)
        part = std::make_shared<Tolvex2Part>();
    else
        part = std::make_shared<Tolvex3Part>();
    part->setType(type);
    return part;
}

std::shared_ptr<Geom> GeomPrim::createGeomAssembly(int sdim, int type)
{
    tqstub::record("GeomPrim::createGeomAssembly", sdim, type);
    if (sdim == 1) return std::make_shared<Geom1Assembly>(type);
    if (sdim == 2) return std::make_shared<Geom2Assembly>(type);
    return std::make_shared<Geom3Assembly>(type);
}

std::shared_ptr<Geom> GeomPrim::createVirtual2D(int type)
{
    tqstub::record("GeomPrim::createVirtual2D", type);
    return std::make_shared<Geom2Virtual>(type);
}

std::shared_ptr<Geom> GeomPrim::createVirtual3D(int type)
{
    tqstub::record("GeomPrim::createVirtual3D", type);
    return std::make_shared<Geom3Virtual>(type);
}

std::shared_ptr<Geom> GeomPrim::createGeom1Part(int type, const double* coords, int n)
{
    tqstub::record("GeomPrim::createGeom1Part", type, n);
    return geom1Part(type, coords, n, {}, 0, defaultGeom1Tolerance);
}

std::shared_ptr<Geom> GeomPrim::createGeom1Part(int type, const double* coords, int n,
                                                const std::vector<int*>& upDown, int m)
{
    tqstub::record("GeomPrim::createGeom1Part", type, n, tqtolvexgeom::factoryrecords::rows(upDown, m));
    return geom1Part(type, coords, n, upDown, m, defaultGeom1Tolerance);
}

std::shared_ptr<Geom> GeomPrim::createGeom1Part(int type, const double* coords, int n,
                                                const std::vector<int*>& upDown, int m, double tol)
{
    tqstub::record("GeomPrim::createGeom1Part", type, n, tqtolvexgeom::factoryrecords::rows(upDown, m), tol);
    return geom1Part(type, coords, n, upDown, m, tol);
}

}  // namespace vngeom
