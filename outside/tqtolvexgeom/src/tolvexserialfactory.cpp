/*
 * Maps class names to functions that default-construct the matching curve, surface or part, so
 * that an object can be created from its name alone. create looks the name up in one table; a
 * class missing from it cannot be created here.
 */
#include "tqtolvexgeom/tolvexserialfactory.h"

#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/sweptsurfaces.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexbsplinesurf.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <functional>
#include <map>

namespace tqtolvexgeom {

namespace {

// Gives the constructors of different classes one common function type, which the table needs. T
// must have a default constructor and derive from Serializable.
template <typename T>
std::shared_ptr<vnbase::Serializable> make()
{
    return std::make_shared<T>();
}

// Built on the first call and kept, so iterators from separate calls belong to the same table. The
// keys must equal the names getClassID returns, which need not be the C++ names: TolvexPart2 makes
// a Tolvex2Part.
const std::map<std::string, std::shared_ptr<vnbase::Serializable> (*)()>& makers()
{
    static const std::map<std::string, std::shared_ptr<vnbase::Serializable> (*)()> table = {
        {"TolvexLine2", make<TolvexLine2>},         {"TolvexLine3", make<TolvexLine3>},
        {"TolvexArc2", make<TolvexArc2>},           {"TolvexArc3", make<TolvexArc3>},
        {"TolvexEllipse2", make<TolvexEllipse2>},   {"TolvexEllipse3", make<TolvexEllipse3>},
        {"TolvexPolyline2", make<TolvexPolyline2>}, {"TolvexPolyline3", make<TolvexPolyline3>},
        {"TolvexBezier2", make<TolvexBezier2>},     {"TolvexBezier3", make<TolvexBezier3>},
        {"TolvexBSpline2", make<TolvexBSpline2>},   {"TolvexBSpline3", make<TolvexBSpline3>},
        {"TolvexPlane", make<TolvexPlane>},         {"TolvexCylinder", make<TolvexCylinder>},
        {"TolvexCone", make<TolvexCone>},           {"TolvexSphere", make<TolvexSphere>},
        {"TolvexTorus", make<TolvexTorus>},         {"TolvexBSplineSurf", make<TolvexBSplineSurf>},
        {"TolvexExtrusionSurf", make<TolvexExtrusionSurf>},
        {"TolvexRevolutionSurf", make<TolvexRevolutionSurf>},
        {"TolvexMappedCurve2", make<TolvexMappedCurve2>},
        {"TolvexMappedCurve3", make<TolvexMappedCurve3>},
        {"TolvexMappedSurf", make<TolvexMappedSurf>},
        {"TolvexPart2", make<Tolvex2Part>},
        {"TolvexPart3", make<Tolvex3Part>},
    };
    return table;
}

}  // namespace

// The match is exact, including case. An unknown name gives a null pointer, not an exception, so
// callers must test the result. The second argument is ignored.
std::shared_ptr<vnbase::Serializable> TolvexSerialFactory::create(std::string classId, vnboost::any&)
{
    const auto found = makers().find(classId);
    return found == makers().end() ? nullptr : found->second();
}

TolvexSerialFactory::~TolvexSerialFactory() = default;

}  // namespace tqtolvexgeom
