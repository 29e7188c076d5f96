#pragma once

#include "tqgeom/istraight.h"
#include "tqtolvexgeom/curveshapes.h"
#include "tqtolvexgeom/splineshape.h"

// The stand-in's analytic curves; the class id of each is its name. A degenerate input is
// refused with "Internal_geometry_error" and a detail naming the class. The default objects
// (for the serial factory) are the unit segment on the x axis, the unit circle and the unit
// polyline; of the splines the unit segment on the x axis.

// Parameter t in [0, |end - start|].
class TQTOLVEXGEOM_API TolvexLine2 : public tqtolvexgeom::LineShape<2>, public IStraight {
public:
    TolvexLine2();
    TolvexLine2(const vnvec::DVec2& start, const vnvec::DVec2& end);
    std::string getClassID() const override;
    void straightReserved() const override;
    // One segment from the point at start to the point at end.
    void exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                     const std::string& layer) const override;
};

class TQTOLVEXGEOM_API TolvexLine3 : public tqtolvexgeom::LineShape<3>, public IStraight {
public:
    TolvexLine3();
    TolvexLine3(const vnvec::DVec3& start, const vnvec::DVec3& end);
    std::string getClassID() const override;
    void straightReserved() const override;
};

// centre + radius (cos phi, sin phi), phi = startAngle + sign(sweep) t / radius, t in
// [0, radius |sweep|]; 0 < |sweep| <= 2 pi. An orientation-reversing map flips the sweep.
class TQTOLVEXGEOM_API TolvexArc2 : public tqtolvexgeom::TrigShape<2> {
public:
    TolvexArc2();
    TolvexArc2(const vnvec::DVec2& centre, double radius, double startAngle, double sweep);
    std::string getClassID() const override;
    // One ARC entity on the layer with the next handle, its angles in degrees counter-clockwise
    // from the start angle in [0, 360).
    void exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                     const std::string& layer) const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
};

// The same in the plane of the axes: x normalised, y made orthogonal to x and normalised.
class TQTOLVEXGEOM_API TolvexArc3 : public tqtolvexgeom::TrigShape<3> {
public:
    TolvexArc3();
    TolvexArc3(const vnvec::DVec3& centre, const vnvec::DVec3& xAxis, const vnvec::DVec3& yAxis, double radius,
               double startAngle, double sweep);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
};

// centre + R(rotation) (a cos phi, b sin phi), parameter phi in [startAngle, startAngle + sweep],
// 0 < sweep <= 2 pi; a and b non-zero (an orientation-reversing map negates b).
class TQTOLVEXGEOM_API TolvexEllipse2 : public tqtolvexgeom::TrigShape<2> {
public:
    TolvexEllipse2();
    TolvexEllipse2(const vnvec::DVec2& centre, double a, double b, double rotation, double startAngle, double sweep);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
};

// centre + a cos phi x + b sin phi y with the axes made orthonormal as for TolvexArc3.
class TQTOLVEXGEOM_API TolvexEllipse3 : public tqtolvexgeom::TrigShape<3> {
public:
    TolvexEllipse3();
    TolvexEllipse3(const vnvec::DVec3& centre, const vnvec::DVec3& xAxis, const vnvec::DVec3& yAxis, double a,
                   double b, double startAngle, double sweep);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
};

// At least two points, no two consecutive ones equal.
class TQTOLVEXGEOM_API TolvexPolyline2 : public tqtolvexgeom::PolylineShape<2> {
public:
    TolvexPolyline2();
    explicit TolvexPolyline2(const std::vector<vnvec::DVec2>& points);
    std::string getClassID() const override;
    // Its pieces between start and end as segments, in the order from start to end.
    void exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                     const std::string& layer) const override;
};

class TQTOLVEXGEOM_API TolvexPolyline3 : public tqtolvexgeom::PolylineShape<3> {
public:
    TolvexPolyline3();
    explicit TolvexPolyline3(const std::vector<vnvec::DVec3>& points);
    std::string getClassID() const override;
};

// A Bezier curve of 2 to 4 control points over [0, 1]: the B-spline with degree + 1 knots at 0
// and at 1. Empty weights for a polynomial curve, else one positive weight per control point.
class TQTOLVEXGEOM_API TolvexBezier2 : public tqtolvexgeom::SplineShape<2> {
public:
    TolvexBezier2();
    TolvexBezier2(const std::vector<vnvec::DVec2>& ctrl, const std::vector<double>& weights);
    std::string getClassID() const override;
    // The piece between start and end, in the order from start to end: of degree 1 as one
    // segment; rational quadratic and circular as one ARC entity (as TolvexArc2 writes it); else
    // as one SPLINE entity of the same degree, the knots degree + 1 times 0 and 1, the piece's
    // weights and control points (the curve's own over [0, 1]); each entity on the layer with the
    // next handle.
    void exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                     const std::string& layer) const override;

protected:
    void setUp(const std::vector<double>& record) override;
};

class TQTOLVEXGEOM_API TolvexBezier3 : public tqtolvexgeom::SplineShape<3> {
public:
    TolvexBezier3();
    TolvexBezier3(const std::vector<vnvec::DVec3>& ctrl, const std::vector<double>& weights);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
};

// A B-spline curve of degree 1 to 3 over [knots[degree], knots[number of control points]];
// weights as for the Bezier curves.
class TQTOLVEXGEOM_API TolvexBSpline2 : public tqtolvexgeom::SplineShape<2> {
public:
    TolvexBSpline2();
    TolvexBSpline2(int degree, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl,
                   const std::vector<double>& weights);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
};

class TQTOLVEXGEOM_API TolvexBSpline3 : public tqtolvexgeom::SplineShape<3> {
public:
    TolvexBSpline3();
    TolvexBSpline3(int degree, const std::vector<double>& knots, const std::vector<vnvec::DVec3>& ctrl,
                   const std::vector<double>& weights);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
};
