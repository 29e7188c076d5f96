#include "tqgeom/domainmapping.h"

#include "tqutil/concomp.h"

namespace vngeom {

void findDomainMapping(std::vector<std::pair<int, int>>& pairs, const std::vector<bool>& removed, int nVoid,
                       int nDom, std::vector<int>& map)
{
    const int nodes = nVoid + nDom + 1;
    for (auto& [a, b] : pairs) {
        a += nVoid;
        b += nVoid;
    }
    std::vector<int> comp;
    const int count = conComp(comp, nodes, pairs, true);

    std::vector<bool> voidBound(count, false);
    for (int node = 0; node <= nVoid && node < nodes; ++node)
        voidBound[comp[node]] = true;
    for (int d = 0; d <= nDom && d < static_cast<int>(removed.size()); ++d)
        if (removed[d])
            voidBound[comp[nVoid + d]] = true;
    const int exterior = comp[nVoid];
    int voids = 0;
    for (int c = 0; c < count; ++c)
        if (c != exterior && voidBound[c])
            ++voids;

    std::vector<int> number(count, 0);
    int nextVoid = -voids;
    int nextDomain = 1;
    for (int c = 0; c < count; ++c)
        if (c != exterior)
            number[c] = voidBound[c] ? nextVoid++ : nextDomain++;
    map.resize(nodes);
    for (int node = 0; node < nodes; ++node)
        map[node] = number[comp[node]];
}

}  // namespace vngeom
