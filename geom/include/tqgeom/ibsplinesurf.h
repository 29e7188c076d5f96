#pragma once

#include "tqgeom/tqgeom_export.h"

// A native surface in B-spline form. Its operations belong to the outside kernel; nothing in
// the system calls them.
class TQGEOM_API IBSplineSurf {
public:
    virtual ~IBSplineSurf();

    virtual void surfSplineReserved1() const = 0;
    virtual void surfSplineReserved2() const = 0;
    virtual void surfSplineReserved3() const = 0;
    virtual void surfSplineReserved4() const = 0;
    virtual void surfSplineReserved5() const = 0;
    virtual void surfSplineReserved6() const = 0;
};
