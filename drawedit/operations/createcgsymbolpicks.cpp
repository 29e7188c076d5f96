// The pick rules of DEOperationCreateCGSymbol: what may be picked for a kind, when the picks
// are complete, the kind chosen from them and the selections a symbol is built on.
#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deoperationcreatecgsymbol.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/devertex.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

using C = DEConstraintType;

constexpr const char* CREATECGSYMBOLPICKS_SOURCE = "deoperationcreatecgsymbol";
constexpr int CREATECGSYMBOLPICKS_LINE_UNKNOWN_TYPE = 402;
// Handed to DEUtil::linesAreParallel when two straight edges are compared.
constexpr double CREATECGSYMBOLPICKS_PARALLEL_TOLERANCE = 1e-10;
constexpr double HALF_SQRT2 = 0.7071067811865475;
// Relative: choosePointPairDistance multiplies it by the distance between the points.
constexpr double POINT_PAIR_TOLERANCE = 1e-12;

// constraintType is a plain int, so the enum values are converted. This must stay constexpr
// because the results serve as case labels.
constexpr int createcgsymbolpicksType(C c) { return static_cast<int>(c); }

int typeBits(DEEntityType t) { return static_cast<int>(t); }

// |cos| of the angle between two directions is above that of 45 degrees.
bool nearlyParallel(const DVec2& a, const DVec2& b)
{
    // The absolute value makes opposite directions count as parallel, and dividing by both norms
    // makes length irrelevant. (1,0) and (1,0.5) give about 0.89, which is parallel; (1,0) and
    // (1,2) give about 0.45, which is not.
    return std::abs(dot(a, b)) / (a.norm() * b.norm()) > HALF_SQRT2;
}

bool sameEntity(const DEEntitySelection& a, const DEEntitySelection& b)
{
    return a.type == b.type && a.objectId == b.objectId && a.index == b.index;
}

// Runs from start to end and is not normalised, which nearlyParallel allows for.
DVec2 direction(const DEEdge& edge)
{
    DVec2 start;
    DVec2 end;
    edge.getStartEnd(start, end);
    return end - start;
}

struct CreatecgsymbolpicksArc {
    DVec2 centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    DVec2 start;
    DVec2 end;
};

// Gathers what the intersection tests need in one place. Call it only for an edge whose isCircular
// is true, as twoEdgeDimensionType does.
CreatecgsymbolpicksArc createcgsymbolpicksArcOf(const DEEdge& edge)
{
    CreatecgsymbolpicksArc arc;
    edge.getCircleData(arc.centre, arc.radius);
    edge.getCircleAngles(arc.startAngle, arc.endAngle);
    edge.getStartEnd(arc.start, arc.end);
    return arc;
}

}  // namespace

// Choice 1 derives a dimension kind from the picks and choice 2 a constraint kind. With other
// values constraintType is taken as given.
bool DEOperationCreateCGSymbol::automatic() const { return symbolChoice == 1 || symbolChoice == 2; }

// Rebuilt from the selection on each call and kept in its order. Selected symbol parts are
// dropped, so they never count towards completeness.
std::vector<DEOperationCreateCGSymbol::Pick> DEOperationCreateCGSymbol::picks() const
{
    std::vector<Pick> result;
    for (const auto& [e, click] : selectionState.selectedEntities)
        if (e.type == DEEntityType::VertexPart || e.type == DEEntityType::EdgePart) result.push_back({e, click});
    return result;
}

// Null when the entity is missing or is not an edge, so callers test the result before using it.
const DEEdge* DEOperationCreateCGSymbol::edgeOf(const Pick& pick) const
{
    return dynamic_cast<const DEEdge*>(host().getEntity(pick.entity));
}

DEEntitySelection DEOperationCreateCGSymbol::selectionOf(const Pick& pick) const
{
    return host().convertRendererPickDataToDrawEditManagerData({pick.entity, pick.click});
}

// Returns a bit mask of entity types. Automatic mode also admits symbol parts, but only while
// there is no preview symbol. A kind not listed here throws, so a new kind must be added to this
// switch before it can be picked.
int DEOperationCreateCGSymbol::allowedEntityTypes() const
{
    if (automatic()) return typeBits(DESketchPartTypes) | (previewSymbolId == -1 ? typeBits(DESymbolPartTypes) : 0);
    switch (constraintType) {
    case createcgsymbolpicksType(C::Position):
        return typeBits(DEEntityType::VertexPart);
    case createcgsymbolpicksType(C::TotalEdgeLength):
    case createcgsymbolpicksType(C::Parallel):
    case createcgsymbolpicksType(C::EqualRadius):
    case createcgsymbolpicksType(C::Radius):
        return typeBits(DEEntityType::EdgePart);
    case createcgsymbolpicksType(C::NoType):
    case createcgsymbolpicksType(C::Distance):
    case createcgsymbolpicksType(C::HorizontalDistance):
    case createcgsymbolpicksType(C::VerticalDistance):
    case createcgsymbolpicksType(C::DistanceOrAngle):
    case createcgsymbolpicksType(C::Angle):
    case createcgsymbolpicksType(C::Coincident):
    case createcgsymbolpicksType(C::Perpendicular):
    case createcgsymbolpicksType(C::Tangent):
    case createcgsymbolpicksType(C::EqualDistance):
    case createcgsymbolpicksType(C::Concentric):
        return typeBits(DESketchPartTypes);
    default:
        throw vnbase::Exception(CREATECGSYMBOLPICKS_SOURCE, CREATECGSYMBOLPICKS_LINE_UNKNOWN_TYPE, "Unknown cgId");
    }
}

// Checks run from coarse to fine: type mask, Unpickable flag, then the shape of the edge.
// Automatic mode stops before the shape test because its kind is only derived later from the
// picks.
bool DEOperationCreateCGSymbol::allowsMarking(const DEEntity& entity) const
{
    const int allowed = allowedEntityTypes();
    const DEEntityType t = entity.getRDEntity().type;
    // An entity of type None has no bit to match, so it passes the mask.
    if (t != DEEntityType::None && (typeBits(t) & allowed) == 0) return false;
    if (hasAnyBit(entity.marking, DEEntityMarking::Unpickable)) return false;
    if (automatic()) return true;
    const auto* edge = entity.type == DEEntityType::EdgePart ? dynamic_cast<const DEEdge*>(&entity) : nullptr;
    const bool vertex = entity.type == DEEntityType::VertexPart;
    switch (constraintType) {
    case createcgsymbolpicksType(C::Parallel):
        return edge && edge->isStraight();
    case createcgsymbolpicksType(C::Perpendicular):
        return vertex || (edge && edge->isStraight());
    case createcgsymbolpicksType(C::Concentric):
        return vertex || (edge && edge->isCircular());
    case createcgsymbolpicksType(C::EqualRadius):
    case createcgsymbolpicksType(C::Radius):
        return edge && edge->isCircular();
    case createcgsymbolpicksType(C::HorizontalDistance):
    case createcgsymbolpicksType(C::VerticalDistance):
        // A straight edge is refused for these two kinds, while a curved edge or a vertex is
        // accepted.
        return entity.type != DEEntityType::EdgePart || (edge && !edge->isStraight());
    default:
        return true;
    }
}

// Sketch parts follow the hover rules. Anything else can be selected only in automatic mode, and
// then the host's selection filter decides.
bool DEOperationCreateCGSymbol::allowsSelection(const DEEntity& entity) const
{
    if (isOfType(entity.type, DESketchPartTypes)) return allowsMarking(entity);
    return automatic() && host().isAllowedBySelectionFilter(entity);
}

// More than a query: in automatic mode it also writes constraintType, which symbolSelections reads
// afterwards. The position matters only for a dimension between two vertices.
bool DEOperationCreateCGSymbol::isComplete(const DVec2& position)
{
    int vertices = 0;
    int edges = 0;
    for (const Pick& pick : picks()) ++(pick.entity.type == DEEntityType::VertexPart ? vertices : edges);
    if (symbolChoice == 1) return chooseDimensionType(vertices, edges, position);
    if (symbolChoice == 2) return chooseConstraintType(vertices, edges);
    return isCompleteForGivenKind(vertices, edges);
}

// Kinds tested with >= stay complete as more picks are added, such as Parallel with two, three or
// more edges. Those tested with == become incomplete again after one pick too many.
bool DEOperationCreateCGSymbol::isCompleteForGivenKind(int vertices, int edges) const
{
    const int count = vertices + edges;
    switch (constraintType) {
    case createcgsymbolpicksType(C::Position):
        return vertices == 1 && edges == 0;
    case createcgsymbolpicksType(C::Distance):
        // A lone edge is enough because symbolSelections replaces it with its two end vertices.
        return count == 2 || (edges == 1 && vertices == 0);
    case createcgsymbolpicksType(C::HorizontalDistance):
    case createcgsymbolpicksType(C::VerticalDistance):
    case createcgsymbolpicksType(C::Coincident):
        return count == 2;
    case createcgsymbolpicksType(C::DistanceOrAngle):
        // Three picks need at least one edge among them; three vertices are not enough.
        return count == 2 || (count == 3 && edges >= 1);
    case createcgsymbolpicksType(C::Angle):
    case createcgsymbolpicksType(C::Perpendicular):
        // A single vertex stands for the corner formed by the edges that meet there.
        return (edges == 2 && vertices == 0) || (vertices == 1 && edges == 0);
    case createcgsymbolpicksType(C::Tangent):
        return (edges == 2 && vertices <= 2) || (vertices == 1 && edges == 0);
    case createcgsymbolpicksType(C::EqualDistance):
        return count == 4;
    case createcgsymbolpicksType(C::TotalEdgeLength):
        return edges >= 1 && vertices == 0;
    case createcgsymbolpicksType(C::Concentric):
        return count >= 2;
    case createcgsymbolpicksType(C::Parallel):
        return edges >= 2 && vertices == 0;
    case createcgsymbolpicksType(C::EqualRadius):
        return count == 2;
    case createcgsymbolpicksType(C::Radius):
        return edges == 1 && vertices == 0;
    default:
        return false;
    }
}

// Marks the halfway point of the kinds that compare two things: EqualDistance needs four picks and
// pauses at two, EqualRadius needs two and pauses at one.
bool DEOperationCreateCGSymbol::isFirstStageComplete() const
{
    const std::size_t count = picks().size();
    return (constraintType == createcgsymbolpicksType(C::EqualDistance) && count == 2) ||
           (constraintType == createcgsymbolpicksType(C::EqualRadius) && count == 1);
}

// Returns false for a combination it cannot use, and constraintType then keeps its earlier value.
bool DEOperationCreateCGSymbol::chooseDimensionType(int vertices, int edges, const DVec2& position)
{
    const std::vector<Pick> picked = picks();
    if (vertices == 0) {
        std::vector<const DEEdge*> edgeList;
        for (const Pick& pick : picked) edgeList.push_back(edgeOf(pick));
        // edgeOf can give null, so the branches that dereference edges check this first. The
        // branch for four or more edges never touches them.
        const bool allEdges = std::none_of(edgeList.begin(), edgeList.end(), [](const DEEdge* e) { return !e; });
        if (edges == 1) {
            if (!allEdges) return false;
            const DEEdge& edge = *edgeList[0];
            constraintType = createcgsymbolpicksType(edge.isCircular() ? C::Radius : edge.isStraight() ? C::Distance : C::TotalEdgeLength);
        } else if (edges == 2) {
            if (!allEdges) return false;
            constraintType = twoEdgeDimensionType(*edgeList[0], *edgeList[1], picked[0].entity, picked[1].entity);
        } else if (edges == 3) {
            if (!allEdges) return false;
            const auto straight =
                std::count_if(edgeList.begin(), edgeList.end(), [](const DEEdge* e) { return e->isStraight(); });
            // Exactly one straight edge among three gives DistanceOrAngle; none, two or three
            // straight edges give the total length.
            constraintType = createcgsymbolpicksType(straight == 1 ? C::DistanceOrAngle : C::TotalEdgeLength);
        } else {
            // Reached with four or more edges, and also with no picks at all.
            constraintType = createcgsymbolpicksType(C::TotalEdgeLength);
        }
        return true;
    }
    if (vertices == 1 && edges <= 1) {
        constraintType = createcgsymbolpicksType(edges == 0 ? C::Position : C::Distance);
        return true;
    }
    if (vertices == 2 && edges == 0) {
        const auto* a = dynamic_cast<const DEVertex*>(host().getEntity(picked[0].entity));
        const auto* b = dynamic_cast<const DEVertex*>(host().getEntity(picked[1].entity));
        if (!a || !b) return false;
        choosePointPairDistance(a->pos, b->pos, position);
        return true;
    }
    return false;
}

// Picks Angle when the edges meet and Distance when they do not. What counts as meeting depends on
// the shapes, so each pairing has its own test.
int DEOperationCreateCGSymbol::twoEdgeDimensionType(const DEEdge& a, const DEEdge& b, const RDEntity& aEntity,
                                                    const RDEntity& bEntity) const
{
    bool meet = false;
    if (a.isStraight() && b.isStraight()) {
        DVec2 startA;
        DVec2 endA;
        DVec2 startB;
        DVec2 endB;
        a.getStartEnd(startA, endA);
        b.getStartEnd(startB, endB);
        // Straight edges are treated as endless lines: two that are not parallel count as meeting
        // even if the drawn segments never touch.
        meet = !DEUtil::linesAreParallel(startA, endA, startB, endB, CREATECGSYMBOLPICKS_PARALLEL_TOLERANCE);
    } else if ((a.isStraight() && b.isCircular()) || (a.isCircular() && b.isStraight())) {
        const DEEdge& line = a.isStraight() ? a : b;
        const CreatecgsymbolpicksArc arc = createcgsymbolpicksArcOf(a.isStraight() ? b : a);
        DVec2 start;
        DVec2 end;
        line.getStartEnd(start, end);
        // The last argument is the vector along the segment, not its end point.
        meet = DEUtil::circularEdgeIntersectsLineSegment(arc.centre, arc.radius, arc.startAngle, arc.endAngle, start,
                                                         end - start);
    } else if (a.isCircular() && b.isCircular()) {
        const CreatecgsymbolpicksArc p = createcgsymbolpicksArcOf(a);
        const CreatecgsymbolpicksArc q = createcgsymbolpicksArcOf(b);
        meet = DEUtil::circularEdgeIntersectsCircularEdge(p.centre, p.radius, p.startAngle, p.endAngle, p.start, p.end,
                                                          q.centre, q.radius, q.startAngle, q.endAngle, q.start, q.end);
    } else {
        // For other curves, meeting means sharing an end vertex. Slots 0 and 1 hold the ends of a,
        // slots 2 and 3 those of b, and the loops compare only across the two edges.
        EntitySelection ends[4];
        host().findAdjacentVertices(selectionOf({aEntity, {}}), ends[0], ends[1]);
        host().findAdjacentVertices(selectionOf({bEntity, {}}), ends[2], ends[3]);
        for (int i = 0; i < 2; ++i)
            for (int j = 2; j < 4; ++j) meet = meet || sameEntity(ends[i], ends[j]);
    }
    return createcgsymbolpicksType(meet ? C::Angle : C::Distance);
}

// Chooses by where the cursor p lies relative to the pair. With a=(0,0) and b=(10,5), p=(5,0)
// projects to 50/125=0.4 along the pair and gives Distance. p=(12,5) projects to 1.16, beyond 1.1,
// but its x ratio is 1.2, so HorizontalDistance. p=(-6,4) fails both and has y ratio 0.8, so
// VerticalDistance. p=(30,20) fits no range and leaves constraintType as it was.
void DEOperationCreateCGSymbol::choosePointPairDistance(const DVec2& a, const DVec2& b, const DVec2& p)
{
    const DVec2 d = b - a;
    const double lengthSquared = d.norm2();
    const double tolerance = std::sqrt(lengthSquared) * POINT_PAIR_TOLERANCE;
    // For a nearly horizontal or vertical pair of distinct points, the axis distances add nothing:
    // one equals the full distance and the other is about zero. Leaving here also keeps that tiny
    // component out of the divisions below.
    if (tolerance > std::abs(d.x()) || tolerance > std::abs(d.y())) {
        constraintType = createcgsymbolpicksType(C::Distance);
        return;
    }
    const auto within = [](double value, double low, double high) { return low <= value && value <= high; };
    if (within(dot(d, p - a) / lengthSquared, -0.1, 1.1))
        constraintType = createcgsymbolpicksType(C::Distance);
    else if (within((p.x() - a.x()) / d.x(), -0.5, 1.5))
        constraintType = createcgsymbolpicksType(C::HorizontalDistance);
    else if (within((p.y() - a.y()) / d.y(), -0.5, 1.5))
        constraintType = createcgsymbolpicksType(C::VerticalDistance);
}

// Each combination of counts has its own branch. Returning true means a kind was set; combinations
// not covered fall through to false.
bool DEOperationCreateCGSymbol::chooseConstraintType(int vertices, int edges)
{
    const std::vector<Pick> picked = picks();
    // With nothing picked yet, Parallel acts as the starting kind.
    if (vertices == 0 && edges == 0) {
        constraintType = createcgsymbolpicksType(C::Parallel);
        return true;
    }
    if (vertices == 0 && edges == 2) {
        const DEEdge* a = edgeOf(picked[0]);
        const DEEdge* b = edgeOf(picked[1]);
        if (!a || !b) return false;
        if (a->isStraight() && b->isStraight()) {
            // Below 45 degrees the edges are closer to parallel, otherwise closer to
            // perpendicular.
            constraintType = createcgsymbolpicksType(nearlyParallel(direction(*a), direction(*b)) ? C::Parallel : C::Perpendicular);
        } else if (a->isCircular() && b->isCircular()) {
            DVec2 centreA;
            DVec2 centreB;
            double radiusA = 0.0;
            double radiusB = 0.0;
            a->getCircleData(centreA, radiusA);
            b->getCircleData(centreB, radiusB);
            // Circles count as concentric when their centres are closer than half the larger
            // radius. Radii 10 and 4 with centres 3 apart compare 25 with 9 and give Concentric.
            // At 8 apart, 25 is below 64, so the radius ratio decides: 2.5 gives Tangent, while
            // radii 10 and 9.5 give about 1.05 and so EqualRadius.
            const double halfLarger = std::max(radiusA, radiusB) * 0.5;
            if (halfLarger * halfLarger > (centreA - centreB).norm2())
                constraintType = createcgsymbolpicksType(C::Concentric);
            else
                constraintType = createcgsymbolpicksType(std::abs(radiusA / radiusB - 1.0) < 0.1 ? C::EqualRadius : C::Tangent);
        } else {
            // Covers a line with a circle and any pair with a curve that is neither.
            constraintType = createcgsymbolpicksType(C::Tangent);
        }
        return true;
    }
    if (vertices == 0 && edges >= 3) {
        bool allStraight = true;
        bool allCircular = true;
        for (const Pick& pick : picked) {
            const DEEdge* edge = edgeOf(pick);
            // One missing edge or one curve that is neither straight nor circular rejects the
            // whole set.
            if (!edge || (!edge->isStraight() && !edge->isCircular())) return false;
            allStraight = allStraight && edge->isStraight();
            allCircular = allCircular && edge->isCircular();
        }
        if (!allStraight && !allCircular) return false;
        constraintType = createcgsymbolpicksType(allStraight ? C::Parallel : C::Concentric);
        return true;
    }
    if (vertices == 1 && edges == 0) return chooseCornerConstraintType(picked[0]);
    if (vertices == 1 && edges == 1) {
        // The two picks can come in either order, so they are sorted by type before use.
        const Pick& edgePick = picked[0].entity.type == DEEntityType::EdgePart ? picked[0] : picked[1];
        const Pick& vertexPick = picked[0].entity.type == DEEntityType::EdgePart ? picked[1] : picked[0];
        const DEEdge* edge = edgeOf(edgePick);
        if (!edge) return false;
        std::vector<EntitySelection> adjacent;
        // A vertex with no edges attached can serve as the centre of a circular edge, hence
        // Concentric. One that already ends some edge gives Coincident, as does any edge that is
        // not circular.
        if (edge->isCircular()) host().findAdjacentEdges(selectionOf(vertexPick), adjacent);
        constraintType = createcgsymbolpicksType(edge->isCircular() && adjacent.empty() ? C::Concentric : C::Coincident);
        return true;
    }
    if ((vertices == 1 || vertices == 2) && edges == 2) {
        constraintType = createcgsymbolpicksType(C::Tangent);
        return true;
    }
    if (vertices == 2 && edges == 0) {
        constraintType = createcgsymbolpicksType(C::Coincident);
        return true;
    }
    return false;
}

// Derives the kind from the edges at one vertex. Without exactly two of them there is no single
// corner, so the kind is reset to NoType and the pick is incomplete.
bool DEOperationCreateCGSymbol::chooseCornerConstraintType(const Pick& vertex)
{
    const EntitySelection picked = selectionOf(vertex);
    std::vector<EntitySelection> adjacent;
    host().findAdjacentEdges(picked, adjacent);
    if (adjacent.size() != 2) {
        constraintType = createcgsymbolpicksType(C::NoType);
        return false;
    }
    const auto* first = dynamic_cast<const DEEdge*>(host().getEntity(adjacent[0]));
    const auto* second = dynamic_cast<const DEEdge*>(host().getEntity(adjacent[1]));
    if (!first || !second) return false;
    // Two curved edges become Tangent without measuring; the angle is examined only when at least
    // one edge is straight.
    constraintType = !first->isStraight() && !second->isStraight()
                         ? createcgsymbolpicksType(C::Tangent)
                         : cornerConstraintType(picked, adjacent, *first, *second);
    return true;
}

// Compares the edge directions at the shared vertex, since a curve's direction changes along its
// length. Whether each edge starts or ends there does not matter, because nearlyParallel ignores
// the sign.
int DEOperationCreateCGSymbol::cornerConstraintType(const EntitySelection& vertex,
                                                    const std::vector<EntitySelection>& edgeSelections,
                                                    const DEEdge& first, const DEEdge& second) const
{
    const auto directionAt = [&](const EntitySelection& edgeSelection, const DEEdge& edge) {
        EntitySelection start;
        EntitySelection end;
        host().findAdjacentVertices(edgeSelection, start, end);
        DVec2 position;
        DVec2 tangent;
        // The parameter is 0.0 when the corner is the edge's start vertex; otherwise it is taken
        // to be the end, at 1.0.
        edge.evalPosDir(sameEntity(vertex, start) ? 0.0 : 1.0, position, tangent);
        return tangent;
    };
    const DVec2 d1 = directionAt(edgeSelections[0], first);
    const DVec2 d2 = directionAt(edgeSelections[1], second);
    return createcgsymbolpicksType(nearlyParallel(d1, d2) ? C::Tangent : C::Perpendicular);
}

// Turns the picks into what the symbol is built on, using the constraintType settled by
// isComplete. Two or more picks, or none, pass through unchanged; only a single pick may be
// expanded.
std::vector<DEEntitySelection> DEOperationCreateCGSymbol::symbolSelections() const
{
    std::vector<EntitySelection> list;
    for (const Pick& pick : picks()) list.push_back(selectionOf(pick));
    if (list.size() != 1) return list;
    // Type 1 is an edge here: its length is expressed as the distance between its two end
    // vertices.
    if (constraintType == createcgsymbolpicksType(C::Distance) && list[0].type == 1) {
        EntitySelection start;
        EntitySelection end;
        host().findAdjacentVertices(list[0], start, end);
        return {start, end};
    }
    // Type 0 is a vertex: the corner is replaced by its two edges. With another number of edges
    // the vertex itself is returned, as it is for a Tangent or Angle corner.
    if (constraintType == createcgsymbolpicksType(C::Perpendicular) && list[0].type == 0) {
        std::vector<EntitySelection> adjacent;
        host().findAdjacentEdges(list[0], adjacent);
        if (adjacent.size() == 2) return adjacent;
    }
    return list;
}
