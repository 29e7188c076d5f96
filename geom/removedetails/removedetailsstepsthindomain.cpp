#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <array>
#include <map>
#include <numbers>
#include <utility>

// The two steps of plate-shaped domains: the collapse of the rim faces, which also chooses the
// side to ignore, and the ignoring of the chosen sides.

namespace vngeom {

namespace {

// Normal-continuity angles of the first grouping and of the regrouping of large faces.
constexpr double thinDomFirstAngle = 0.07;
constexpr double thinDomRegroupAngle = 0.55 * std::numbers::pi;

// Face groups of a domain boundary with their records (area, group index), sorted ascending.
struct ThinDomGroups {
    std::vector<std::vector<int>> faces;
    std::vector<std::pair<double, int>> records;

    const std::vector<int>& at(std::size_t position) const
    {
        return faces[static_cast<std::size_t>(records[position].second)];
    }
    double areaAt(std::size_t position) const { return records[position].first; }
    std::size_t size() const { return records.size(); }
};

// The face lists of the count groups of a component map (1-based), faces ascending.
std::vector<std::vector<int>> thinDomFaceLists(const std::map<int, int>& groupOf, int count)
{
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(count));
    for (const auto& [face, group] : groupOf) lists.at(static_cast<std::size_t>(group - 1)).push_back(face);
    return lists;
}

// The summed face areas; false when one of them is not complete.
bool thinDomArea(RenderingMesh& measures, const std::vector<int>& faces, double& area)
{
    area = 0.0;
    for (int f : faces) {
        bool complete = false;
        area += measures.getFacArea(f, complete);
        if (!complete) return false;
    }
    return true;
}

// Whether a group counts as a detail: at least s² in area and s in equivalent width.
bool thinDomLarge(RenderingMesh& measures, double area, const std::vector<int>& faces, double s)
{
    return area >= s * s && equivalentWidth(area, measures.getBndMeasure(faces)) >= s;
}

// Groups at positions first .. end of groups regrouped at the wide angle into two components,
// the smaller area first, after the groups before first; false when the union does not split
// into two.
bool thinDomRegroup(Geom3Virtual& geometry, const DomAdj& adj, RenderingMesh& measures, std::size_t first,
                    ThinDomGroups& groups)
{
    std::set<int> merged;
    for (std::size_t p = first; p < groups.size(); ++p) merged.insert(groups.at(p).begin(), groups.at(p).end());
    std::map<int, int> groupOf;
    if (geometry.getContinuousNormalFaceCC(merged, adj, groupOf, thinDomRegroupAngle) != 2) return false;
    std::vector<std::vector<int>> halves = thinDomFaceLists(groupOf, 2);
    std::array<double, 2> area{};
    for (std::size_t h = 0; h < 2; ++h)
        removedetails_steps::require(thinDomArea(measures, halves[h], area[h]), __LINE__);
    if (area[1] < area[0]) {
        std::swap(halves[0], halves[1]);
        std::swap(area[0], area[1]);
    }
    ThinDomGroups regrouped;
    for (std::size_t p = 0; p < first; ++p) {
        regrouped.records.emplace_back(groups.areaAt(p), static_cast<int>(p));
        regrouped.faces.push_back(groups.at(p));
    }
    for (std::size_t h = 0; h < 2; ++h) {
        regrouped.records.emplace_back(area[h], static_cast<int>(first + h));
        regrouped.faces.push_back(std::move(halves[h]));
    }
    groups = std::move(regrouped);
    return true;
}

// The groups of the domain's faces at the narrow angle with their records, sorted (the grouping
// kept with the measures for the next search); false when there are fewer than minGroups or an
// area is not complete.
bool thinDomMeasuredGroups(Geom3Virtual& geometry, const DomAdj& adj, RenderingMesh& measures, int domain,
                           const std::set<int>& faces, int minGroups, ThinDomGroups& groups)
{
    const auto [at, added] = measures.domainFaceGroups.try_emplace(domain);
    RenderingMesh::FaceGroups& found = at->second;
    if (added) {
        try {
            found.count = geometry.getContinuousNormalFaceCC(faces, adj, found.groupOf, thinDomFirstAngle);
        } catch (...) {
            measures.domainFaceGroups.erase(at);
            throw;
        }
    }
    if (found.count < minGroups) return false;
    groups.faces = thinDomFaceLists(found.groupOf, found.count);
    for (std::size_t g = 0; g < groups.faces.size(); ++g) {
        double area = 0.0;
        if (!thinDomArea(measures, groups.faces[g], area)) return false;
        groups.records.emplace_back(area, static_cast<int>(g));
    }
    std::sort(groups.records.begin(), groups.records.end());
    return true;
}

// The groups of the faces at the narrow angle, regrouped when a large group lies among all but
// the two largest; false when they do not give two sides.
bool thinDomGroupFaces(Geom3Virtual& geometry, const DomAdj& adj, RenderingMesh& measures, int domain,
                       const std::set<int>& faces, double s, ThinDomGroups& groups)
{
    if (!thinDomMeasuredGroups(geometry, adj, measures, domain, faces, 2, groups)) return false;
    const std::size_t sides = groups.size() - 2;
    for (std::size_t p = 0; p < sides; ++p)
        if (thinDomLarge(measures, groups.areaAt(p), groups.at(p), s))
            return thinDomRegroup(geometry, adj, measures, p, groups);
    return true;
}

// Whether the domain's volume over the mean area of its two sides is below s; false when the
// volume is not complete.
bool thinDomThinnerThan(RenderingMesh& measures, int domain, double a2, double a1, double s)
{
    bool complete = false;
    const double volume = measures.getDomVolume(domain, complete);
    return complete && volume / ((a2 + a1) * 0.5) < s;
}

// The faces bounding the domain.
std::set<int> thinDomFaces(const DomAdj& adj, int domain)
{
    std::set<int> faces;
    for (const auto& entry : adj.getAdjForDimPair(3, 2, MergeVoidRegions).at(static_cast<std::size_t>(domain) + 1))
        faces.insert(entry.first);
    return faces;
}

// Step 7: both sides wide enough and the domain thinner than s.
bool thinDomThinSides(RenderingMesh& measures, int domain, const ThinDomGroups& groups, double s)
{
    const std::size_t k = groups.size();
    const double a2 = groups.areaAt(k - 1), a1 = groups.areaAt(k - 2);
    if (a1 < s * s) return false;
    if (equivalentWidth(a2, measures.getBndMeasure(groups.at(k - 1))) < s) return false;
    if (equivalentWidth(a1, measures.getBndMeasure(groups.at(k - 2))) < s) return false;
    return thinDomThinnerThan(measures, domain, a2, a1, s);
}

// Whether some face of the rim group has a face-adjacent face in the side group.
bool thinDomTouches(const DomAdj::AdjLists& faceFaces, const std::vector<int>& rim, const std::set<int>& side)
{
    for (int f : rim)
        for (const auto& [g, sense] : faceFaces.at(static_cast<std::size_t>(f)))
            if (side.contains(g)) return true;
    return false;
}

// Step 8: every rim group non-empty, touching both sides and small.
bool thinDomRimFits(const DomAdj& adj, RenderingMesh& measures, const ThinDomGroups& groups, double s)
{
    const std::size_t k = groups.size();
    const DomAdj::AdjLists& faceFaces = adj.getAdjForDimPair(2, 2, MergeVoidRegions);
    const std::set<int> larger(groups.at(k - 1).begin(), groups.at(k - 1).end());
    const std::set<int> smaller(groups.at(k - 2).begin(), groups.at(k - 2).end());
    for (std::size_t p = 0; p + 2 < k; ++p) {
        const std::vector<int>& rim = groups.at(p);
        if (rim.empty() || !thinDomTouches(faceFaces, rim, larger) || !thinDomTouches(faceFaces, rim, smaller))
            return false;
    }
    for (std::size_t p = 0; p + 2 < k; ++p)
        if (thinDomLarge(measures, groups.areaAt(p), groups.at(p), s)) return false;
    return true;
}

// Whether no face of the side lies on the outside; every side face lies between two domains.
bool thinDomSideInside(const DomAdj::AdjLists& faceDomains, const std::vector<int>& side)
{
    bool inside = true;
    for (int f : side) {
        const DomAdj::AdjList& domains = faceDomains.at(static_cast<std::size_t>(f));
        removedetails_steps::require(domains.size() == 2, __LINE__);
        if (domains[0].first == 0 || domains[1].first == 0) inside = false;
    }
    return inside;
}

// Whether the faces of the side merge: every edge between two of them has exactly two faces
// and carries no mesh control.
bool thinDomSideMerges(const VirtualTopo& topo, const DomAdj& adj, const DomAdj& meshAdj, const std::vector<int>& side)
{
    const std::set<int> members(side.begin(), side.end());
    const DomAdj::AdjLists& faceEdges = adj.getAdjForDimPair(2, 1, MergeVoidRegions);
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    const DomAdj::AdjLists& meshEdgeFaces = meshAdj.getAdjForDimPair(1, 2, MergeVoidRegions);
    for (int f : side)
        for (const auto& [e, sense] : faceEdges.at(static_cast<std::size_t>(f))) {
            const DomAdj::AdjList& faces = edgeFaces.at(static_cast<std::size_t>(e));
            const bool inner = std::any_of(faces.begin(), faces.end(),
                                           [&](const auto& g) { return g.first != f && members.contains(g.first); });
            if (!inner) continue;
            if (faces.size() != 2 ||
                !topo.isEdgeFreeOfMeshControl(e, meshEdgeFaces.at(static_cast<std::size_t>(e)), faces))
                return false;
        }
    return true;
}

// Whether every face of the rim group can collapse on its own, as one loop of edges.
bool thinDomRimCollapses(const Geom3Virtual& geometry, const VirtualTopo& topo, const DomAdj& adj,
                         const DomAdj& meshAdj, const std::vector<int>& rim)
{
    std::vector<std::set<int>> faceEdges;
    for (int f : rim) faceEdges.push_back(removedetails_steps::faceEdgeSet(adj, f));
    FaceCollData::Records records;
    FaceCollData::classifyFaces(rim, {}, {}, faceEdges, geometry, topo, adj, meshAdj, true, false, records);
    return records.size() == rim.size();
}

// The position in sides of the side to ignore: the only one allowed, or of two the one
// without the lower smallest face number.
std::size_t thinDomIgnoredSide(const std::vector<std::vector<int>>& sides, bool firstAllowed, bool secondAllowed,
                               int numFac)
{
    removedetails_steps::require(firstAllowed || secondAllowed, __LINE__);
    if (!secondAllowed) return 0;
    if (!firstAllowed) return 1;
    const auto smallest = [numFac](const std::vector<int>& side) {
        removedetails_steps::require(!side.empty(), __LINE__);
        const int f = *std::min_element(side.begin(), side.end());
        removedetails_steps::require(f < numFac, __LINE__);
        return f;
    };
    const int first = smallest(sides[0]), second = smallest(sides[1]);
    removedetails_steps::require(first != second, __LINE__);
    return first < second ? 1 : 0;
}

}  // namespace

bool RemoveDetailsCollapseFacThinDom::findThinDomain(Geom3Virtual& geometry, int domain, RenderingMesh& measures,
                                                     std::vector<std::vector<int>>& rims,
                                                     std::vector<std::vector<int>>& sides, double s)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const std::set<int> faces = thinDomFaces(*adj, domain);
    std::map<int, int> components;
    if (adj->getMfdConComp(2, faces, components) != 1) return false;
    ThinDomGroups groups;
    if (!thinDomGroupFaces(geometry, *adj, measures, domain, faces, s, groups)) return false;
    if (!thinDomThinSides(measures, domain, groups, s) || !thinDomRimFits(*adj, measures, groups, s)) return false;
    const std::size_t k = groups.size();
    rims.clear();
    for (std::size_t p = 0; p + 2 < k; ++p) rims.push_back(groups.at(p));
    sides = {groups.at(k - 1), groups.at(k - 2)};
    return true;
}

bool RemoveDetailsCollapseFacThinDom::isDetailDomain(Geom3Virtual& geometry, int domain, RenderingMesh& measures,
                                                     double s)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    ThinDomGroups groups;
    if (!thinDomMeasuredGroups(geometry, *adj, measures, domain, thinDomFaces(*adj, domain), 1, groups)) return false;
    const std::size_t k = groups.size();
    const double largest = groups.areaAt(k - 1);
    return thinDomThinnerThan(measures, domain, largest, k > 1 ? groups.areaAt(k - 2) : largest, s);
}

bool RemoveDetailsCollapseFacThinDom::checkThinDomainCollapse(Geom3Virtual& geometry, const VirtualTopo& topo,
                                                              int domain, const std::vector<std::vector<int>>& rims,
                                                              const std::vector<std::vector<int>>& sides,
                                                              bool& firstAllowed, bool& secondAllowed)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    if (adj->checkIsolVtxInDom3(domain + 1) || adj->checkIsolEdgInDom3(domain + 1)) return false;
    const DomAdj::AdjLists& faceDomains = adj->getAdjForDimPair(2, 3, MergeVoidRegions);
    removedetails_steps::require(sides.size() == 2, __LINE__);
    std::array<bool, 2> allowed{thinDomSideInside(faceDomains, sides[0]), thinDomSideInside(faceDomains, sides[1])};
    if (!allowed[0] && !allowed[1]) return false;
    const std::shared_ptr<DomAdj> meshAdj = geometry.getDomAdjMeshGeom();
    for (std::size_t i = 0; i < 2; ++i)
        allowed[i] = allowed[i] && thinDomSideMerges(topo, *adj, *meshAdj, sides[i]);
    if (!allowed[0] && !allowed[1]) return false;
    for (const std::vector<int>& rim : rims)
        if (!thinDomRimCollapses(geometry, topo, *adj, *meshAdj, rim)) return false;
    firstAllowed = allowed[0];
    secondAllowed = allowed[1];
    return true;
}

bool RemoveDetailsCollapseFacThinDom::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                          vnbase::Prop& output)
{
    const double s = process.getDetailScale() * process.maxAbsSize;
    const int numFac = geometry.getNumFac(), numDom = geometry.getNumDom();
    process.thinDomainRimFaces.clear();
    process.thinDomainSideFaces.clear();
    const VirtualTopo& topo = geometry.virtualTopoConstRef();
    RenderingMesh& measures = getRenderMeasures(process);
    std::set<int> collapsed;
    for (int d = 0; d < numDom; ++d) {
        std::vector<std::vector<int>> rims, sides;
        if (!findThinDomain(geometry, d, measures, rims, sides, s)) continue;
        for (const std::vector<int>& rim : rims) process.thinDomainRimFaces.insert(rim.begin(), rim.end());
        if (!process.selected(3, d)) continue;
        process.anyDetailFound = true;
        bool firstAllowed = false, secondAllowed = false;
        if (!checkThinDomainCollapse(geometry, topo, d, rims, sides, firstAllowed, secondAllowed)) continue;
        const std::vector<int>& ignored = sides[thinDomIgnoredSide(sides, firstAllowed, secondAllowed, numFac)];
        process.thinDomainSideFaces.insert(ignored.begin(), ignored.end());
        for (const std::vector<int>& rim : rims) collapsed.insert(rim.begin(), rim.end());
    }
    if (collapsed.empty()) return false;
    return collapseFaces(std::vector<int>(collapsed.begin(), collapsed.end()), process, geometry, output, s);
}

bool RemoveDetailsIgnoreFacThinDom::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                        vnbase::Prop& output)
{
    if (process.thinDomainSideFaces.empty()) return false;
    ignoreFaces(std::vector<int>(process.thinDomainSideFaces.begin(), process.thinDomainSideFaces.end()), process,
                geometry, output);
    return true;
}

}  // namespace vngeom
