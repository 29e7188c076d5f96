/*
 * Two helpers that build entity maps: one renumbers what is left after a removal, the other ties
 * each group of old entities to its first member.
 */
#include "tqgeom/geomvirtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"

#include <cstddef>

void GeomVirtual::determineOld2NewEnt(const std::vector<int>& flags, std::vector<int>& oldToNew)
{
    oldToNew.resize(flags.size());
    int next = 0;
    // A nonzero flag marks a removed entity, and the others close up in order: flags {0, 1, 0}
    // give {0, -1, 1}.
    for (std::size_t i = 0; i < flags.size(); ++i)
        oldToNew[i] = flags[i] != 0 ? -1 : next++;
}

void GeomVirtual::setFirstMemberMap(vngeom::GeomAssoc& assoc, int d,
                                    const std::vector<std::vector<std::pair<int, vngeom::Direction>>>& groups,
                                    int nOut, int nIn)
{
    if (groups.size() != static_cast<std::size_t>(nOut))
        throw vnbase::Exception("geomvirtual", __LINE__, "TOLVEX_assertion_failure");
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty())
            throw vnbase::Exception("geomvirtual", __LINE__, "TOLVEX_assertion_failure");
        // Row i gets one entry, at the first member's column and valued by its direction; a group
        // of entities 4 and 7 is entered under 4 alone.
        rows.push_back(i);
        cols.push_back(static_cast<unsigned long>(groups[i].front().first));
        values.push_back(static_cast<double>(groups[i].front().second));
    }
    assoc.setAssocMapFromTriplet(d, d, rows, cols, values, nOut, nIn);
}
