#include "geomreal.h"

GeomReal::~GeomReal() = default;
