/*
 * Projects points onto faces that may consist of several real faces. A face that is not virtual is
 * handed to the real geometry. For a composite one, projCompFaces gathers the real faces with
 * their boxes once per call, and pointProjectFacComp tries them in the order set by orderFaces
 * until a result is good enough. Results on composite faces carry real face indices, so one result
 * can serve as the start of the next projection: point rows chain starts from point to point,
 * graphs spread them from node to node. ProjCompData holds work arrays that are overwritten for
 * each point.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/box.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;
using G3vpGraph = std::vector<vnvec::SmallSet<int, 8>>;
using G3vpStarts = vnvec::SmallSet<vngeom::Param2d, 4>;

constexpr const char* g3vpSource = "geom3virtual";
// A projection lies inside a face when inside its parameter box enlarged by this fraction of the
// box's longest side.
constexpr double g3vpParBoxMargin = 1e-4;
// A graph node is accepted within this fraction of the second geometric scale.
constexpr double g3vpAcceptance = 0.005;
// The least relative tolerance of the graph projection.
constexpr double g3vpLeastGraphTol = 1e-6;

// Face -1 matches no real face, so orderFaces falls back to plain box distance and the projection
// gets NaN parameters in place of a guess.
vngeom::Param2d g3vpNoStart() { return {vnGetNaN(), vnGetNaN(), -1}; }

bool g3vpNamedByStart(const G3vpStarts& starts, int face)
{
    return std::any_of(starts.begin(), starts.end(), [face](const vngeom::Param2d& s) { return s.face == face; });
}

// Every neighbour list a node's, every neighbour a node.
void g3vpCheckGraph(const G3vpGraph& neighbours, std::size_t n)
{
    // The walk indexes its arrays by neighbour number without bounds checks, so a graph that does
    // not fit has to stop here. Lists beyond the first n are tolerated and not looked at.
    bool fits = neighbours.size() >= n;
    for (std::size_t i = 0; fits && i < n; ++i)
        fits = std::all_of(neighbours[i].begin(), neighbours[i].end(),
                           [n](int k) { return k >= 0 && static_cast<std::size_t>(k) < n; });
    if (!fits)
        throw vnbase::Exception(g3vpSource, __LINE__, "Internal_geometry_error", "Graph does not fit the points");
}

// The projection of the nodes of a graph onto a composite face: given nodes stay, the others are
// projected from their neighbours' parameters along the graph; a node projected farther than the
// acceptance distance and than its first neighbour is deferred until more neighbours are known.
class G3vpGraphWalk {
public:
    G3vpGraphWalk(const Geom3Virtual& geom, const std::vector<DVec3>& pts, const G3vpGraph& neighbours,
                  std::vector<vngeom::Param2d>& params, std::vector<DVec3>& coords, Geom3Virtual::ProjCompData& data,
                  double acceptance)
        : geom_(geom), pts_(pts), neighbours_(neighbours), params_(params), coords_(coords), data_(data),
          acceptance_(acceptance), done_(pts.size(), 0)
    {
    }

    void run()
    {
        // Nodes that arrive with a face index keep the given point as their coordinate, without
        // evaluating the surface, and act as seeds for the rest.
        for (std::size_t i = 0; i < pts_.size(); ++i) {
            if (hasFace(static_cast<int>(i))) {
                coords_[i] = pts_[i];
                done_[i] = 1;
            } else {
                ++undone_;
            }
        }
        // A step lowers undone_ by one whether it accepts or defers the node, so the loop ends
        // after as many steps as there were undone nodes at most.
        for (int c = firstNode(); c >= 0 && undone_ > 0;)
            c = step(c);
        projectDeferred();
    }

private:
    bool hasFace(int i) const { return params_[static_cast<std::size_t>(i)].face != -1; }
    bool isDone(int i) const { return done_[static_cast<std::size_t>(i)] != 0; }
    const vnvec::SmallSet<int, 8>& neighboursOf(int i) const { return neighbours_[static_cast<std::size_t>(i)]; }

    // The first neighbour without face index of the first node with one, else the first node
    // without face index; -1 for none.
    int firstNode() const
    {
        for (int i = 0; i < static_cast<int>(pts_.size()); ++i)
            if (hasFace(i))
                for (const int k : neighboursOf(i))
                    if (!hasFace(k))
                        return k;
        for (int i = 0; i < static_cast<int>(pts_.size()); ++i)
            if (!hasFace(i))
                return i;
        return -1;
    }

    // Projects c, accepts or defers it; the next node, -1 when every node is done.
    int step(int c)
    {
        const double d = project(c);
        --undone_;
        // Done means visited, not placed: a deferred node is done but has face -1 again. The walk
        // therefore does not come back to it, and its neighbours do not start from its rejected
        // parameters.
        done_[static_cast<std::size_t>(c)] = 1;
        const bool accept = accepted(c, d);
        if (accept)
            placeOnSurface(c);
        else {
            params_[static_cast<std::size_t>(c)].face = -1;
            deferred_.push_back(c);
        }
        if (undone_ == 0)
            return -1;
        // An accepted node hands the walk on to its own neighbours, which now have a start. A
        // deferred node offers none, so the walk goes round through its placed neighbours instead.
        const int next = accept ? firstUndoneNeighbour(c) : undoneAcrossPlacedNeighbours(c);
        return next >= 0 ? next : nextFromCursor();
    }

    // The projection of c from the parameters of its neighbours with a face index; the distance.
    double project(int c)
    {
        // With no placed neighbour the list stays empty, and the faces are then tried by box
        // distance alone without a guess.
        starts_.clear();
        for (const int k : neighboursOf(c))
            if (hasFace(k))
                starts_.push_back(params_[static_cast<std::size_t>(k)]);
        const auto at = static_cast<std::size_t>(c);
        return geom_.pointProjectFacComp(starts_, pts_[at], data_, params_[at]);
    }

    bool accepted(int c, double d) const
    {
        const vnvec::SmallSet<int, 8>& around = neighboursOf(c);
        // With an acceptance of 0.5, a distance of 2 is still accepted when the first neighbour is
        // 3 away (4 <= 9), but deferred when it is 1 away (4 > 1). A node without neighbours is
        // accepted at once, because waiting would bring it no better start.
        if (d <= acceptance_ || around.empty())
            return true;
        const DVec3 gap = pts_[static_cast<std::size_t>(c)] - pts_[static_cast<std::size_t>(around[0])];
        return d * d <= gap.norm2();
    }

    void placeOnSurface(int c)
    {
        const auto at = static_cast<std::size_t>(c);
        geom_.evalCoordFac(params_[at], coords_[at]);
    }

    int firstUndoneNeighbour(int c) const
    {
        for (const int k : neighboursOf(c))
            if (!isDone(k))
                return k;
        return -1;
    }

    // The first node not done among the neighbours of c's neighbours with a face index.
    int undoneAcrossPlacedNeighbours(int c) const
    {
        for (const int k : neighboursOf(c))
            if (hasFace(k))
                if (const int next = firstUndoneNeighbour(k); next >= 0)
                    return next;
        return -1;
    }

    // From the first node not done on: the first not done with a neighbour that has a face
    // index, else that first node; -1 when all are done.
    int nextFromCursor()
    {
        const int n = static_cast<int>(pts_.size());
        // The cursor moves forward only, since a done node never becomes undone. The search below
        // starts from it without moving it, so nodes passed over there are found again later.
        while (cursor_ < n && isDone(cursor_))
            ++cursor_;
        for (int i = cursor_; i < n; ++i) {
            const vnvec::SmallSet<int, 8>& around = neighboursOf(i);
            if (!isDone(i) && std::any_of(around.begin(), around.end(), [this](int k) { return hasFace(k); }))
                return i;
        }
        return cursor_ < n ? cursor_ : -1;
    }

    int placedNeighbourCount(int c) const
    {
        const vnvec::SmallSet<int, 8>& around = neighboursOf(c);
        return static_cast<int>(std::count_if(around.begin(), around.end(), [this](int k) { return hasFace(k); }));
    }

    // Passes over the deferred nodes, those with the most placed neighbours first: each pass
    // projects and accepts every node with at least half the largest count (at least one).
    void projectDeferred()
    {
        std::vector<std::pair<int, int>> order;
        while (!deferred_.empty()) {
            order.clear();
            // The counts are taken once at the start of a pass. Sorting pairs with greater puts
            // large counts first and, among equal counts, the higher node number.
            for (const int c : deferred_)
                order.emplace_back(placedNeighbourCount(c), c);
            std::sort(order.begin(), order.end(), std::greater<>());
            const int largest = order.front().first;
            // A largest count of 5 gives a threshold of 2, a count of 1 gives 1. A largest count
            // of 0 means that no deferred node has a placed neighbour, and threshold 0 then lets
            // all of them through. The front entry meets the threshold in each case, so a pass
            // always shortens the list and the loop ends.
            const int threshold = largest == 0 ? 0 : std::max(largest / 2, 1);
            deferred_.clear();
            for (const auto& entry : order) {
                if (entry.first < threshold) {
                    deferred_.push_back(entry.second);
                    continue;
                }
                // The returned distance is ignored: at this stage a node is placed however far
                // away it lies. Nodes placed earlier in the same pass already serve as starts for
                // the later ones.
                project(entry.second);
                placeOnSurface(entry.second);
            }
        }
    }

    // The walk refers to the caller's objects and writes its results straight into params_ and
    // coords_, so it must not outlive them.
    const Geom3Virtual& geom_;
    const std::vector<DVec3>& pts_;
    const G3vpGraph& neighbours_;
    std::vector<vngeom::Param2d>& params_;
    std::vector<DVec3>& coords_;
    Geom3Virtual::ProjCompData& data_;
    const double acceptance_;
    std::vector<char> done_;
    std::vector<int> deferred_;
    std::size_t undone_ = 0;
    int cursor_ = 0;
    G3vpStarts starts_;
};

}  // namespace

Geom3Virtual::ProjCompData::ProjCompData(const std::vector<ProjCompFace>& faces, double tol) : faces(faces), tol(tol)
{
    // Room for all faces is set aside once, as the arrays are refilled for each projected point.
    keys.reserve(faces.size());
    params.reserve(faces.size());
    dists.reserve(faces.size());
    inside.reserve(faces.size());
    outside.reserve(faces.size());
}

void Geom3Virtual::ProjCompData::orderFaces(const G3vpStarts& starts, const DVec3& p)
{
    keys.clear();
    for (std::size_t i = 0; i < faces.size(); ++i)
        keys.emplace_back(faces[i].box->getDistanceTo(p), static_cast<int>(i));
    // With a single start, its face goes to the front and the others follow by box distance. If
    // the start names no listed face, nothing is moved and all are sorted by distance.
    if (starts.size() == 1) {
        const int s = starts[0].face;
        const auto named = std::find_if(keys.begin(), keys.end(), [this, s](const std::pair<double, int>& key) {
            return faces[static_cast<std::size_t>(key.second)].face == s;
        });
        auto rest = keys.begin();
        if (named != keys.end())
            std::iter_swap(rest++, named);
        std::sort(rest, keys.end());
        return;
    }
    double largest = 0;
    for (const auto& key : keys)
        largest = std::max(largest, key.first);
    // Subtracting the largest distance brings the faces named by a start to zero or below, ahead
    // of the rest but still ordered among themselves. Distances 1, 2 and 5 with starts on the last
    // two give keys 1, -3 and 0, so they are tried as 2, 5, 1. The shift of 1 keeps this working
    // when all distances are 0.
    const double shift = largest == 0 ? 1.0 : largest;
    for (auto& key : keys)
        if (g3vpNamedByStart(starts, faces[static_cast<std::size_t>(key.second)].face))
            key.first -= shift;
    std::sort(keys.begin(), keys.end());
}

int Geom3Virtual::ProjCompData::nearest() const
{
    // A projection inside its parameter box wins over one outside, even if the outside one is
    // nearer. Infinite and NaN distances fail the comparison below, so -1 means that no candidate
    // had a finite distance.
    const std::vector<int>& candidates = inside.empty() ? outside : inside;
    int best = -1;
    double bestDist = std::numeric_limits<double>::infinity();
    for (const int k : candidates)
        if (dists[static_cast<std::size_t>(k)] < bestDist) {
            best = k;
            bestDist = dists[static_cast<std::size_t>(k)];
        }
    return best;
}

std::vector<Geom3Virtual::ProjCompFace> Geom3Virtual::projCompFaces(int f) const
{
    vngeom::VirtualEnt::RealEntList reals;
    topo->getRealEnt(2, f, reals, false);
    std::vector<ProjCompFace> faces;
    faces.reserve(reals.size());
    for (const auto& real : reals) {
        const Geom3Fac* record = realGeom->getFac(real.first);
        ProjCompFace face{real.first, record->getParBox(), nullptr};
        // The space box covers the surface over the parameter box of the face. Its distance to a
        // point decides the order of the faces and when the search may stop.
        face.box = record->getRawSurface()->getCoordBoxForParBox(*face.parBox);
        faces.push_back(std::move(face));
    }
    return faces;
}

double Geom3Virtual::pointProjectFacComp(const G3vpStarts& starts, const DVec3& p, ProjCompData& data,
                                         vngeom::Param2d& out) const
{
    data.orderFaces(starts, p);
    const std::size_t n = data.keys.size();
    // From here on, results are indexed by position in the sorted keys, not by position in faces.
    // Faces the loop does not reach enter neither inside nor outside and so cannot be chosen.
    data.params.assign(n, DVec2());
    data.dists.assign(n, std::numeric_limits<double>::infinity());
    data.inside.clear();
    data.outside.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const ProjCompFace& face = data.faces[static_cast<std::size_t>(data.keys[k].second)];
        const auto start = std::find_if(starts.begin(), starts.end(),
                                        [&face](const vngeom::Param2d& s) { return s.face == face.face; });
        const bool started = start != starts.end();
        const DVec2 from = started ? DVec2(start->u, start->v) : DVec2(vnGetNaN(), vnGetNaN());
        realGeom->chainProjectFac(1, face.face, &p, data.tol, from, &data.params[k], &data.dists[k]);
        const bool inside = face.parBox->contains(data.params[k], g3vpParBoxMargin);
        (inside ? data.inside : data.outside).push_back(static_cast<int>(k));
        // Two results end the search early, both only when inside: one from a given start that is
        // closer than the tolerance, and one that beats the box distance of the next face. With
        // distance 0.2, tolerance 0.01 and the next box 0.5 away, 0.2 < 0.49 stops. A next key
        // shifted below zero never passes this test, so a face named by a start is not skipped
        // through it.
        const bool nearEnough = started && data.dists[k] < data.tol;
        const bool noneNearer = k + 1 < n && data.dists[k] < data.keys[k + 1].first - data.tol;
        if (inside && (nearEnough || noneNearer))
            break;
    }
    const int chosen = data.nearest();
    if (chosen < 0)
        throw vnbase::Exception(g3vpSource, __LINE__, "Internal_error_geometry_processing");
    const auto k = static_cast<std::size_t>(chosen);
    // The chosen position has to go through the key to reach the face, since sorting has separated
    // the two orders.
    out = {data.params[k][0], data.params[k][1], data.faces[static_cast<std::size_t>(data.keys[k].second)].face};
    return data.dists[k];
}

double Geom3Virtual::pointProjectFac(int fac, const vngeom::Param2d& guess, const DVec3& x, vngeom::Param2d& p) const
{
    if (!isVirtual(2, fac))
        return realGeom->pointProjectFac(getRealFacIx(fac), guess, x, p);
    const std::vector<ProjCompFace> faces = projCompFaces(fac);
    // The relative tolerance gtol becomes a length through the first geometric scale.
    ProjCompData data(faces, getGScale(FirstBox) * gtol);
    G3vpStarts starts;
    starts.push_back(guess);
    return pointProjectFacComp(starts, x, data, p);
}

void Geom3Virtual::edgProjectFac(int fac, const std::vector<DVec3>& pts, std::vector<vngeom::Param2d>& p) const
{
    p.resize(pts.size());
    if (!isVirtual(2, fac)) {
        realGeom->edgProjectFac(getRealFacIx(fac), pts, p);
        return;
    }
    const std::vector<ProjCompFace> faces = projCompFaces(fac);
    ProjCompData data(faces, getGScale(FirstBox) * gtol);
    G3vpStarts starts;
    starts.push_back(g3vpNoStart());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        pointProjectFacComp(starts, pts[i], data, p[i]);
        // The result for one point is the start for the next, so the real face just used is tried
        // first. Points listed in order along a curve profit most from this.
        starts[0] = p[i];
    }
}

void Geom3Virtual::edgProjectFac(int fac, const std::vector<DVec3>& pts, bool startSingular, bool endSingular,
                                 const DVec2& startPar, const DVec2& endPar, std::vector<DVec2>& par) const
{
    // This form serves real faces alone: getRealFacIx throws for a virtual one.
    realGeom->edgProjectFac(getRealFacIx(fac), pts, startSingular, endSingular, startPar, endPar, par);
}

void Geom3Virtual::graphProjectFac(int fac, const std::vector<DVec3>& pts, const G3vpGraph& graph,
                                   std::vector<vngeom::Param2d>& p, std::vector<DVec3>& x) const
{
    g3vpCheckGraph(graph, pts.size());
    if (!isVirtual(2, fac)) {
        realGeom->graphProjectFac(getRealFacIx(fac), pts, graph, p, x);
        return;
    }
    const std::vector<ProjCompFace> faces = projCompFaces(fac);
    // Resizing keeps the entries the caller supplied, and those with a face index other than -1
    // become the fixed seeds of the walk. Entries added here have no face yet.
    p.resize(pts.size(), g3vpNoStart());
    x.resize(pts.size());
    // The floor takes over when gtol is very small: scale 10 and gtol 1e-8 give a tolerance of
    // 1e-5, not 1e-7.
    ProjCompData data(faces, getGScale(FirstBox) * std::max(gtol, g3vpLeastGraphTol));
    G3vpGraphWalk(*this, pts, graph, p, x, data, g3vpAcceptance * getGScale(SecondBox)).run();
}
