#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/vnboost.h"

#include <memory>
#include <string>

namespace vnbase {

class Serializable;

// Makes empty persistent objects by class id. Each library registers one with
// Serializable::addFactory.
class TQUTIL_API SerialFactory {
public:
    // A new object of the class, or an empty pointer for an id this factory does not make.
    // The argument's type is the class's own; an empty argument asks for a default object.
    virtual std::shared_ptr<Serializable> create(std::string classId, vnboost::any& argument) = 0;
    virtual ~SerialFactory() = 0;
};

}  // namespace vnbase
