#include "geompart.h"

GeomPart::~GeomPart() = default;
