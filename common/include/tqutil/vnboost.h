#pragma once

// The Boost libraries of the system, reached through the namespace vnboost.
#include <boost/any.hpp>
#include <boost/type_index.hpp>

namespace vnboost = boost;
