#include "geom2.h"

Geom2::~Geom2() = default;
