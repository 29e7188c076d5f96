#include "tqgeom/geomserialfactory.h"

#include "tqgeom/geom0.h"
#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/selectionserializable.h"
#include "tqutil/utilserialfactory.h"

#include <utility>

namespace vngeom {

namespace {

using Creator = std::shared_ptr<vnbase::Serializable> (*)(vnboost::any& argument);

// An object of class C, empty or built from the object the argument points to.
template <typename C, typename From>
std::shared_ptr<vnbase::Serializable> make(vnboost::any& argument)
{
    if (argument.empty())
        return std::make_shared<C>();
    return std::make_shared<C>(vnboost::any_cast<std::shared_ptr<From>>(argument));
}

// An object of class C, empty or a copy of the object the argument points to; a null pointer
// counts as no argument.
template <typename C>
std::shared_ptr<vnbase::Serializable> copy(vnboost::any& argument)
{
    const auto source = argument.empty() ? nullptr : vnboost::any_cast<std::shared_ptr<C>>(argument);
    return source ? std::make_shared<C>(*source) : std::make_shared<C>();
}

// A new empty object of class C; the argument is not examined.
template <typename C>
std::shared_ptr<vnbase::Serializable> fresh(vnboost::any&)
{
    return std::make_shared<C>();
}

struct GeomserialfactoryRow {
    const char* classId;
    Creator create;
};

// The rows in their fixed order of matching.
const GeomserialfactoryRow rows[] = {
    {"AssocAttrib", make<AssocAttrib, GeomAssoc>},
    {"ExtAssocAttrib", make<ExtAssocAttrib, GeomAssoc>},
    {"AssocHistoryAttrib", make<AssocHistoryAttrib, AssocHistory>},
    {"Geom0", copy<Geom0>},
    {"Geom1", copy<Geom1Part>},
    {"Geom1Assembly", copy<Geom1Assembly>},
    {"Geom2Assembly", copy<Geom2Assembly>},
    {"Geom2Virtual", copy<Geom2Virtual>},
    {"Geom3Assembly", copy<Geom3Assembly>},
    {"Geom3Virtual", copy<Geom3Virtual>},
    {"Selection", copy<SelectionSerializable>},
    {"GeomManager", fresh<GeomManager>},
};

}  // namespace

GeomSerialFactory::~GeomSerialFactory() = default;

std::shared_ptr<vnbase::Serializable> GeomSerialFactory::create(std::string classId, vnboost::any& argument)
{
    return createStatic(std::move(classId), argument);
}

std::shared_ptr<vnbase::Serializable> GeomSerialFactory::createStatic(std::string classId, vnboost::any& argument)
{
    for (const GeomserialfactoryRow& row : rows)
        if (classId == row.classId)
            return row.create(argument);
    return vnutil::UtilSerialFactory::createStatic(std::move(classId), argument);
}

}  // namespace vngeom
