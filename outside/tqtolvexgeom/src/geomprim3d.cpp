#include "factoryrecords.h"
#include "stubkit/recorder.h"
#include "tqtolvexgeom/geomprim.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

namespace vngeom {

std::shared_ptr<Geom> GeomPrim::createTolvex3Part55(
    int a, bool b, const Array<double, 2>& r1, const Array<int, 2>& n1, const Array<double, 2>& r2,
    const Array<int, 2>& n2, const Array<double, 2>& r3, const Array<int, 2>& n3, const Array<double, 2>& r4,
    const Array<int, 2>& n4, const Array<double, 2>& r5, const Array<int, 2>& n5,
    const std::vector<std::shared_ptr<TolvexCurve3>>& curves3, const std::vector<std::shared_ptr<TolvexSurf>>& surfs,
    const std::vector<std::shared_ptr<TolvexCurve2>>& curves2, vnbase::Prop& options)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex3Part55", a, b, fr::matrix(r1), fr::matrix(n1), fr::matrix(r2),
                   fr::matrix(n2), fr::matrix(r3), fr::matrix(n3), fr::matrix(r4), fr::matrix(n4), fr::matrix(r5),
                   fr::matrix(n5), curves3, surfs, curves2, &options);
    return std::make_shared<Tolvex3Part>(tqtolvexgeom::KernelArrays{r1, n1, r2, n2, r3, n3, curves2});
}

std::shared_ptr<Geom> GeomPrim::createTolvex3Part32(
    int a, bool b, const Array<double, 2>& r1, const Array<int, 2>& n1, const Array<double, 2>& r2,
    const Array<int, 2>& n2, const Array<double, 2>& r3, const Array<int, 2>& n3, const Array<double, 2>& r4,
    const Array<int, 2>& n4, const Array<double, 2>& r5, const Array<int, 2>& n5,
    const std::vector<std::shared_ptr<GeomMfd>>& mfds, const std::vector<std::shared_ptr<TolvexCurve2>>& curves2,
    vnbase::Prop& options)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex3Part32", a, b, fr::matrix(r1), fr::matrix(n1), fr::matrix(r2),
                   fr::matrix(n2), fr::matrix(r3), fr::matrix(n3), fr::matrix(r4), fr::matrix(n4), fr::matrix(r5),
                   fr::matrix(n5), mfds, curves2, &options);
    return std::make_shared<Tolvex3Part>(tqtolvexgeom::KernelArrays{r1, n1, r2, n2, r3, n3, curves2});
}

std::shared_ptr<Geom> GeomPrim::createTolvex3Part31(
    int a, bool b, const std::vector<double*>& a1, int a1Cols, const int*, int a2Length, const std::vector<int*>& a3,
    int a3Cols, const std::vector<double*>& a4, int a4Cols, const std::vector<int*>& a5, int a5Cols,
    const std::vector<int*>& a6, int a6Cols, const std::vector<int*>& a7, int a7Cols, const std::vector<int*>& a8,
    int a8Cols, const std::vector<std::shared_ptr<TolvexCurve2>>& curves2,
    const std::vector<std::shared_ptr<GeomMfd>>& mfds, double t)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex3Part31", a, b, fr::rows(a1, a1Cols), a2Length, fr::rows(a3, a3Cols),
                   fr::rows(a4, a4Cols), fr::rows(a5, a5Cols), fr::rows(a6, a6Cols), fr::rows(a7, a7Cols),
                   fr::rows(a8, a8Cols), curves2, mfds, t);
    return std::make_shared<Tolvex3Part>();
}

std::shared_ptr<Geom> GeomPrim::createBlock(int c, const std::string& s, double d1, double d2, double d3)
{
    tqstub::record("GeomPrim::createBlock", c, s, d1, d2, d3);
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(d1, d2, d3)));
}

std::shared_ptr<Geom> GeomPrim::createSphere(int c, const std::string& s)
{
    tqstub::record("GeomPrim::createSphere", c, s);
    return std::make_shared<Tolvex3Part>();
}

std::shared_ptr<Geom> GeomPrim::createTorus(int c, const std::string& s, double d1, double d2, double d3)
{
    tqstub::record("GeomPrim::createTorus", c, s, d1, d2, d3);
    return std::make_shared<Tolvex3Part>();
}

std::shared_ptr<Geom> GeomPrim::createCone(int c, const std::string& s, std::shared_ptr<Tolvex2Part> profile,
                                           double d1, double d2)
{
    tqstub::record("GeomPrim::createCone", c, s, static_cast<const Geom*>(profile.get()), d1, d2);
    return std::make_shared<Tolvex3Part>();
}

std::shared_ptr<Geom> GeomPrim::createCone(int c, double d1, double d2, double d3)
{
    tqstub::record("GeomPrim::createCone", c, d1, d2, d3);
    return std::make_shared<Tolvex3Part>();
}

std::shared_ptr<Geom> GeomPrim::createInterpolationCurve3D(vnbase::Prop& options)
{
    tqstub::record("GeomPrim::createInterpolationCurve3D", &options);
    return std::make_shared<Tolvex3Part>();
}

}  // namespace vngeom
