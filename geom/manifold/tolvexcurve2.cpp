/*
 * Provides stock answers for 2D curves: a bounded, non-periodic parameter interval, no degree
 * change, and exceptions for subdivision, embedding and DXF export. Only the evaluated box and the
 * scaling do real work, through the templates shared with the 3D curve.
 */
#include "tqgeom/tolvexcurve2.h"

#include "nativedefaults.h"
#include "tqgeom/tolvexcurve3.h"

#include <climits>
#include <limits>

namespace {
constexpr const char* TOLVEXCURVE2_SOURCE = "tolvexcurve2";
}

TolvexCurve2::~TolvexCurve2() = default;

bool TolvexCurve2::isPeriodic(int) const { return false; }
bool TolvexCurve2::getParFlag() const { return false; }
// Infinity stands for no period; curveEvaluatedBox tests for a finite period and so samples the
// whole parameter box.
double TolvexCurve2::getPeriod(int) const { return std::numeric_limits<double>::infinity(); }
bool TolvexCurve2::isUnbounded(int) const { return false; }
bool TolvexCurve2::isParBoxDomain() const { return true; }

// The result is an empty pointer, not an exception, so callers must test it.
std::shared_ptr<TolvexCurve2> TolvexCurve2::changeDegree(int) const { return {}; }

void TolvexCurve2::subDivide(const Array<double, 2>&, std::vector<std::shared_ptr<TolvexCurve2>>&) const
{
    throw vnbase::Exception(TOLVEXCURVE2_SOURCE, __LINE__, "Internal_error_geometry_decomposition");
}

void TolvexCurve2::kernelHook4() const {}

std::shared_ptr<TolvexCurve3> TolvexCurve2::embed(const vngeom::Transform&) const
{
    throw vnbase::Exception(TOLVEXCURVE2_SOURCE, __LINE__, "Cannot_embed_this_geometry_representation");
}

void TolvexCurve2::exportDxf2D(double, double, std::ostream&, DxfWriter&, int&, const std::string&) const
{
    throw vnbase::Exception(TOLVEXCURVE2_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_manifold");
}

int TolvexCurve2::kernelQuery10() const { return 0; }
int TolvexCurve2::kernelQuery17() const { return 0; }
int TolvexCurve2::kernelQuery18() const { return 1; }
int TolvexCurve2::kernelQuery19() const { return 1; }
int TolvexCurve2::kernelQuery20() const { return INT_MAX; }

std::shared_ptr<vngeom::Box> TolvexCurve2::getEvaluatedBox(const vngeom::Box& parBox) const
{
    // With 100 mesh points this takes 50 samples, with 22 or fewer 11. The box encloses the
    // samples, and the curve may bulge out between them.
    return vngeom::manifold_detail::curveEvaluatedBox<2>(*this, parBox, TOLVEXCURVE2_SOURCE, __LINE__);
}

int TolvexCurve2::kernelQuery22() const { return 1; }
void TolvexCurve2::kernelHook23() const {}
void TolvexCurve2::kernelHook25() const {}
void TolvexCurve2::kernelHook26() const {}

// The factor applied is the reciprocal: s = 4 shrinks the curve to a quarter.
void TolvexCurve2::scale(double s) { vngeom::manifold_detail::scaleManifold(*this, s); }
