#pragma once

#include "tqgeom/geom.h"
#include "tqutil/exception.h"

#include <memory>

// The checked casts of the 2D and 3D classes: each refuses with "Internal_geometry_error" and
// the detail naming the expected class, under the source name of its class.
namespace checkedcasts {

[[noreturn]] inline void refuse(const char* source, int line, const char* expected)
{
    throw vnbase::Exception(source, line, "Internal_geometry_error", expected);
}

// A non-virtual object of space dimension sdim that is a T; T const for a const object.
template <typename T, typename G>
T& realCast(G& geom, int sdim, const char* source, int line, const char* expected)
{
    T* real = geom.getSDim() == sdim && !geom.isVirtualGeom() ? dynamic_cast<T*>(&geom) : nullptr;
    if (!real)
        refuse(source, line, expected);
    return *real;
}

template <typename T, typename G>
std::shared_ptr<T> realCast(const std::shared_ptr<G>& geom, int sdim, const char* source, int line,
                            const char* expected)
{
    if (!geom)
        refuse(source, line, expected);
    realCast<T>(*geom, sdim, source, line, expected);
    return std::dynamic_pointer_cast<T>(geom);
}

// A non-empty pointer to an object for which accept holds, as a T.
template <typename T, typename G, typename Accept>
std::shared_ptr<T> acceptedCast(const std::shared_ptr<G>& geom, const Accept& accept, const char* source, int line,
                                const char* expected)
{
    auto cast = geom && accept(*geom) ? std::dynamic_pointer_cast<T>(geom) : nullptr;
    if (!cast)
        refuse(source, line, expected);
    return cast;
}

// A non-virtual object that is a T, of the dimension its type gives already.
template <typename T, typename G>
std::shared_ptr<T> nonVirtualCast(const std::shared_ptr<G>& geom, const char* source, int line, const char* expected)
{
    return acceptedCast<T>(geom, [](const G& g) { return !g.isVirtualGeom(); }, source, line, expected);
}

// The object carrying the mixin, when it is of space dimension sdim and a T.
template <typename T, typename Mixin>
std::shared_ptr<T> mixinCast(const std::shared_ptr<Mixin>& mixin, int sdim, const char* source, int line,
                             const char* expected)
{
    return acceptedCast<T>(mixin, [sdim](const Mixin& m) { return m.geomReal().getSDim() == sdim; }, source, line,
                           expected);
}

// An object of space dimension sdim that is a T; T const for a const object.
template <typename T, typename G>
std::shared_ptr<T> dimCast(const std::shared_ptr<G>& geom, int sdim, const char* source, int line,
                           const char* expected)
{
    return acceptedCast<T>(geom, [sdim](const G& g) { return g.getSDim() == sdim; }, source, line, expected);
}

// Any T, by its run-time type.
template <typename T>
std::shared_ptr<T> partCast(const std::shared_ptr<Geom>& geom, const char* source, int line, const char* expected)
{
    auto part = std::dynamic_pointer_cast<T>(geom);
    if (!part)
        refuse(source, line, expected);
    return part;
}

// A non-virtual object of space dimension sdim that is no assembly and is a T.
template <typename T>
T& partCast(Geom& geom, int sdim, const char* source, int line, const char* expected)
{
    T* part = geom.getSDim() == sdim && !geom.isVirtualGeom() && !geom.isAssembly() ? dynamic_cast<T*>(&geom)
                                                                                   : nullptr;
    if (!part)
        refuse(source, line, expected);
    return *part;
}

}  // namespace checkedcasts
