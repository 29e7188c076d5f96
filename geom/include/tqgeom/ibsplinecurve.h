#pragma once

#include "tqgeom/tqgeom_export.h"

#include <vector>

// A native curve in B-spline form, found on a curve by a dynamic type test.
class TQGEOM_API IBSplineCurve {
public:
    virtual ~IBSplineCurve();

    // When false every weight counts as 1.
    virtual bool isRational() const = 0;
    virtual int getDegree() const = 0;
    // Every knot, end multiplicities included.
    virtual const std::vector<double>& getKnots() const = 0;
    virtual int getNumCtrlPoints() const = 0;
    // Coordinate j (0 = x, 1 = y, 2 = z) of control point i.
    virtual double getCtrlPointCoord(int i, int j) const = 0;
    // An operation of the outside kernel that nothing in the system calls.
    virtual void splineReserved() const = 0;
    virtual double getWeight(int i) const = 0;
};
