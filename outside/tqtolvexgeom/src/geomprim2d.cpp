#include "factoryrecords.h"
#include "stubkit/recorder.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqtolvexgeom/geomprim.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

namespace vngeom {

std::shared_ptr<Geom> GeomPrim::createTolvex2Part23(int a, bool b, const std::vector<double*>& points, int pointCols,
                                                    const std::vector<std::vector<int*>>& ints1,
                                                    const std::vector<int>& ints1Cols,
                                                    const std::vector<std::vector<double*>>& reals,
                                                    const std::vector<int>& realCols,
                                                    const std::vector<std::vector<int*>>& ints2,
                                                    const std::vector<int>& ints2Cols)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex2Part23", a, b, fr::rows(points, pointCols), fr::group(ints1, ints1Cols),
                   fr::group(reals, realCols), fr::group(ints2, ints2Cols));
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> GeomPrim::createTolvex2Part32(int a, bool b, const Array<double, 2>& a1, const Array<int, 2>& a2,
                                                    const Array<double, 2>& a3, const Array<int, 2>& a4,
                                                    const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                                    vnbase::Prop& options)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex2Part32", a, b, fr::matrix(a1), fr::matrix(a2), fr::matrix(a3),
                   fr::matrix(a4), curves, &options);
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> GeomPrim::createTolvex2Part31(int a, bool b, const std::vector<double*>& a1, int a1Cols,
                                                    const int*, int a2Length, const std::vector<int*>& a3,
                                                    int a3Cols, const std::vector<double*>& a4, int a4Cols,
                                                    const int*, int a5Length, const std::vector<int*>& a6,
                                                    int a6Cols,
                                                    const std::vector<std::shared_ptr<TolvexCurve2>>& curves, double t)
{
    namespace fr = tqtolvexgeom::factoryrecords;
    tqstub::record("GeomPrim::createTolvex2Part31", a, b, fr::rows(a1, a1Cols), a2Length,
                   fr::rows(a3, a3Cols), fr::rows(a4, a4Cols), a5Length, fr::rows(a6, a6Cols), curves, t);
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> GeomPrim::createRect(int c, const std::string& s, double d1, double d2, double d3, double d4)
{
    tqstub::record("GeomPrim::createRect", c, s, d1, d2, d3, d4);
    return std::make_shared<Tolvex2Part>(tqtolvexgeom::rectangleTables(d1, d2, d1 + d3, d2 + d4));
}

std::shared_ptr<Geom> GeomPrim::createEllip(int c, const std::string& s, double d1, double d2, double d3, double d4,
                                            double d5)
{
    tqstub::record("GeomPrim::createEllip", c, s, d1, d2, d3, d4, d5);
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> GeomPrim::createCircularArc(double d1, double d2, double d3, double d4, double d5, bool b1,
                                                  bool b2)
{
    tqstub::record("GeomPrim::createCircularArc", d1, d2, d3, d4, d5, b1, b2);
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> GeomPrim::createInterpolationCurve2D(vnbase::Prop& options)
{
    tqstub::record("GeomPrim::createInterpolationCurve2D", &options);
    return std::make_shared<Tolvex2Part>();
}

}  // namespace vngeom
