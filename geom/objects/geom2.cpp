#include "geom2.h"

Geom2::~Geom2() = default;

void Geom2::canonize(vnbase::Prop& opts)
{
    resetAdjCache();
    Geom::canonize(opts);
}
