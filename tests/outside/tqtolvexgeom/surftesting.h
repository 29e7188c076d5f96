/*
 * Reads a surface's position with its first and second partial derivatives in one call, and
 * compares vectors by the length of their difference.
 */
#pragma once

#include "storedrecord.h"
#include "tqgeom/geomsurf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Helpers of the stand-in's surface tests.

struct SurfJet {
    vnvec::DVec3 x, xu, xv, xuu, xuv, xvv;
};

inline SurfJet jetAt(const GeomSurf& s, double u, double v)
{
    SurfJet j;
    s.evalDeriv(2, &j.x, &j.xu, &j.xv, &j.xuu, &j.xuv, &j.xvv, u, v);
    return j;
}

inline void expectNear(const vnvec::DVec3& a, const vnvec::DVec3& b, double tol, const std::string& what)
{
    // A NaN length fails this comparison too.
    EXPECT_LE((a - b).norm(), tol) << what << ": " << a << " against " << b;
}

