#include "geomserialfactory.h"

#include "geomattrib.h"
#include "utilserialfactory.h"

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

struct Row {
    const char* classId;
    Creator create;
};

// The rows in their fixed order of matching; the geometry objects, selections and the
// geometry manager ("Geom0" ... "GeomManager") follow the attributes as their classes come.
const Row rows[] = {
    {"AssocAttrib", make<AssocAttrib, GeomAssoc>},
    {"ExtAssocAttrib", make<ExtAssocAttrib, GeomAssoc>},
    {"AssocHistoryAttrib", make<AssocHistoryAttrib, AssocHistory>},
};

}  // namespace

GeomSerialFactory::~GeomSerialFactory() = default;

std::shared_ptr<vnbase::Serializable> GeomSerialFactory::create(std::string classId, vnboost::any& argument)
{
    return createStatic(std::move(classId), argument);
}

std::shared_ptr<vnbase::Serializable> GeomSerialFactory::createStatic(std::string classId, vnboost::any& argument)
{
    for (const Row& row : rows)
        if (classId == row.classId)
            return row.create(argument);
    return vnutil::UtilSerialFactory::createStatic(std::move(classId), argument);
}

}  // namespace vngeom
