/*
 * Pairs of entities are grouped by the two parts they join and written to a property as flat lists
 * with offsets. setPairsInProp sorts the pairs and cuts them into runs of one part pair each.
 * Given adjacency, linkRun asks Neighbourhoods which pairs of a run lie next to each other, and
 * conComp turns those links into groups; appendGroups then writes both sides of each group.
 * getPairCandidates stands apart and flags objects by name from the options.
 */
#include "tqgeom/pairgroups.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vngeom {

// The length of cand is the number of objects: the caller sets it beforehand and it stays as it
// is.
void getPairCandidates(const vnbase::Prop& options, std::vector<bool>& cand)
{
    if (options.isString("paircand")) {
        // Any string other than "all" clears every flag; names are looked up only when the
        // property is not a string.
        const bool all = options.getString("paircand") == "all";
        std::fill(cand.begin(), cand.end(), all);
        return;
    }
    if (!options.got("ns"))
        throw vnbase::Exception("geomutil", 70, "Number_of_objects_must_match_length_of_property_ns");
    const std::vector<std::string> names = options.getVectorString("ns");
    const std::vector<std::string> chosen = options.getVectorString("paircand");
    if (names.size() != cand.size())
        throw vnbase::Exception("geomutil", 75, "Number_of_objects_must_match_length_of_property_ns");
    for (std::size_t i = 0; i < cand.size(); ++i)
        cand[i] = std::find(chosen.begin(), chosen.end(), names[i]) != chosen.end();
}

namespace {

using Pair = std::pair<int, int>;

// e and the entities of dimension dim sharing an entity of dimension dim - 1 with it, sorted.
class Neighbourhoods {
public:
    Neighbourhoods(int dim, const std::shared_ptr<DomAdj>& adj)
    {
        // Dimension 0 has nothing below it, so both lists stay null and of(e) yields e alone.
        if (dim > 0) {
            down_ = &adj->getAdjForDimPair(dim, dim - 1, MergeVoidRegions);
            up_ = &adj->getAdjForDimPair(dim - 1, dim, MergeVoidRegions);
        }
    }

    const std::vector<int>& of(int e)
    {
        // e is in its own neighbourhood, even when it lies outside the lists. The buffer is
        // reused, so the returned reference shows this result only until the next call.
        nb_.assign(1, e);
        if (down_ && e >= 0 && static_cast<std::size_t>(e) < down_->size()) {
            for (const auto& [f, sign] : (*down_)[e]) {
                if (f < 0 || static_cast<std::size_t>(f) >= up_->size())
                    continue;
                for (const auto& [g, s] : (*up_)[f])
                    nb_.push_back(g);
            }
        }
        std::sort(nb_.begin(), nb_.end());
        nb_.erase(std::unique(nb_.begin(), nb_.end()), nb_.end());
        return nb_;
    }

private:
    const DomAdj::AdjLists* down_ = nullptr;
    const DomAdj::AdjLists* up_ = nullptr;
    std::vector<int> nb_;
};

// Links between the pairs of one run (sorted by first, then second entity) whose first
// entities and second entities are neighbours; positions are within the run.
void linkRun(const Pair* run, int n, Neighbourhoods& nb, std::vector<Pair>& links)
{
    // Positions by first entity: the run is sorted by it already.
    const auto firstLess = [](const Pair& p, int e) { return p.first < e; };
    std::vector<int> seconds;
    for (int j = 0; j < n; ++j) {
        // Copied, because the next call of nb.of refills the buffer behind the reference.
        seconds = nb.of(run[j].second);
        for (int e : nb.of(run[j].first)) {
            // With 4 and 5 neighbours, (4, 9) and (5, 9) are linked, as 9 neighbours itself; (4,
            // 9) and (5, 20) are linked only if 9 and 20 are neighbours as well.
            for (const Pair* q = std::lower_bound(run, run + n, e, firstLess); q < run + n && q->first == e; ++q) {
                const int k = static_cast<int>(q - run);
                if (k != j && std::binary_search(seconds.begin(), seconds.end(), q->second))
                    links.emplace_back(j, k);
            }
        }
    }
}

// Appends the chosen side of each group's pairs, sorted without repeats, and its end offset.
template <typename Side>
void appendGroups(const Pair* run, const std::vector<int>& byGroup, const std::vector<int>& groupStart,
                  Side side, std::vector<int>& offsets, std::vector<int>& entities)
{
    for (std::size_t g = 0; g + 1 < groupStart.size(); ++g) {
        const std::size_t from = entities.size();
        for (int k = groupStart[g]; k < groupStart[g + 1]; ++k)
            entities.push_back(side(run[byGroup[k]]));
        // Only the tail added for this group is sorted and stripped, so the offsets of earlier
        // groups stay valid.
        std::sort(entities.begin() + from, entities.end());
        entities.erase(std::unique(entities.begin() + from, entities.end()), entities.end());
        offsets.push_back(static_cast<int>(entities.size()));
    }
}

}  // namespace

void setPairsInProp(int dim, std::vector<Pair>& pairs, const std::vector<Pair>& entPart,
                    const std::shared_ptr<DomAdj>& adj, vnbase::Prop& out)
{
    const auto partOf = [&entPart](int e) { return entPart[e].first; };
    // The lower part comes first, so that pairs given either way round fall into the same run.
    // entPart is indexed unchecked and must cover each entity in pairs.
    for (Pair& p : pairs)
        if (partOf(p.first) > partOf(p.second))
            std::swap(p.first, p.second);
    const auto key = [&partOf](const Pair& p) { return Pair(partOf(p.first), partOf(p.second)); };
    std::sort(pairs.begin(), pairs.end(), [&key](const Pair& a, const Pair& b) { return key(a) < key(b); });

    // Offsets and entities of the first side, then of the second. Group g spans offsets[g] to
    // offsets[g + 1], and g means the same group on both sides.
    std::vector<std::vector<int>> result{{0}, {}, {0}, {}};
    std::optional<Neighbourhoods> nb;
    if (adj)
        nb.emplace(dim, adj);
    std::vector<Pair> links;
    std::vector<int> comp, byGroup, groupStart;
    for (std::size_t begin = 0; begin < pairs.size();) {
        std::size_t end = begin + 1;
        while (end < pairs.size() && key(pairs[end]) == key(pairs[begin]))
            ++end;
        Pair* run = pairs.data() + begin;
        const int n = static_cast<int>(end - begin);
        // The sort by parts leaves the order within a run open, and linkRun's binary search needs
        // it.
        std::sort(run, run + n);

        int groups = 1;
        comp.assign(n, 0);
        if (nb) {
            links.clear();
            linkRun(run, n, *nb, links);
            groups = conComp(comp, n, links, false);
        }
        // The run's positions grouped by component, each group in run order.
        groupStart.assign(groups + 1, 0);
        // Counts go one place up so that the running sum turns them into starts: comp {0, 1, 0}
        // gives groupStart {0, 2, 3} and byGroup {0, 2, 1}.
        for (int c : comp)
            ++groupStart[c + 1];
        for (int g = 0; g < groups; ++g)
            groupStart[g + 1] += groupStart[g];
        byGroup.resize(n);
        std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
        for (int j = 0; j < n; ++j)
            byGroup[fill[comp[j]]++] = j;

        appendGroups(run, byGroup, groupStart, [](const Pair& p) { return p.first; }, result[0], result[1]);
        appendGroups(run, byGroup, groupStart, [](const Pair& p) { return p.second; }, result[2], result[3]);
        begin = end;
    }
    out.setVector2Int("pairs" + std::to_string(dim), result);
}

}  // namespace vngeom
