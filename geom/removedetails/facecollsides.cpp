/*
 * Decides for one face which boundary edges form its two opposite sides and which collapse.
 * determineSides orients the boundary into a loop, splits it into pieces at its corners and hands
 * it to fcsDecide. That tries a strip match first, then two cusps, then the proportions of three
 * or four pieces; the strip and cusp steps relabel the loop to two pieces, which the last step
 * measures. An outcome of Vertex means that the whole boundary collapses, and failure leaves all
 * three edge sets empty. Angles are in radians, and entry i belongs to the corner between piece i
 * + 1 and the piece after it.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "faceloop.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace vngeom {

namespace {

constexpr double fcsPi = std::numbers::pi;
// Cosine tolerances of the piece split: the first cut and the 30-degree merge.
constexpr double fcsFirstCosTol = 0.9;
constexpr double fcsMergeCosTol = 0.8660254037844386;

// Piece lengths indexed by piece label 0 .. labels: the arc lengths of the chain positions.
std::vector<double> fcsLengthsByLabel(const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                      const std::vector<int>& comp, int labels)
{
    // Slot 0 is for edges labelled as caps, so the vector has one slot more than there are pieces.
    std::vector<double> lengths(static_cast<std::size_t>(labels) + 1, 0.0);
    for (std::size_t j = 0; j < comp.size(); ++j) {
        collapse_detail::require(comp[j] >= 0 && comp[j] <= labels && polygons[j] != nullptr, __LINE__);
        lengths[static_cast<std::size_t>(comp[j])] += polygons[j]->getArcLength();
    }
    return lengths;
}

// (length, piece) pairs ascending; equal lengths by piece.
std::vector<std::pair<double, int>> fcsSortedPieces(const std::vector<double>& lengths, int first)
{
    // A start of 1 leaves the cap slot out; the second member of each pair stays the piece label,
    // not an index into the sorted list.
    std::vector<std::pair<double, int>> sorted;
    for (std::size_t c = static_cast<std::size_t>(first); c < lengths.size(); ++c)
        sorted.emplace_back(lengths[c], static_cast<int>(c));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The cyclic piece numbers 0 .. n - 1 of a strip.
struct FcsRing {
    int n;
    int next(int c) const { return (c + 1) % n; }
    int prev(int c) const { return (c + n - 1) % n; }
};

// The smallest angles below pi, as many as count (1 or 2); false when a further angle below
// pi/6 competes, or the last one found exceeds pi/6.
bool fcsSharpCorners(const std::vector<double>& angles, int n, int count, int corners[2])
{
    // Starting at pi means that a straight or reflex corner is never picked.
    double minimum[2] = {fcsPi, fcsPi};
    corners[0] = corners[1] = -1;
    for (int i = 0; i < n; ++i) {
        const double a = angles[static_cast<std::size_t>(i)];
        if (a < minimum[0]) {
            minimum[1] = minimum[0];
            corners[1] = corners[0];
            minimum[0] = a;
            corners[0] = i;
        } else if (count == 2 && a < minimum[1]) {
            minimum[1] = a;
            corners[1] = i;
        } else if (a < fcsPi / 6) {
            return false;
        }
    }
    // If too few corners lie below pi, this entry is still pi and the test fails here, before
    // corners could be read as -1.
    if (minimum[count - 1] > fcsPi / 6) return false;
    collapse_detail::require(corners[count - 1] >= 0, __LINE__);
    return true;
}

// Whether two cap pieces c0 and c1 are acceptable ends of a strip.
bool fcsCapsFit(const std::vector<double>& angles, const FcsRing& ring, int c0, int c1)
{
    // Neighbouring caps would leave no piece between them on one side of the strip.
    if (c0 == ring.prev(c1) || c1 == ring.prev(c0)) return false;
    // Both corners of each cap must lie within 60 degrees of a right angle, that is from 30 to 150
    // degrees.
    for (int corner : {ring.prev(c0), c0, ring.prev(c1), c1})
        if (std::abs(angles[static_cast<std::size_t>(corner)] - fcsPi / 2) > fcsPi / 3) return false;
    return true;
}

}  // namespace

// Tests whether the pieces form two facing sides joined by short caps or sharp corners. Lengths
// 10, 9, 1, 9, 10, 1 give two caps, pieces 3 and 6; pieces 4 and 5 become side A and face pieces 2
// and 1. Edge labels 1 to 6 then turn into 2, 2, 0, 1, 1, 0. nCC and comp change only on success,
// so a caller can go on with the old pieces after false.
bool matchStripSides(const DomAdj::EdgeChain& chain, const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                     const std::vector<double>& angles, int& nCC, std::vector<int>& comp)
{
    const int n = nCC;
    collapse_detail::require(n > 0 && comp.size() == chain.size() && polygons.size() >= chain.size() &&
                angles.size() >= static_cast<std::size_t>(n),
            __LINE__);
    const std::vector<double> lengths = fcsLengthsByLabel(polygons, comp, n);
    const std::vector<std::pair<double, int>> sorted = fcsSortedPieces(lengths, 1);
    // k counts the caps: the pieces before the first jump where a length is under a fifth of the
    // next one. It stays 0 when there is no jump, and then sharp corners have to serve as both
    // ends.
    int k = 0;
    for (int p = 1; p < n && k == 0; ++p)
        if (sorted[p - 1].first < 0.2 * sorted[p].first) k = p;
    if (k > 2) return false;
    // Pieces numbered from 0 from here on.
    const FcsRing ring{n};
    const auto length = [&](int c) { return lengths[static_cast<std::size_t>(c) + 1]; };
    const auto angle = [&](int c) { return angles[static_cast<std::size_t>(c)]; };
    const int c0 = k >= 1 ? sorted[0].second - 1 : -1;
    const int c1 = k == 2 ? sorted[1].second - 1 : -1;
    int startA = 0, stopA = 0;
    if (k == 2) {
        // When even the longer cap is under 2 percent of the next piece, its corner angles are not
        // tested.
        const bool tinyCap = sorted[2].first * 0.02 > sorted[1].first;
        if (!tinyCap && !fcsCapsFit(angles, ring, c0, c1)) return false;
        startA = ring.next(c0);
        stopA = c1;
    } else {
        // Each missing cap is replaced by a sharp corner, one for k = 1 and two for k = 0. Side A
        // starts right after the first end and includes the last piece before the second.
        int corners[2];
        if (!fcsSharpCorners(angles, n, k == 1 ? 1 : 2, corners)) return false;
        startA = k == 1 ? ring.next(c0) : ring.next(corners[0]);
        stopA = ring.next(k == 1 ? corners[0] : corners[1]);
    }
    std::vector<int> sideA;
    for (int c = startA; c != stopA; c = ring.next(c)) {
        collapse_detail::require(static_cast<int>(sideA.size()) < n, __LINE__);
        sideA.push_back(c);
    }
    const int count = static_cast<int>(sideA.size());
    // Both sides need the same number of pieces, so an odd number of pieces besides the caps
    // always fails.
    if (count != n - k - count) return false;
    // sideA cannot be empty here: a count of 0 passes the test above only if n equals k, and k is
    // below n.
    const int stopB = k == 2 ? c1 : sideA.back();
    int m = 0;
    // Side B is walked backward from the same end at which side A starts, so piece m of one faces
    // piece m of the other.
    for (int c = k >= 1 ? ring.prev(c0) : ring.prev(startA); c != stopB; c = ring.prev(c), ++m) {
        collapse_detail::require(m < count, __LINE__);
        const int a = sideA[static_cast<std::size_t>(m)];
        // Measured against side A: for a length of 10 there, the facing piece may be 5 to 15 long.
        if (std::abs(length(a) - length(c)) / length(a) > 0.5) return false;
        // Facing inner corners should add up to a full turn within 30 degrees, as in a bent strip.
        // Corners of 200 and 150 degrees pass, since 360 - 150 = 210 is 10 away from 200.
        if (m > 0 && std::abs(angle(ring.prev(a)) - (2 * fcsPi - angle(c))) > fcsPi / 6) return false;
    }
    nCC = 2;
    for (int& label : comp) {
        const int c = label - 1;
        label = (c == c0 || c == c1) ? 0 : std::find(sideA.begin(), sideA.end(), c) != sideA.end() ? 1 : 2;
    }
    return true;
}

namespace {

// Edges of the chain whose label is in labels.
std::set<int> fcsEdgesLabelled(const DomAdj::EdgeChain& chain, const std::vector<int>& comp,
                               std::initializer_list<int> labels)
{
    std::set<int> out;
    for (std::size_t j = 0; j < chain.size(); ++j)
        if (std::find(labels.begin(), labels.end(), comp[j]) != labels.end()) out.insert(chain[j].first);
    return out;
}

using FcsLoop = collapse_detail::FaceLoop;

FcsLoop fcsOrientedLoop(const Geom3Virtual& geom, const DomAdj& adj, int face, const std::set<int>& faceEdges)
{
    FcsLoop loop;
    collapse_detail::require(collapse_detail::orientedFaceLoop(geom, adj, face, faceEdges, loop), __LINE__);
    return loop;
}

// Whether four corners stand out clearly against all others, so that a coarser split leaves
// four pieces.
bool fcsFourStrongCorners(const std::vector<double>& angles)
{
    std::vector<double> deviation;
    for (double a : angles) deviation.push_back(std::abs(a - fcsPi));
    std::sort(deviation.begin(), deviation.end());
    const std::size_t n = deviation.size();
    // The fourth largest deviation from straight must exceed 60 degrees while the fifth stays
    // under 30. The size test comes first because n - 5 would wrap around for a shorter list.
    return n >= 5 && deviation[n - 5] < fcsPi / 6 && deviation[n - 4] > fcsPi / 3;
}

// Two cusps among four corners: the loop relabelled into the two pieces between them.
bool fcsSplitAtCusps(FcsLoop& loop)
{
    // Expects exactly the pieces 1 to 4, with the corner at the end of piece k + 1 in angles[k].
    std::vector<std::pair<double, int>> corners;
    for (int k = 0; k < 4; ++k) corners.emplace_back(loop.angles[static_cast<std::size_t>(k)], k + 1);
    std::sort(corners.begin(), corners.end());
    const auto nearStraight = [](double a) { return std::abs(a - fcsPi) <= fcsPi / 4; };
    // corners is sorted, so testing the second smallest covers both cusps; the other two corners
    // must be within 45 degrees of straight.
    if (!(corners[1].first < fcsPi / 6 && nearStraight(corners[2].first) && nearStraight(corners[3].first)))
        return false;
    const auto atCusp = [&](int piece) { return piece == corners[0].second || piece == corners[1].second; };
    int label = 1;
    std::vector<int> relabelled(loop.comp.size());
    for (std::size_t j = 0; j < loop.comp.size(); ++j) {
        // The label switches between 1 and 2 on leaving a piece that ends in a cusp. With cusps
        // after pieces 2 and 4, labels 1, 1, 2, 3, 4 become 1, 1, 1, 2, 2.
        if (j > 0 && loop.comp[j] != loop.comp[j - 1] && atCusp(loop.comp[j - 1])) label = 3 - label;
        relabelled[j] = label;
    }
    loop.comp = std::move(relabelled);
    loop.nCC = 2;
    return true;
}

// Undecided makes determineSides return false in any case, while Undecidable raises an error under
// force.
enum class FcsOutcome { Sides, Vertex, Undecided, Undecidable };

// The sides of a three- or four-piece loop by its piece lengths and corners.
FcsOutcome fcsShapeSides(const FcsLoop& loop, bool force, FaceCollData& record)
{
    const std::vector<double> lengths = fcsLengthsByLabel(loop.polygons, loop.comp, loop.nCC);
    const std::vector<std::pair<double, int>> sorted = fcsSortedPieces(lengths, 1);
    // L(0) is the shortest piece and L(n - 1) the longest; piece(i) gives the label that belongs
    // to L(i).
    const auto L = [&](int i) { return sorted[static_cast<std::size_t>(i)].first; };
    const auto piece = [&](int i) { return sorted[static_cast<std::size_t>(i)].second; };
    const int n = loop.nCC;
    double maxA = 0, minA = 2 * fcsPi;
    for (double a : loop.angles) {
        maxA = std::max(maxA, a);
        minA = std::min(minA, a);
    }
    // A corner above 202.5 degrees is accepted only if the two longest pieces are within a factor
    // of 4 and the next one is under 1 percent of the second longest.
    if (maxA > 1.125 * fcsPi && !(L(n - 1) / L(n - 2) < 4.0 && L(n - 3) / L(n - 2) < 0.01))
        return FcsOutcome::Undecidable;
    if (n == 3) {
        // A flat triangle: the two short pieces together run beside the long one and nothing
        // collapses. Lengths 5, 6, 10 fit, with ratios 1.2 and 1.1, if a corner exceeds 135
        // degrees.
        if (maxA > 3 * fcsPi / 4 && L(1) / L(0) < 2.0 && (L(0) + L(1)) / L(2) < 1.25) {
            record.side1 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(2)});
            record.side2 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(0), piece(1)});
            return FcsOutcome::Sides;
        }
        // A narrow wedge: the short piece collapses and the two long ones become the sides.
        // Lengths 2, 9, 10 fit, with ratios 1.11 and 0.2, if a corner is below 45 degrees.
        if (minA < fcsPi / 4 && L(2) / L(1) < 1.25 && L(0) / L(2) < 0.7) {
            record.side1 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(2)});
            record.side2 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(1)});
            record.collapsedEdges = fcsEdgesLabelled(loop.chain, loop.comp, {piece(0)});
            return FcsOutcome::Sides;
        }
        return force ? FcsOutcome::Vertex : FcsOutcome::Undecided;
    }
    // Four pieces of similar length have no long direction: 3, 4, 4, 5 gives 1.67, so the face
    // shrinks to a vertex.
    if (L(3) / L(0) < 2.0) return FcsOutcome::Vertex;
    if (minA <= fcsPi / 3 && (L(3) / L(2) >= 2.0 || L(1) / L(2) >= 0.25)) return FcsOutcome::Undecidable;
    record.side1 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(3)});
    record.side2 = fcsEdgesLabelled(loop.chain, loop.comp, {piece(2)});
    record.collapsedEdges = fcsEdgesLabelled(loop.chain, loop.comp, {piece(0), piece(1)});
    return FcsOutcome::Sides;
}

// The outcome of the pieces: strip, merge, cusps and shape steps.
FcsOutcome fcsDecide(const Geom3Virtual& geom, FcsLoop& loop, int face, bool force, double tol, FaceCollData& record)
{
    // Splitting again changes nCC, comp and angles together, so this must come before the strip
    // match.
    if (loop.nCC > 4 && fcsFourStrongCorners(loop.angles)) loop.split(geom, face, fcsMergeCosTol);
    // A match sets nCC to 2, which skips the three- and four-piece branch and leads to the length
    // comparison at the end.
    if (loop.nCC >= 4 && matchStripSides(loop.chain, loop.polygons, loop.angles, loop.nCC, loop.comp))
        record.collapsedEdges = fcsEdgesLabelled(loop.chain, loop.comp, {0});
    if (loop.nCC >= 5) return FcsOutcome::Undecidable;
    if (loop.nCC == 3 || loop.nCC == 4) {
        const std::vector<double> lengths = fcsLengthsByLabel(loop.polygons, loop.comp, loop.nCC);
        double total = 0;
        for (double l : lengths) total += l;
        if (total <= tol) return FcsOutcome::Vertex;
        // A cusp split also leaves two pieces and falls through to that comparison; otherwise the
        // proportions decide.
        if (!(loop.nCC == 4 && fcsSplitAtCusps(loop))) return fcsShapeSides(loop, force, record);
    }
    if (loop.nCC == 1) return FcsOutcome::Vertex;
    if (loop.nCC != 2) return FcsOutcome::Sides;
    const std::vector<double> lengths = fcsLengthsByLabel(loop.polygons, loop.comp, 2);
    const double shorter = std::min(lengths[1], lengths[2]), longer = std::max(lengths[1], lengths[2]);
    // Caps with label 0 do not count here. Sides of 2 and 7 differ by more than a factor of 3, so
    // the face goes to a vertex.
    if (lengths[1] + lengths[2] <= tol || longer > 3.0 * shorter) return FcsOutcome::Vertex;
    record.side1 = fcsEdgesLabelled(loop.chain, loop.comp, {1});
    record.side2 = fcsEdgesLabelled(loop.chain, loop.comp, {2});
    return FcsOutcome::Sides;
}

}  // namespace

bool FaceCollDataOneEdgeComp::determineSides(const Geom3Virtual& geom, const DomAdj& adj,
                                             const std::set<int>& faceEdges, bool force, std::vector<int>& vertices,
                                             double tol)
{
    collapse_detail::require(!sidesGiven, __LINE__);
    FcsLoop loop = fcsOrientedLoop(geom, adj, face, faceEdges);
    // Filled before the decision, so the caller receives the loop's vertices even when the result
    // is false.
    vertices = loop.vertices;
    loop.split(geom, face, fcsFirstCosTol);
    const FcsOutcome outcome = fcsDecide(geom, loop, face, force, tol, *this);
    if (outcome == FcsOutcome::Vertex) {
        // The steps before may have stored caps or sides already, so the sets are reset to match
        // the outcome.
        side1.clear();
        side2.clear();
        collapsedEdges = loop.allEdges();
    }
    if (outcome == FcsOutcome::Sides || outcome == FcsOutcome::Vertex) return true;
    side1.clear();
    side2.clear();
    collapsedEdges.clear();
    if (outcome == FcsOutcome::Undecided || !force) return false;
    throw vnbase::Exception(collapse_detail::source, __LINE__,
                            "Failed_to_determine_how_to_collapse_this_face_Use_the_Merge_Edges_or_Collapse_Edges_"
                            "operation_instead",
                            "Face", face + 1);
}

}  // namespace vngeom
