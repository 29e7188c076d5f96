// Association maps, association histories and adjacency snapshots. The first byte chooses the
// record (its value modulo 3: map, history, snapshot) and the version it is read with (the value
// divided by 3, modulo 6); a map or history is read from the rest as 32-bit ints, a snapshot
// from the rest in either encoding. What was read is written again and used: a map is
// transposed, related to itself as its own ancestor, embedded when it is 2D and composed with
// itself when it can be.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "startup.h"
#include "tqgeom/assocadjinfo.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/serialstream.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

std::vector<int> intsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<int> ints(size / sizeof(int));
    if (!ints.empty()) std::memcpy(ints.data(), data, ints.size() * sizeof(int));
    return ints;
}

// Shapes that let the map follow itself: each dimension maps to itself with as many entities.
bool composable(const vngeom::GeomAssoc& map)
{
    const std::size_t dimensions = map.maps.size();
    if (dimensions == 0 || map.maps.front().size() != dimensions) return false;
    for (std::size_t d = 0; d < dimensions; ++d)
        if (map.maps[d][d].getM() != map.maps[d][d].getN()) return false;
    return true;
}

void useMap(const vngeom::GeomAssoc& map)
{
    std::vector<int> out;
    map.getSerialization(vngeom::GeomAssoc::VERSION, out);
    vngeom::GeomAssoc transposed(map);
    transposed.transpose();
    tqfuzz::refusing([&] {
        vngeom::GeomAssoc ancestors(-1);
        ancestors.composeAncestorMaps(map, map, true);
        if (map.maps.size() == 3 && map.maps.front().size() == 3)
            map.createEmbedMap()->getSerialization(vngeom::GeomAssoc::VERSION, out);
    });
    if (!composable(map)) return;
    try {
        vngeom::GeomAssoc composed(-1);
        composed.composeAssoc(map, map, true);
    } catch (const std::invalid_argument&) {
        tqfuzz::broken("a map read does not compose with itself");
    }
}

}  // namespace

TQ_FUZZ_TARGET(assoc_records)
{
    if (size == 0) return 0;
    tqfuzz::startUpGeometry();
    const int kind = data[0] % 3;
    const int version = data[0] / 3 % 6;
    tqfuzz::refusing([&] {
        if (kind == 0) {
            useMap(vngeom::GeomAssoc(version, intsOf(data + 1, size - 1)));
        } else if (kind == 1) {
            const AssocHistory history(version, intsOf(data + 1, size - 1));
            std::vector<int> out;
            history.getSerialization(AssocHistory::VERSION, out);
            for (int k = 0; k < history.getNParents(); ++k)
                if (const auto& map = history.getParentMap(k)) useMap(*map);
        } else {
            tqfuzz::readEncoded(data + 1, size - 1, [version](ISerialStream& in) {
                const AssocAdjInfo adjacency(in, version);
                std::vector<int> domParts, bndParts;
                adjacency.getPartIDs(domParts, bndParts);
                std::vector<char> bytes;
                OSerialBinaryMemoryStream out(bytes);
                adjacency.serialize(out);
            });
        }
    });
    return 0;
}
