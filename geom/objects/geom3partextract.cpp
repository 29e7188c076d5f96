/*
 * Cuts a selected set of vertices, edges, faces and domains out of a part and reports where each
 * new entity came from. The public methods all lead to extractEntitiesExplicit3D, which checks the
 * selection, adds the entities bounding it, and works out from the dropped faces which old domains
 * run together. The flags and that domain map then go to buildExtractedPart. The two methods that
 * take a single dimension keep the full boundary and turn the raw labels and groups into a simpler
 * form, either a fourth label list or an association.
 */
#include "tqgeom/geom3part.h"

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/domainmapping.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <utility>

namespace {

constexpr const char* geom3partextractSource = "geom3part";

using Geom3partextractLists = std::vector<std::vector<int>>;

[[noreturn]] void geom3partextractFail(int line, const char* key)
{
    throw vnbase::Exception(geom3partextractSource, line, key);
}

// At most four lists, each entity inside the adjacency's counts (domains 1 .. count).
void geom3partextractCheck(const Geom3partextractLists& selection, const vngeom::DomAdj& adj)
{
    if (selection.size() > 4)
        geom3partextractFail(__LINE__, "Unsupported_operation_on_this_type_of_object");
    // Fewer than four lists are accepted, and a dimension without a list counts as empty. Domains
    // are numbered from 1, so with two domains 1 and 2 pass while 0 and 3 throw; with two faces 0
    // and 1 pass.
    for (int d = 0; d < static_cast<int>(selection.size()); ++d) {
        const int first = d == 3 ? 1 : 0;
        for (int x : selection[d])
            if (x < first || x >= adj.getNumEnt(d) + first)
                geom3partextractFail(__LINE__, "Invalid_entity_number");
    }
}

// Four lists, the entities under dim.
Geom3partextractLists geom3partextractOneDimension(int dim, const std::vector<int>& ents)
{
    // Tested here because dim indexes the new lists on the next step, before geom3partextractCheck
    // sees anything. The entity numbers themselves are left to that later check.
    if (dim < 0 || dim > 3)
        geom3partextractFail(__LINE__, "Unsupported_operation_on_this_type_of_object");
    Geom3partextractLists selection(4);
    selection[dim] = ents;
    return selection;
}

// Per dimension the entities that go into the new part: the selected ones and, from the highest
// selected dimension down, the entities each flagged entity is bounded by.
class Geom3partextractClosure {
public:
    Geom3partextractClosure(const vngeom::DomAdj& adj, bool keepAllBoundaries)
        : adj_(adj), keepAll_(keepAllBoundaries), faceDomains_(adj.getAdjForDimPair(2, 3, vngeom::MergeVoidRegions))
    {
        // Domains get one extra flag so that they can be indexed by their own number. Flag 0, the
        // exterior, stays clear because the check refuses a selected domain 0.
        for (int d = 0; d <= 3; ++d)
            flags_.emplace_back(adj.getNumEnt(d) + (d == 3 ? 1 : 0));
    }

    std::vector<vnvec::TqBoolVector> flagsOf(const Geom3partextractLists& selection)
    {
        // Going from high to low means flags_[d] is complete before its boundary is collected: it
        // holds the selected entities and those added from above. A face selected by name is set
        // here even if takes() refused it as a boundary.
        for (int d = static_cast<int>(selection.size()) - 1; d >= 0; --d) {
            for (int x : selection[d])
                flags_[d].set(x);
            for (int c = d - 1; c >= 0; --c)
                addBounding(d, c);
        }
        // Moves the flags out, so an object of this class can serve a single call.
        return std::move(flags_);
    }

private:
    void addBounding(int d, int c)
    {
        const vngeom::DomAdj::AdjLists& down = adj_.getAdjForDimPair(d, c, vngeom::MergeVoidRegions);
        for (int x = 0; x < flags_[d].size(); ++x) {
            if (!flags_[d].test(x))
                continue;
            for (const auto& [y, marker] : down[x])
                if (takes(c, y, marker))
                    flags_[c].set(y);
        }
    }

    bool takes(int c, int y, int marker) const
    {
        if (keepAll_)
            return true;
        if (c < 2)
            return marker != 2;
        // The one pair that reaches this point is domain to face, when the domain flags are
        // already final. A face between two selected domains is left out, which lets them merge;
        // if domains 1 and 2 are selected, a face with sides 1 and 2 is dropped and one with sides
        // 1 and 0 stays.
        const vngeom::DomAdj::AdjList& sides = faceDomains_[y];
        if (sides.size() != 2)
            return false;
        const auto selected = [this](int dom) { return dom > 0 && flags_[3].test(dom); };
        return !(selected(sides[0].first) && selected(sides[1].first));
    }

    const vngeom::DomAdj& adj_;
    bool keepAll_;
    // Refers to a list owned by the adjacency, which must outlive this object.
    const vngeom::DomAdj::AdjLists& faceDomains_;
    std::vector<vnvec::TqBoolVector> flags_;
};

// The indices of the set flags, increasing.
std::vector<int> geom3partextractSetBits(const vnvec::TqBoolVector& flags)
{
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(flags.count()));
    for (int k = 0; k < flags.size(); ++k)
        if (flags.test(k))
            out.push_back(k);
    return out;
}

}  // namespace

std::shared_ptr<Geom> Geom3Part::extractEntitiesExplicit3D(const std::vector<std::vector<int>>& selection,
                                                           bool builderFlag, bool keepAllBoundaries,
                                                           std::vector<std::vector<int>>& labels,
                                                           std::vector<std::vector<int>>& domainGroups) const
{
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    geom3partextractCheck(selection, *adj);
    const std::vector<vnvec::TqBoolVector> flags = Geom3partextractClosure(*adj, keepAllBoundaries).flagsOf(selection);
    Geom3partextractLists newLabels;
    for (int k = 0; k < 3; ++k)
        newLabels.push_back(geom3partextractSetBits(flags[k]));

    Array<int, 2> upDown;
    getUpDownExt(upDown);
    // Each dropped face joins the domains on its two sides. These pairs are what the mapping
    // merges.
    std::vector<std::pair<int, int>> pairs;
    for (int f = 0; f < flags[2].size(); ++f)
        if (!flags[2].test(f))
            pairs.emplace_back(upDown(0, f), upDown(1, f));
    const int nDom = adj->getNumEnt(3);
    const int nVoids = getNumFiniteVoids();
    std::vector<bool> removed(static_cast<std::size_t>(nDom) + 1);
    for (int d = 0; d <= nDom; ++d)
        removed[d] = !flags[3].test(d);
    std::vector<int> domainMap(static_cast<std::size_t>(nDom + nVoids) + 1, 0);
    vngeom::findDomainMapping(pairs, removed, nVoids, nDom, domainMap);

    Geom3partextractLists groups{{0}};
    for (int d = 1; d <= nDom; ++d) {
        // The map is offset by the number of finite voids, so old domain d sits at nVoids + d.
        // Zero or less means d has no domain in the new part. If old domains 1, 2, 3 map to 1, 0,
        // 1, the groups become {0} and {1, 3}.
        const int e = domainMap[nVoids + d];
        if (e <= 0)
            continue;
        if (static_cast<int>(groups.size()) <= e)
            groups.resize(static_cast<std::size_t>(e) + 1);
        groups[e].push_back(d);
    }
    std::shared_ptr<Geom> result = buildExtractedPart(flags, builderFlag, domainMap);
    // The caller's lists are replaced after the part has been built, so an exception on the way
    // leaves them as they were.
    labels = std::move(newLabels);
    domainGroups = std::move(groups);
    return result;
}

std::shared_ptr<Geom> Geom3Part::extractEntitiesExplicit(const std::vector<std::vector<int>>& selection,
                                                         std::vector<std::vector<int>>& labels,
                                                         std::vector<std::vector<int>>& domainGroups) const
{
    return extractEntitiesExplicit3D(selection, true, false, labels, domainGroups);
}

std::shared_ptr<Geom> Geom3Part::extractEntities(int dim, const std::vector<int>& ents,
                                                 std::vector<std::vector<int>>& labels) const
{
    Geom3partextractLists newLabels, groups;
    std::shared_ptr<Geom> result =
        extractEntitiesExplicit3D(geom3partextractOneDimension(dim, ents), true, true, newLabels, groups);
    newLabels.emplace_back();
    for (const std::vector<int>& group : groups) {
        // A flat list can name one old domain per new one, so merged or empty groups are refused.
        // Groups {0}, {2}, {3} give the fourth list 0, 2, 3, with the exterior first.
        if (group.size() != 1)
            geom3partextractFail(__LINE__, "TOLVEX_assertion_failure");
        newLabels.back().push_back(group.front());
    }
    labels = std::move(newLabels);
    return result;
}

std::shared_ptr<Geom> Geom3Part::extractEntities3D(int dim, const std::vector<int>& ents, bool builderFlag,
                                                   std::shared_ptr<vngeom::GeomAssoc>& assoc) const
{
    std::vector<int> counts;
    getNEnt(counts);
    Geom3partextractLists labels, groups;
    std::shared_ptr<Geom> result =
        extractEntitiesExplicit3D(geom3partextractOneDimension(dim, ents), builderFlag, true, labels, groups);
    auto map = std::make_shared<vngeom::GeomAssoc>(3);
    for (int k = 0; k < 3; ++k)
        map->setAssocMapFromLabels(k, labels[k], counts[k], result->getNumEnt(k));
    // Inverts the groups into a map from old to new domain. Old domains in no group keep 0, the
    // exterior; with three old domains, groups {0}, {2} give 0, 0, 1, 0.
    std::vector<int> domains(static_cast<std::size_t>(counts[3]) + 1, 0);
    for (std::size_t e = 1; e < groups.size(); ++e)
        for (int x : groups[e])
            domains[x] = static_cast<int>(e);
    map->setAssocMap(3, domains, result->getNumEnt(3) + 1);
    assoc = map;
    return result;
}
