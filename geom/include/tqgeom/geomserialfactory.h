#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/serialfactory.h"

#include <memory>
#include <string>

namespace vngeom {

// Creates the geometry library's persistent objects by class id: an empty argument gives an
// empty object to be read, an argument holding a shared pointer of the class's row gives one
// built from that object (another held type throws vnboost::bad_any_cast). Every other class
// id goes to the base library's factory.
class TQGEOM_API GeomSerialFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any& argument) override;
    ~GeomSerialFactory() override;

    static std::shared_ptr<vnbase::Serializable> createStatic(std::string classId, vnboost::any& argument);
};

}  // namespace vngeom
