#pragma once

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "vnvec/tqboolvector.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

// The entity deletion of the 2D and 3D virtual geometries: the caller's selection worked out
// into delete and ignore marks per dimension before the topology changes. The marks of the top
// dimension stand for the domains, bit k - 1 for domain k; its boundaries (2D edges, 3D faces)
// carry the up/down table of their domains (from 1, 0 the outside).
namespace virtualdeletion {

using AdjList = vngeom::DomAdj::AdjList;
using AdjLists = vngeom::DomAdj::AdjLists;

inline bool marked(const vnvec::TqBoolVector& bits, int k) { return k >= 0 && k < bits.size() && bits.test(k); }

// The list of an entity of the adjacency, empty for one beyond it.
inline const AdjList& listOrEmpty(const AdjLists& lists, int k)
{
    static const AdjList empty;
    return k >= 0 && static_cast<std::size_t>(k) < lists.size() ? lists[static_cast<std::size_t>(k)] : empty;
}

// The selection keys checked with their defaults, "none" where still absent, then every other
// key refused.
inline void readSelectionKeys(vnbase::Prop& in, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        in.check(key, true);
        if (!in.got(key))
            in.set(key, std::string("none"));
    }
    in.assertChecked();
}

// A switch that is on unless given as 0.
inline bool switchOn(const vnbase::Prop& in, const char* key) { return !in.got(key) || in.getInt(key) != 0; }

struct Marks {
    // Marks per dimension of the mesh geometry: del for 0 .. top, ignore for 0 .. top - 1.
    Marks(const Geom& geom, const std::vector<int>& meshCounts) : top(geom.getSDim())
    {
        for (int d = 0; d <= top; ++d) {
            del.emplace_back(meshCounts.at(static_cast<std::size_t>(d)));
            if (d < top)
                ignore.emplace_back(meshCounts.at(static_cast<std::size_t>(d)));
        }
        geom.getUpDown(upDown, false);
    }

    int numBoundaries() const { return static_cast<int>(upDown.dim(1)); }

    // The sides of boundary b, a side whose domain is marked counted as 0; none beyond the table.
    std::pair<int, int> keptSides(int b) const
    {
        if (b < 0 || b >= numBoundaries())
            return {0, 0};
        const auto kept = [this](int side) { return side > 0 && marked(del[top], side - 1) ? 0 : side; };
        return {kept(upDown(0, b)), kept(upDown(1, b))};
    }

    int top;
    std::vector<vnvec::TqBoolVector> del, ignore;
    Array<int, 2> upDown;
};

// "subdomain": every domain for "all", the listed ones (from 1) for a list, each inside the
// domains ("Domain_index_out_of_range" otherwise).
inline void markDomains(const vnbase::Prop& in, Marks& m, const char* source)
{
    vnvec::TqBoolVector& doms = m.del[m.top];
    if (!in.isVectorInt("subdomain")) {
        if (in.getString("subdomain") == "all")
            doms.setAll();
        return;
    }
    for (int k : in.getVectorInt("subdomain")) {
        if (k - 1 < 0 || k - 1 >= doms.size())
            throw vnbase::Exception(source, __LINE__, "Domain_index_out_of_range");
        doms.set(k - 1);
    }
}

// Passes over the listed boundaries until no domain is marked any more: one with equal sides
// goes, one with the outside on one side takes the domain of the other side with it; the
// remaining ones lie between two kept domains, which will join across them.
inline void markBoundaries(const std::vector<int>& listed, Marks& m, const char* source)
{
    vnvec::TqBoolVector& gone = m.del[m.top - 1];
    for (bool changed = true; changed;) {
        changed = false;
        for (int b : listed) {
            if (gone.test(b))
                continue;
            const auto [up, down] = m.keptSides(b);
            if (up == down) {
                gone.set(b);
            } else if (up == 0 || down == 0) {
                gone.set(b);
                m.del[m.top].set((up == 0 ? down : up) - 1);
                changed = true;
            }
        }
    }
    for (int b : listed) {
        if (gone.test(b))
            continue;
        const auto [up, down] = m.keptSides(b);
        if (up == 0 || down == 0 || up == down)
            throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
        m.ignore[m.top - 1].set(b);
    }
}

// Every boundary with a domain on both sides goes to the ignore set.
inline void ignoreInnerBoundaries(Marks& m)
{
    for (int b = 0; b < m.numBoundaries(); ++b)
        if (m.upDown(0, b) > 0 && m.upDown(1, b) > 0)
            m.ignore[m.top - 1].set(b);
}

// The boundaries that border only domains of selected (the caller's selection) go too.
inline void markAdjacentBoundaries(const vnvec::TqBoolVector& selected, Marks& m)
{
    for (int b = 0; b < m.numBoundaries(); ++b) {
        const int up = m.upDown(0, b), down = m.upDown(1, b);
        const bool anyDomain = up > 0 || down > 0;
        if (anyDomain && (up <= 0 || marked(selected, up - 1)) && (down <= 0 || marked(selected, down - 1)))
            m.del[m.top - 1].set(b);
    }
}

// How many entities of a list there are, how many are marked for deletion and how many of the
// others for ignoring.
struct Tally {
    int total = 0, deleted = 0, ignored = 0;

    Tally& operator+=(const Tally& other)
    {
        total += other.total;
        deleted += other.deleted;
        ignored += other.ignored;
        return *this;
    }
};

// The tally of the list against the marks of dimension d.
inline Tally tally(const AdjList& list, const Marks& m, int d)
{
    Tally t;
    t.total = list.size();
    const std::size_t k = static_cast<std::size_t>(d);
    for (const auto& entry : list) {
        if (marked(m.del[k], entry.first))
            ++t.deleted;
        else if (k < m.ignore.size() && marked(m.ignore[k], entry.first))
            ++t.ignored;
    }
    return t;
}

// Entity e of dimension d goes when everything above it goes, and is ignored when everything
// above it goes or is ignored.
inline void markByTally(int d, int e, const Tally& t, Marks& m)
{
    if (t.deleted == t.total)
        m.del[static_cast<std::size_t>(d)].set(e);
    else if (t.deleted + t.ignored == t.total)
        m.ignore[static_cast<std::size_t>(d)].set(e);
}

// The entities of dimension d listed under key ("all" refused with "Internal_geometry_error",
// an index outside the mesh entities with outsideKey, both before anything is marked): one whose
// entities above (up, of dimension d + 1) all go goes, one with none or two of them staying is
// ignored; the others are returned in list order.
inline std::vector<int> markListed(const vnbase::Prop& in, const char* key, const AdjLists& up, int d, Marks& m,
                                   const char* source, const char* outsideKey)
{
    std::vector<int> warnings;
    if (!in.isVectorInt(key)) {
        if (in.getString(key) == "all")
            throw vnbase::Exception(source, __LINE__, "Internal_geometry_error");
        return warnings;
    }
    const std::vector<int> listed = in.getVectorInt(key);
    for (int e : listed)
        if (e < 0 || e >= m.del[static_cast<std::size_t>(d)].size())
            throw vnbase::Exception(source, __LINE__, outsideKey);
    for (int e : listed) {
        const Tally t = tally(listOrEmpty(up, e), m, d + 1);
        const int staying = t.total - t.deleted - t.ignored;
        if (t.deleted == t.total)
            m.del[static_cast<std::size_t>(d)].set(e);
        else if (staying == 0 || staying == 2)
            m.ignore[static_cast<std::size_t>(d)].set(e);
        else
            warnings.push_back(e);
    }
    return warnings;
}

inline std::vector<int> allIndices(int n)
{
    std::vector<int> out(static_cast<std::size_t>(n > 0 ? n : 0));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

// The entities whose list is empty.
inline std::vector<int> withoutEntries(const AdjLists& lists)
{
    std::vector<int> out;
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (lists[k].empty())
            out.push_back(static_cast<int>(k));
    return out;
}

// The entities of dimension d whose (d, sdim) list, void regions merged, holds one entry, the
// outside.
inline std::vector<int> outsideEntities(const vngeom::DomAdj& adj, int d, int sdim)
{
    std::vector<int> out;
    const AdjLists& lists = adj.getAdjForDimPair(d, sdim, vngeom::MergeVoidRegions);
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (lists[k].size() == 1 && lists[k][0].first < 1)
            out.push_back(static_cast<int>(k));
    return out;
}

// The geometry's history after a change composed after the earlier one (none: unchanged).
inline void composeAfter(Geom& geom, const std::shared_ptr<AssocHistory>& earlier)
{
    if (!earlier)
        return;
    auto history = std::make_shared<AssocHistory>(*geom.getAssocHistory());
    history->preCompose(*earlier);
    geom.setAssocHistory(history);
}

}  // namespace virtualdeletion
