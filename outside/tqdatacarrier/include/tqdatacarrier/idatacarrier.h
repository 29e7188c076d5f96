#pragma once

#include "tqdatacarrier/export.h"

namespace vndatacarrier {

// Interface of every data carrier.
class TQDATACARRIER_API IDataCarrier {
public:
    virtual ~IDataCarrier();
};

}  // namespace vndatacarrier
