#include "ancestormapbranches.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

namespace geommanager_detail {

namespace {

// The from side's use of one feature within one ancestor's group.
struct FeatureInfo {
    std::vector<int> ordinals;
    bool negative = false;
};

using FeatureInfos = std::map<int, FeatureInfo>;
using AncestorMapIt = std::vector<AncestorMap>::iterator;

// The entries of [first, last) with the ancestor of *first.
AncestorMapIt groupEnd(AncestorMapIt first, AncestorMapIt last)
{
    return std::find_if(first, last, [a = first->ancestor](const AncestorMap& m) { return m.ancestor != a; });
}

// Notes every from branch in its feature's info and takes the sign off its feature.
FeatureInfos collectFeatures(AncestorMapIt first, AncestorMapIt last)
{
    FeatureInfos infos;
    for (AncestorMapIt it = first; it != last; ++it) {
        for (BranchId& branch : it->branches) {
            FeatureInfo& info = infos[std::abs(branch.feature)];
            info.ordinals.push_back(branch.ordinal);
            info.negative = branch.feature < 0;
            branch.feature = std::abs(branch.feature);
        }
    }
    for (auto& [feature, info] : infos) {
        std::sort(info.ordinals.begin(), info.ordinals.end());
        info.ordinals.erase(std::unique(info.ordinals.begin(), info.ordinals.end()), info.ordinals.end());
    }
    return infos;
}

// The largest ordinal not above o, else the smallest.
int matchedOrdinal(const FeatureInfo& info, int o)
{
    const auto above = std::upper_bound(info.ordinals.begin(), info.ordinals.end(), o);
    return above == info.ordinals.begin() ? info.ordinals.front() : *std::prev(above);
}

bool singleOrdinal(const FeatureInfo& info) { return !info.negative && info.ordinals.size() == 1; }

void sortBranches(std::vector<BranchId>& branches) { std::sort(branches.begin(), branches.end()); }

// The to group's branches filtered; kept receives every feature that stays.
void filterToBranches(AncestorMapIt first, AncestorMapIt last, const FeatureInfos& infos, bool exact,
                      std::set<int>& kept)
{
    for (AncestorMapIt it = first; it != last; ++it) {
        std::vector<BranchId> survivors;
        for (const BranchId& branch : it->branches) {
            const int feature = std::abs(branch.feature);
            const auto info = infos.find(feature);
            if (info == infos.end() || (!exact && singleOrdinal(info->second)))
                continue;
            survivors.push_back({feature, exact ? branch.ordinal : matchedOrdinal(info->second, branch.ordinal)});
            kept.insert(feature);
        }
        sortBranches(survivors);
        it->branches = std::move(survivors);
    }
}

void filterFromBranches(AncestorMapIt first, AncestorMapIt last, const FeatureInfos& infos, bool exact,
                        const std::set<int>& kept)
{
    for (AncestorMapIt it = first; it != last; ++it) {
        std::vector<BranchId> survivors;
        for (const BranchId& branch : it->branches) {
            const FeatureInfo& info = infos.at(branch.feature);
            const bool drop = !info.negative && ((!exact && info.ordinals.size() == 1) ||
                                                 (branch.ordinal == info.ordinals.front() && !kept.count(branch.feature)));
            if (!drop)
                survivors.push_back(branch);
        }
        sortBranches(survivors);
        it->branches = std::move(survivors);
    }
}

void reconcileGroup(AncestorMapIt fromFirst, AncestorMapIt fromLast, AncestorMapIt toFirst, AncestorMapIt toLast,
                    bool exact)
{
    const FeatureInfos infos = collectFeatures(fromFirst, fromLast);
    std::set<int> kept;
    filterToBranches(toFirst, toLast, infos, exact, kept);
    filterFromBranches(fromFirst, fromLast, infos, exact, kept);
    std::stable_sort(fromFirst, fromLast, precedes);
    std::stable_sort(toFirst, toLast, precedes);
}

}  // namespace

bool precedes(const AncestorMap& a, const AncestorMap& b)
{
    if (a.ancestor != b.ancestor)
        return a.ancestor < b.ancestor;
    return a.branches < b.branches;
}

bool samePath(const AncestorMap& a, const AncestorMap& b)
{
    return a.ancestor == b.ancestor && a.branches == b.branches;
}

void sortAncestorMaps(std::vector<AncestorMap>& list) { std::stable_sort(list.begin(), list.end(), precedes); }

void reconcileBranches(std::vector<AncestorMap>& fromList, std::vector<AncestorMap>& toList, bool exactBranches)
{
    AncestorMapIt to = toList.begin();
    for (AncestorMapIt from = fromList.begin(); from != fromList.end();) {
        const AncestorMapIt fromLast = groupEnd(from, fromList.end());
        while (to != toList.end() && to->ancestor < from->ancestor)
            to = groupEnd(to, toList.end());
        if (to != toList.end() && to->ancestor == from->ancestor) {
            const AncestorMapIt toLast = groupEnd(to, toList.end());
            reconcileGroup(from, fromLast, to, toLast, exactBranches);
            to = toLast;
        }
        from = fromLast;
    }
}

}  // namespace geommanager_detail
