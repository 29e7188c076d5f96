/*
 * Defines the destructors of GeomEntity and Geom3Vtx, refuses tolerance queries on Geom3Vtx, and
 * hashes its three coordinates into a checksum.
 */
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomentity.h"
#include "tqutil/exception.h"

#include <cmath>

GeomEntity::~GeomEntity() = default;

Geom3Vtx::~Geom3Vtx() = default;

double Geom3Vtx::getRelTol() const
{
    throw vnbase::Exception("geom3vtx", 14, "Unsupported_operation_on_this_type_of_object");
}

double Geom3Vtx::getAbsTol() const
{
    throw vnbase::Exception("geom3vtx", 19, "Unsupported_operation_on_this_type_of_object");
}

std::int64_t Geom3Vtx::calculateChecksum() const
{
    std::uint64_t h = 3;
    for (int i = 0; i < 3; ++i) {
        int e = 0;
        const double m = std::frexp(getCoord(i), &e);
        // An infinite or NaN coordinate has no checksum of its own; its mantissa term is 0.
        const auto u = std::isfinite(m) ? static_cast<std::int64_t>(m * 1e12) : std::int64_t{0};
        // Unsigned arithmetic lets overflow wrap in a defined way. A coordinate of 1.0 splits into
        // mantissa 0.5 and exponent 1, adding 500000000000 and 19.
        h = h * 12787 + static_cast<std::uint64_t>(19 * static_cast<std::int64_t>(e)) + static_cast<std::uint64_t>(u);
    }
    return static_cast<std::int64_t>(h);
}
