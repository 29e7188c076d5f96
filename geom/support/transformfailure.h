#pragma once

#include "tqutil/exception.h"

namespace vngeom::transform_detail {

// Every refusal of a transformation, recorded under the source name "transform".
[[noreturn]] inline void badInputs(int line) { throw vnbase::Exception("transform", line, "Bad_transformation_inputs"); }

}  // namespace vngeom::transform_detail
