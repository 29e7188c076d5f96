#include "geomvirtual.h"

GeomVirtual::~GeomVirtual() = default;
