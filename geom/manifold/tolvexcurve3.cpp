/*
 * Provides the same kind of stock answers for 3D curves, where conversion to 2D and subdivision
 * throw and a degree change yields nothing. Box and scaling rely on the curve's own evalDeriv,
 * getMeshResPoints and transform.
 */
#include "tqgeom/tolvexcurve3.h"

#include "nativedefaults.h"
#include "tqgeom/tolvexcurve2.h"

#include <limits>

namespace {
constexpr const char* TOLVEXCURVE3_SOURCE = "tolvexcurve3";
}

TolvexCurve3::~TolvexCurve3() = default;

bool TolvexCurve3::isPeriodic(int) const { return false; }
bool TolvexCurve3::getParFlag() const { return false; }
// A finite value here would make getEvaluatedBox sample one period from 0 whenever it fits in the
// parameter box.
double TolvexCurve3::getPeriod(int) const { return std::numeric_limits<double>::infinity(); }
bool TolvexCurve3::isUnbounded(int) const { return false; }
bool TolvexCurve3::isParBoxDomain() const { return true; }

// Callers get an empty pointer whatever degree they ask for.
std::shared_ptr<TolvexCurve3> TolvexCurve3::changeDegree(int) const { return {}; }

void TolvexCurve3::subDivide(const Array<double, 2>&, std::vector<std::shared_ptr<TolvexCurve3>>&) const
{
    throw vnbase::Exception(TOLVEXCURVE3_SOURCE, __LINE__, "Internal_error_geometry_decomposition");
}

std::shared_ptr<TolvexCurve2> TolvexCurve3::convertTo2D() const
{
    throw vnbase::Exception(TOLVEXCURVE3_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_manifold");
}

void TolvexCurve3::kernelHook8() const {}
int TolvexCurve3::kernelQuery9() const { return 0; }
int TolvexCurve3::kernelQuery16() const { return 0; }
int TolvexCurve3::kernelQuery17() const { return 1; }
int TolvexCurve3::kernelQuery18() const { return 1; }

std::shared_ptr<vngeom::Box> TolvexCurve3::getEvaluatedBox(const vngeom::Box& parBox) const
{
    // The 3 sizes the buffer that evalDeriv writes into, so it must match the space dimension. A
    // zero-dimensional parBox gives an empty box, and one of two or more dimensions throws.
    return vngeom::manifold_detail::curveEvaluatedBox<3>(*this, parBox, TOLVEXCURVE3_SOURCE, __LINE__);
}

void TolvexCurve3::kernelHook20() const {}
void TolvexCurve3::kernelHook22() const {}
void TolvexCurve3::kernelHook23() const {}

// Works in place through transform; s must not be 0, since the factor is 1 / s.
void TolvexCurve3::scale(double s) { vngeom::manifold_detail::scaleManifold(*this, s); }
