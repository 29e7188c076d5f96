/*
 * Splits a chain of edges around a face into runs that continue without a corner. The set-based
 * form orders the edges, turns the chain to agree with the face and looks up the polygons; the
 * chain-based form then compares the tangents at the joints, labels the runs from 1 and measures
 * the angle at each break. A closed chain needs an extra look at the joint from last to first,
 * which can merge the last run into the first.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr const char* g3vTangentSource = "geom3virtual";
// Below these dot products two tangents turn back on each other: a cusp.
constexpr double innerCuspLimit = -0.997;
constexpr double closingCuspLimit = -0.999;

// The unit tangent in the direction of travel at the element's start (atEnd false) or end.
vnvec::DVec3 g3vChainTangent(const EdgePolygon& polygon, vngeom::Direction dir, bool atEnd)
{
    // A reversed element is travelled from its arc length back to 0, so its end lies at parameter
    // 0 and its derivative is negated. Travelled along, the end lies at the full arc length.
    const double s = (atEnd == (dir == vngeom::DirAlong)) ? polygon.getArcLength() : 0.0;
    vnvec::DVec3 x, d1;
    polygon.edgeChainEval(1, &s, 1, &x, &d1, nullptr, nullptr);
    if (dir != vngeom::DirAlong) d1 = -d1;
    return d1 / d1.norm();
}

}  // namespace

int Geom3Virtual::getContinuousTangentEdgeCC(int fac, const std::vector<std::pair<int, vngeom::Direction>>& chain,
                                             const std::vector<int>& chainVertices,
                                             const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                             std::vector<int>& labels, std::vector<double>& angles, int& breakIndex,
                                             double cosTol) const
{
    breakIndex = -1;
    angles.clear();
    labels.clear();
    const std::size_t n = chain.size();
    if (n == 0) return 0;
    if (polygons.size() < n)
        throw vnbase::Exception(g3vTangentSource, __LINE__, "TOLVEX_assertion_failure");
    for (std::size_t k = 0; k < n; ++k)
        if (!polygons[k]) throw vnbase::Exception(g3vTangentSource, __LINE__, "TOLVEX_assertion_failure");
    // A closed chain has as many vertices as elements, since the last element returns to the first
    // vertex; an open one has one vertex more.
    const bool closed = chainVertices.size() == n;
    // The dot product of the tangents meeting at the joint from element a to element b.
    const auto joint = [&](std::size_t a, std::size_t b, vnvec::DVec3& t1, vnvec::DVec3& t2) {
        t1 = g3vChainTangent(*polygons[a], chain[a].second, true);
        t2 = g3vChainTangent(*polygons[b], chain[b].second, false);
        return dot(t1, t2);
    };
    const auto turningAngle = [&](const vnvec::DVec3& t1, const vnvec::DVec3& t2, int vertex) {
        vnvec::DVec3 normal;
        getFacNormalInVtx(fac, vertex, normal);
        const vnvec::DVec3 w = vnvec::cross(t1, t2);
        // The sign tells whether the chain turns left or right as seen against the face normal. A
        // right-angle turn gives pi/2 when the cross product points along the normal and 3*pi/2
        // when it points the other way, so the result is the angle on the left side of travel,
        // where going nearly straight gives about pi.
        const double sign = dot(normal, w) > 0 ? 1.0 : -1.0;
        const double angle = std::atan2(sign * w.norm(), dot(-t1, t2));
        return angle < 0 ? angle + 2 * std::numbers::pi : angle;
    };
    labels.assign(n, 0);
    labels[0] = 1;
    int label = 1;
    vnvec::DVec3 t1, t2;
    for (std::size_t j = 1; j < n; ++j) {
        const double c = joint(j - 1, j, t1, t2);
        if (c < innerCuspLimit || c < cosTol) {
            // A cusp gets angle 0 without calling turningAngle, as the cross product of nearly
            // opposite tangents is too small to give a reliable sign.
            angles.push_back(c < innerCuspLimit ? 0.0 : turningAngle(t1, t2, chainVertices.at(j)));
            ++label;
            // On a closed chain this ends up as the last inner break, a place where the loop can
            // be cut; on an open chain it stays -1.
            if (closed) breakIndex = static_cast<int>(j);
        }
        labels[j] = label;
    }
    if (closed) {
        const double c = joint(n - 1, 0, t1, t2);
        const int last = labels[n - 1];
        if (c < cosTol) breakIndex = 0;
        if (c >= cosTol && last != 1) {
            // The loop smoothly closes, so the last run belongs to the first: labels 1 1 2 3 3
            // become 1 1 2 1 1. Element 0 is never touched. With a single inner break, 1 1 2 2
            // becomes all 1, and that break keeps its angle and index although one run remains.
            for (std::size_t k = n; k-- > 1 && labels[k] == last;)
                labels[k] = 1;
        } else if (c < closingCuspLimit) {
            angles.push_back(0.0);
        } else if (c < cosTol) {
            angles.push_back(turningAngle(t1, t2, chainVertices[0]));
        }
    }
    // The running label is too high after a merge, so the count is taken from the labels
    // themselves. They stay without gaps, because the merged run had the highest label.
    int largest = 0;
    for (int l : labels)
        largest = std::max(largest, l);
    return largest;
}

int Geom3Virtual::getContinuousTangentEdgeCC(int fac, const std::set<int>& edges,
                                             const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                             std::map<int, int>& components, double cosTol) const
{
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    vngeom::DomAdj::EdgeChain chain;
    std::vector<int> vertices;
    adj->getConsecutiveEdges(edges, chain, vertices);
    if (!chain.empty()) {
        const vngeom::DomAdj::AdjList& faces =
            adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions).at(static_cast<std::size_t>(chain[0].first));
        const auto onFace = std::find_if(faces.begin(), faces.end(), [fac](const auto& f) { return f.first == fac; });
        // The sense of the first edge on the face decides for the whole chain. Left and right in
        // the angle computation depend on the direction of travel, so a chain running against the
        // face is reversed. If the edge does not lie on the face, the order is kept.
        const vngeom::Direction sense = onFace != faces.end() && onFace->second == 1 ? vngeom::DirAlong : vngeom::DirAgainst;
        if (onFace != faces.end() && sense != chain[0].second)
            vngeom::DomAdj::reverseOrdering(chain, vertices);
    }
    std::vector<std::shared_ptr<EdgePolygon>> byPosition;
    for (const auto& element : chain) {
        const auto e = static_cast<std::size_t>(element.first);
        // The polygons come indexed by edge number but are needed by chain position. An edge
        // beyond the list gets a null pointer, which the chain-based form rejects with an
        // exception.
        byPosition.push_back(e < polygons.size() ? polygons[e] : nullptr);
    }
    std::vector<int> labels;
    std::vector<double> angles;
    int breakIndex = -1;
    const int count = getContinuousTangentEdgeCC(fac, chain, vertices, byPosition, labels, angles, breakIndex, cosTol);
    for (std::size_t i = 0; i < chain.size(); ++i)
        components.emplace(chain[i].first, labels[i] - 1);
    return count;
}
