#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geommfd.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/filehash.h"

#include <bit>
#include <cstdint>

namespace {

// Wrapping 64-bit mixing steps of the geometry checksum.
std::uint64_t manifoldStep(std::uint64_t h, std::uint64_t c) { return c + 23 * h; }
std::uint64_t faceStep(std::uint64_t h, std::uint64_t c) { return c + 29 * h; }

// The two products are 32-bit signed ints, sign-extended before they are added.
std::uint64_t tripletStep(std::uint64_t h, int a, int b, int v)
{
    const auto a32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * 100000u);
    const auto b32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(b) * 10u);
    return 31 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(a32)) +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(b32)) +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
}

// Folds the coordinates of every vertex column as little-endian IEEE doubles.
std::uint64_t foldVertexCoords(std::uint64_t h, const Array<double, 2>& coords, int sdim)
{
    char bytes[8 * 3];
    for (std::size_t v = 0; v < coords.dim(1); ++v) {
        for (int k = 0; k < sdim; ++k) {
            const auto bits = std::bit_cast<std::uint64_t>(coords(k, v));
            for (int b = 0; b < 8; ++b)
                bytes[8 * k + b] = static_cast<char>((bits >> (8 * b)) & 0xffu);
        }
        h = vnutil::processHash(h, bytes, 8 * sdim);
    }
    return h;
}

}  // namespace

std::uint64_t Geom::calculateCheckSum() const
{
    const int sdim = getSDim();
    if (sdim == 0)
        return 1;
    const bool cad = hasCadRep();
    std::uint64_t h = 2 * static_cast<std::uint64_t>(sdim) + (cad ? 0 : 1);
    Array<double, 2> coords;
    getVtxCoord(coords);
    h = foldVertexCoords(h, coords, sdim);
    if (sdim == 2 || sdim == 3) {
        if (!cad) {
            for (const auto& mfd : getManifolds())
                h = manifoldStep(h, mfd->getCheckSum());
        } else if (sdim == 3) {
            const Geom3Real& real = geom3real_cast(*this);
            for (int i = 0; i < real.getNumEdg(); ++i)
                h = manifoldStep(h, real.getEdgeCurve(i)->getCheckSum());
            for (int i = 0; i < real.getNumFac(); ++i)
                h = faceStep(h, real.getFacMfd(i)->getCheckSum());
        }
    }
    return checksumTopology(h);
}

std::uint64_t Geom::checksumTopology(std::uint64_t seed) const
{
    const int sdim = getSDim();
    std::vector<std::vector<int>> pairs(2);
    for (int i = 0; i < sdim; ++i)
        for (int j = i; j <= sdim; ++j) {
            pairs[0].push_back(i);
            pairs[1].push_back(j);
        }
    if (pairs[0].empty())
        return seed;
    std::vector<vngeom::DomAdj::GraphPtr> graphs;
    getDomAdj()->getAdjGraphs(pairs, graphs);
    std::uint64_t h = seed;
    for (const auto& graph : graphs)
        for (const auto& [a, b, v] : vngeom::DomAdj::sortedEntries(*graph))
            h = tripletStep(h, a, b, v);
    return h;
}

int Geom::calcAdjChecksum() const
{
    if (getSDim() == 0)
        return getNumVtx();
    return static_cast<int>(getDomAdj()->calcAdjChecksum());
}

std::uint64_t Geom::getSizeInMemory() const
{
    // In 64 bits throughout, so that large counts do not wrap.
    const auto count = [](int n) { return static_cast<std::uint64_t>(n); };
    const std::uint64_t domains = 1024 * count(getNumDom());
    switch (getSDim()) {
    case 1:
        return domains + 8192 * count(getNumVtx());
    case 2:
        return domains + 16 * (128 * count(getNumVtx()) + 512 * count(getNumEdg()));
    case 3:
        return domains +
               24 * (128 * count(getNumVtx()) + 512 * count(getNumEdg()) + 1024 * count(geom3_cast(*this).getNumFac()));
    default:
        return domains;
    }
}
