#include "ibsplinecurve.h"
#include "ibsplinesurf.h"
#include "istraight.h"

IBSplineCurve::~IBSplineCurve() = default;
IBSplineSurf::~IBSplineSurf() = default;
IStraight::~IStraight() = default;
