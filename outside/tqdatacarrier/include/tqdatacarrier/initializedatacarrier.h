#pragma once

#include "tqdatacarrier/export.h"

namespace vndatacarrier {

// Start-up hook of the data-carrier library; the first call registers the factory that makes
// every render carrier, the render mesh collection and the post data object by class id.
TQDATACARRIER_API void initializeDataCarrier();

}  // namespace vndatacarrier
