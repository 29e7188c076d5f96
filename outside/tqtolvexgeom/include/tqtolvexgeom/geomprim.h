#pragma once

#include "tqtolvexgeom/parttables.h"

#include "tqarray/array.h"

#include <memory>
#include <string>
#include <vector>

class Geom;
class GeomMfd;
class Tolvex2Part;
class TolvexCurve2;
class TolvexCurve3;
class TolvexSurf;

namespace vnbase {
class Prop;
}

namespace vngeom {

// The stand-in's factories of kernel parts.
class TQTOLVEXGEOM_API GeomPrim {
public:
    // Records its call; a new empty Tolvex2Part for sdim 2, an empty Tolvex3Part for any other
    // value, of the object type (checked as setType checks it).
    static std::shared_ptr<Geom> createTolvexPart(int sdim, int type);
    // An empty assembly: Geom1Assembly for sdim 1, Geom2Assembly for 2, else Geom3Assembly.
    static std::shared_ptr<Geom> createGeomAssembly(int sdim, int type);
    // Record their calls; an empty Geom2Virtual or Geom3Virtual of the object type.
    static std::shared_ptr<Geom> createVirtual2D(int type);
    static std::shared_ptr<Geom> createVirtual3D(int type);

    // A Geom1Part from n coordinates (tolerance 1e-10 where none is given) and, where rows are
    // given, their up/down rows of length m; m other than n is "Irregular_number_of_columns"
    // before anything is built. Each records type, n, the rows as "<rows>x<m>" and the tolerance.
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n);
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n,
                                                 const std::vector<int*>& upDown, int m);
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n,
                                                 const std::vector<int*>& upDown, int m, double tol);

    // 2D parts from the three table formats: each records its arguments (a row list as
    // "<rows>x<columns>", a vector as its length, a matrix as "<rows>x<cols>", curves as their
    // pointers) and returns an empty Tolvex2Part.
    static std::shared_ptr<Geom> createTolvex2Part23(int a, bool b, const std::vector<double*>& points, int pointCols,
                                                     const std::vector<std::vector<int*>>& ints1,
                                                     const std::vector<int>& ints1Cols,
                                                     const std::vector<std::vector<double*>>& reals,
                                                     const std::vector<int>& realCols,
                                                     const std::vector<std::vector<int*>>& ints2,
                                                     const std::vector<int>& ints2Cols);
    static std::shared_ptr<Geom> createTolvex2Part32(int a, bool b, const Array<double, 2>& a1,
                                                     const Array<int, 2>& a2, const Array<double, 2>& a3,
                                                     const Array<int, 2>& a4,
                                                     const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                                     vnbase::Prop& options);
    static std::shared_ptr<Geom> createTolvex2Part31(int a, bool b, const std::vector<double*>& a1, int a1Cols,
                                                     const int* a2, int a2Length, const std::vector<int*>& a3,
                                                     int a3Cols, const std::vector<double*>& a4, int a4Cols,
                                                     const int* a5, int a5Length, const std::vector<int*>& a6,
                                                     int a6Cols,
                                                     const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                                     double t);

    // The axis-parallel rectangle with the corner (d1, d2) and the sides d3 and d4; recorded.
    static std::shared_ptr<Geom> createRect(int c, const std::string& s, double d1, double d2, double d3, double d4);
    // Recorded; an empty Tolvex2Part each.
    static std::shared_ptr<Geom> createEllip(int c, const std::string& s, double d1, double d2, double d3, double d4,
                                             double d5);
    static std::shared_ptr<Geom> createCircularArc(double d1, double d2, double d3, double d4, double d5, bool b1,
                                                   bool b2);
    static std::shared_ptr<Geom> createInterpolationCurve2D(vnbase::Prop& options);

    // 3D parts from kernel arrays in three layouts: each records its arguments (a matrix as
    // "<rows>x<cols>", a row list as "<rows>x<columns>", a vector as its length, handle lists as
    // their pointers) and returns an empty Tolvex3Part; those of the 55 and 32 layouts keep copies
    // of r1, n1, r2, n2, r3 and n3 and the 2D curves as the part's kernel arrays.
    static std::shared_ptr<Geom> createTolvex3Part55(
        int a, bool b, const Array<double, 2>& r1, const Array<int, 2>& n1, const Array<double, 2>& r2,
        const Array<int, 2>& n2, const Array<double, 2>& r3, const Array<int, 2>& n3, const Array<double, 2>& r4,
        const Array<int, 2>& n4, const Array<double, 2>& r5, const Array<int, 2>& n5,
        const std::vector<std::shared_ptr<TolvexCurve3>>& curves3, const std::vector<std::shared_ptr<TolvexSurf>>& surfs,
        const std::vector<std::shared_ptr<TolvexCurve2>>& curves2, vnbase::Prop& options);
    static std::shared_ptr<Geom> createTolvex3Part32(
        int a, bool b, const Array<double, 2>& r1, const Array<int, 2>& n1, const Array<double, 2>& r2,
        const Array<int, 2>& n2, const Array<double, 2>& r3, const Array<int, 2>& n3, const Array<double, 2>& r4,
        const Array<int, 2>& n4, const Array<double, 2>& r5, const Array<int, 2>& n5,
        const std::vector<std::shared_ptr<GeomMfd>>& mfds, const std::vector<std::shared_ptr<TolvexCurve2>>& curves2,
        vnbase::Prop& options);
    static std::shared_ptr<Geom> createTolvex3Part31(
        int a, bool b, const std::vector<double*>& a1, int a1Cols, const int* a2, int a2Length,
        const std::vector<int*>& a3, int a3Cols, const std::vector<double*>& a4, int a4Cols,
        const std::vector<int*>& a5, int a5Cols, const std::vector<int*>& a6, int a6Cols, const std::vector<int*>& a7,
        int a7Cols, const std::vector<int*>& a8, int a8Cols, const std::vector<std::shared_ptr<TolvexCurve2>>& curves2,
        const std::vector<std::shared_ptr<GeomMfd>>& mfds, double t);

    // The axis-parallel box with its corner at the origin and the sides d1, d2 and d3; recorded.
    static std::shared_ptr<Geom> createBlock(int c, const std::string& s, double d1, double d2, double d3);
    // Recorded (the 2D part as its pointer); an empty Tolvex3Part each.
    static std::shared_ptr<Geom> createSphere(int c, const std::string& s);
    static std::shared_ptr<Geom> createTorus(int c, const std::string& s, double d1, double d2, double d3);
    static std::shared_ptr<Geom> createCone(int c, const std::string& s, std::shared_ptr<Tolvex2Part> profile,
                                            double d1, double d2);
    static std::shared_ptr<Geom> createCone(int c, double d1, double d2, double d3);
    static std::shared_ptr<Geom> createInterpolationCurve3D(vnbase::Prop& options);
};

}  // namespace vngeom
