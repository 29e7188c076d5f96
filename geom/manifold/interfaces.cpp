/*
 * Defines the defaulted destructors of three geometry classes out of line.
 */
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/ibsplinesurf.h"
#include "tqgeom/istraight.h"

IBSplineCurve::~IBSplineCurve() = default;
IBSplineSurf::~IBSplineSurf() = default;
IStraight::~IStraight() = default;
