/*
 * Turns a vertex drag into fillets on the pressed vertex and the selected ones. A press stores the
 * vertex, the first real movement collects the corners, each further move derives a radius from
 * the pointer, solves the corners and shows a preview, and the release sends one request with the
 * common radius. state runs from 0 (idle) over 1 (pressed) to 2 (dragging) and returns to 0 on
 * release or refusal. corners and the three arrays cornerRadii, cornerFirstParams and
 * cornerSecondParams share one index, which collectCorners sets up before any solving.
 */
#include "tqdrawedit/deoperationfillet.h"

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/devertex.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqdrawedit/newtcalcsketchfillet.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

using vnvec::DVec2;

namespace {

constexpr const char* DEOPERATIONFILLET_SOURCE = "deoperationfillet";
constexpr int LINE_SELECTED_EDGE = 674;
constexpr DEOperationMode FILLET_MODE = 3;
constexpr int DEOPERATIONFILLET_FEEDBACK_NONE = 2;
constexpr int DEOPERATIONFILLET_FEEDBACK_DRAG = 10;
constexpr int REQUEST_FILLET = 3;
// Compared with a squared distance, so points closer than 1e-6 count as equal: a gap of 5e-7 gives
// 2.5e-13 and passes.
constexpr double START_POINT_TOLERANCE = 1e-12;
constexpr double STRAIGHT_CORNER = 1e-10;
constexpr double SOLVER_SCALE = 1e-10;
constexpr int SOLVER_ITERATIONS = 20;
// The residual a solve can reach, in units of the rounding of the corner's largest coordinates.
constexpr double ROUNDING_UNITS = 64 * std::numeric_limits<double>::epsilon();

using M = DEEntityMarking;

// Needs a vector of non-zero length.
DVec2 unit(const DVec2& v) { return v / v.norm(); }

// The parameter of the edge's end at the corner.
double cornerParameter(int sense) { return sense > 0 ? 0.0 : 1.0; }

// The unit direction from the corner into the edge.
DVec2 directionInto(const DEEdge& edge, int sense)
{
    DVec2 pos;
    DVec2 dir;
    edge.evalPosDir(cornerParameter(sense), pos, dir);
    // An edge from (0, 0) to (10, 0) with its corner at (10, 0) has sense -1 there; its direction
    // (1, 0) is turned to (-1, 0), away from the corner.
    return sense * unit(dir);
}

// +1 when p is the edge's start point.
int senseAt(const DEEdge& edge, const DVec2& p)
{
    DVec2 s;
    DVec2 e;
    edge.getStartEnd(s, e);
    // Anything that is not the start counts as the end, so p must be one of the edge's two end
    // points.
    return (s - p).norm2() < START_POINT_TOLERANCE ? 1 : -1;
}

// The size of the coordinates an edge is evaluated through beyond its end: its length, or the
// diameter of its circle, whose centre enters every point of an arc.
double extentOf(const DEEdge& edge)
{
    if (edge.isCircular()) {
        DVec2 centre;
        double circleRadius = 0.0;
        edge.getCircleData(centre, circleRadius);
        return 2 * std::fabs(circleRadius);
    }
    DVec2 s;
    DVec2 e;
    edge.getStartEnd(s, e);
    return (e - s).norm();
}

// The largest residual accepted: the solver's tolerance, or the rounding of the two centres,
// each formed from coordinates as large as the corner's and its edges' extent.
double acceptedResidual(NewtCalcSketchFillet& solver, const DEEdge& first, const DEEdge& second, const DVec2& corner)
{
    return std::max(solver.getTolerance(), ROUNDING_UNITS * (corner.norm() + extentOf(first) + extentOf(second)));
}

// The second edge lies left of the first, or on its line.
bool secondLeftOfFirst(const DVec2& v, const DVec2& d1, const DVec2& d2) { return (v + d2).inHalfPlane(v, v + d1); }

}  // namespace

DEOperationFillet::DEOperationFillet(DrawEditManager& manager, DESelectionState& selectionState,
                                     const DEOperationInput& input)
    : DEOperation(manager, selectionState, input, FILLET_MODE)
{
}

void DEOperationFillet::activate()
{
    // Collected first and unmarked afterwards, since unmarking changes the list being iterated.
    std::vector<RDEntity> refused;
    for (const auto& [e, click] : selectionState.selectedEntities) {
        const DEEntity* entity = host().getEntity(e);
        if (entity && !allowsSelection(*entity)) refused.push_back(e);
    }
    for (const RDEntity& e : refused) host().markEntity(e, M::Selected, false, true);
    callback->selectionChanged(manager);
    callback->setPointerFeedback(DEOPERATIONFILLET_FEEDBACK_NONE);
}

void DEOperationFillet::deactivate() { state = 0; }

bool DEOperationFillet::handleEntityEvent(const DEEntityEvent& event)
{
    bool moved = false;
    switch (event.type) {
    case DEEntityEventType::Hovered:
        hoverEntity(event, true);
        break;
    case DEEntityEventType::Selected:
        // Clicks toggle, so several vertices can be gathered and filleted in one drag.
        clickSelect(event, true);
        break;
    case DEEntityEventType::Pressed:
        handlePress(event);
        break;
    case DEEntityEventType::Moved:
        moved = handleMove(event);
        break;
    case DEEntityEventType::Released:
        handleRelease();
        break;
    case DEEntityEventType::DoubleClicked:
        handleDoubleClick(event);
        break;
    default:
        break;
    }
    // Evaluated after the event, so the pointer feedback reflects the new state; a press that
    // could become a drag already shows the drag feedback.
    if (state != 0 && host().getSketchStatus() == 1)
        callback->setPointerFeedback(state == 2 || (state == 1 && dragCheck()) ? DEOPERATIONFILLET_FEEDBACK_DRAG : DEOPERATIONFILLET_FEEDBACK_NONE);
    return moved;
}

void DEOperationFillet::boxSelect(const DEMouseState&, const std::vector<int>& symbolIds,
                                  const std::vector<RDEntity>& parts, bool select)
{
    boxSelectParts(symbolIds, parts, select);
}

void DEOperationFillet::runSketchAction(DEDrawSketchAction action, int)
{
    if (action == 2 || action == 3) selectAllParts(action);
}

bool DEOperationFillet::allowsMarking(const DEEntity& entity) const
{
    if (hasAnyBit(entity.marking, M::Unpickable) && !entity.isDraggable()) return false;
    // Symbols may be hovered even when the filter excludes them, which lets a double click on one
    // be answered, but allowsSelection still keeps them out of the selection.
    return host().isAllowedBySelectionFilter(entity) || isSymbolEntity(entity);
}

bool DEOperationFillet::allowsSelection(const DEEntity& entity) const
{
    return host().isAllowedBySelectionFilter(entity);
}

void DEOperationFillet::handlePress(const DEEntityEvent& event)
{
    if (event.entity.type == DEEntityType::None) return;
    const DEEntity* entity = host().getEntity(event.entity);
    if (!entity || !allowsMarking(*entity)) {
        state = 0;
        return;
    }
    // Only a vertex starts a fillet, and only while every selected id still resolves to an entity.
    // An empty selection qualifies, so a single vertex can be dragged without selecting it.
    if (event.entity.type == DEEntityType::VertexPart && selectionExists()) {
        state = 1;
        pressedEntity = event.entity;
        pressPosition = event.position;
        callback->setPressActive(true);
        return;
    }
    state = 0;
    callback->setPointerFeedback(DEOPERATIONFILLET_FEEDBACK_NONE);
}

bool DEOperationFillet::handleMove(const DEEntityEvent& event)
{
    if (state == 0) return false;
    if (state == 1) {
        // Staying at the press position keeps state 1, so a plain click never starts a fillet.
        if (event.position == pressPosition) return false;
        state = dragCheck() ? 2 : 0;
        const SketchStatus status = host().getSketchStatus();
        // Status 2 ends the drag with a refused request, status 0 ends it silently.
        if (status == 2) {
            state = 0;
            sendRefusedRequest();
            return false;
        }
        if (status == 0) state = 0;
        if (state == 0) return false;
        // Done once per drag, at its first movement; later moves in state 2 reuse these corners.
        collectCorners();
        clearHoverMarks();
    }
    return dragStep(event.position);
}

void DEOperationFillet::handleRelease()
{
    try {
        if (state == 2) sendFilletRequest();
    } catch (...) {
        // The same reset as after a normal release, needed because sendFilletRequest throws when
        // an edge is selected; without it the operation would remain in its dragging state.
        pressedEntity = RDEntity();
        callback->setPressActive(false);
        state = 0;
        throw;
    }
    pressedEntity = RDEntity();
    callback->setPressActive(false);
    state = 0;
}

void DEOperationFillet::handleDoubleClick(const DEEntityEvent& event)
{
    if (event.entity.type == DEEntityType::None) return;
    const DEEntity* entity = host().getEntity(event.entity);
    if (entity && isSymbolEntity(*entity)) sendDoubleClickRequest(event.entity);
}

bool DEOperationFillet::selectionExists() const
{
    for (const auto& [e, click] : selectionState.selectedEntities)
        if (!host().getEntity(e)) return false;
    return true;
}

bool DEOperationFillet::dragCheck() const
{
    return host().getEntity(pressedEntity) && pressedEntity.type == DEEntityType::VertexPart && selectionExists();
}

bool DEOperationFillet::makeCorner(const DEEntitySelection& vertex, FilletCorner& corner) const
{
    const auto* entity = dynamic_cast<const DEVertex*>(host().getEntity(vertex));
    // A fillet needs exactly two edges, so a vertex with one or three is passed over. A selected
    // edge fails the cast and gives no corner either.
    if (!entity || entity->adjacentEdges.size() != 2) return false;
    corner.vertex = vertex;
    corner.firstEdge = {1, vertex.objectId, entity->adjacentEdges[0], {0.0, 0.0}};
    corner.secondEdge = {1, vertex.objectId, entity->adjacentEdges[1], {0.0, 0.0}};
    const auto* first = dynamic_cast<const DEEdge*>(host().getEntity(corner.firstEdge));
    const auto* second = dynamic_cast<const DEEdge*>(host().getEntity(corner.secondEdge));
    if (!first || !second) return false;
    // Records at which end each edge touches the vertex: 1 for its start, -1 for its end. Every
    // later choice of parameter, direction and side depends on these two signs.
    corner.firstSense = senseAt(*first, entity->pos);
    corner.secondSense = senseAt(*second, entity->pos);
    return true;
}

void DEOperationFillet::collectCorners()
{
    corners.clear();
    FilletCorner corner;
    const DESelectionState::ClickData noClick;
    // The pressed vertex goes first because dragStep takes the radius from corners.front();
    // skipping it in the loop below keeps it from being added twice.
    if (makeCorner(host().convertRendererPickDataToDrawEditManagerData({pressedEntity, noClick}), corner))
        corners.push_back(corner);
    for (const auto& [e, click] : selectionState.selectedEntities) {
        if (e == pressedEntity) continue;
        if (makeCorner(host().convertRendererPickDataToDrawEditManagerData({e, click}), corner))
            corners.push_back(corner);
    }
    // A corner not solved yet shows a fillet of radius 0 at its vertex.
    for (std::size_t i = cornerRadii.size(); i < corners.size(); ++i) {
        // The starting parameter is 0 when the corner is at the edge's start and 1 when it is at
        // its end. This loop has to run before the resize below, because it uses the old size of
        // cornerRadii to find the new entries.
        cornerFirstParams.push_back(cornerParameter(corners[i].firstSense));
        cornerSecondParams.push_back(cornerParameter(corners[i].secondSense));
    }
    cornerRadii.resize(corners.size(), 0.0);
    cornerFirstParams.resize(corners.size());
    cornerSecondParams.resize(corners.size());
}

DEOperationFillet::CornerGeometry DEOperationFillet::geometryOf(const FilletCorner& corner) const
{
    CornerGeometry geometry;
    // Corners store ids, not pointers, so the entities are looked up afresh on every use. The
    // directions are filled only when valid() holds, and callers must test it before using them.
    geometry.vertex = dynamic_cast<const DEVertex*>(host().getEntity(corner.vertex));
    geometry.firstEdge = dynamic_cast<const DEEdge*>(host().getEntity(corner.firstEdge));
    geometry.secondEdge = dynamic_cast<const DEEdge*>(host().getEntity(corner.secondEdge));
    if (geometry.valid()) {
        geometry.firstDirection = directionInto(*geometry.firstEdge, corner.firstSense);
        geometry.secondDirection = directionInto(*geometry.secondEdge, corner.secondSense);
    }
    return geometry;
}

bool DEOperationFillet::dragStep(const DVec2& pointer)
{
    // If the pressed vertex gave no corner, another selected one may be in front, and its geometry
    // must not be driven by this pointer.
    if (corners.empty() || !(corners.front().vertex.objectId == pressedEntity.objectId &&
                             corners.front().vertex.index == pressedEntity.partId))
        return false;
    const double pointerRadius = radiusFromPointer(pointer);
    if (!std::isfinite(pointerRadius)) return false;
    radius = pointerRadius;
    // First pass, with the radius the pointer asks for. A corner that cannot take it keeps its
    // earlier radius: with the pointer at 5 and one corner still at 3, the smallest value is 3.
    computeFillets(pointerRadius);
    if (cornerRadii.empty()) return true;
    const double commonRadius = *std::min_element(cornerRadii.begin(), cornerRadii.end());
    // Second pass, with the smallest radius, so that corners which accepted more are brought down
    // to the common value before the preview is built.
    computeFillets(commonRadius);
    radius = commonRadius;
    buildPreview();
    callback->showFilletPreview(previewCentres, previewRadii, previewFirstPoints, previewSecondPoints);
    callback->refresh(false);
    return true;
}

double DEOperationFillet::radiusFromPointer(const DVec2& pointer) const
{
    const CornerGeometry corner = geometryOf(corners.front());
    if (!corner.valid()) return std::nan("");
    const DVec2 v = corner.vertex->pos;
    const DVec2& d1 = corner.firstDirection;
    const DVec2& d2 = corner.secondDirection;
    DVec2 q;
    // The pointer is projected onto the bisector of the corner, and the distance from there to an
    // edge's tangent line is the radius. For a corner at the origin with directions (1, 0) and (0,
    // 1), pointer (4, 2) gives q = (3, 3), foot (3, 0) and radius 3.
    q.orthoProjectionOntoLine(v, unit(d1 + d2), pointer);
    DVec2 f1;
    f1.orthoProjectionOntoLine(v, d1, q);
    DVec2 f2;
    f2.orthoProjectionOntoLine(v, d2, q);
    // A point on the bisector is equally far from both tangent lines; when only the second edge is
    // straight, its line is the one measured against.
    if (!corner.firstEdge->isStraight() && corner.secondEdge->isStraight()) return (f2 - q).norm();
    return (f1 - q).norm();
}

// Solves each corner on its own, then accepts the results only where the shortened edges still
// have room. A corner that fails either step keeps its previous radius and parameters, which
// dragStep relies on when it looks for the smallest radius.
void DEOperationFillet::computeFillets(double filletRadius)
{
    vertexRadii.clear();
    edgeIntervals.clear();
    previewCentres.clear();
    previewRadii.clear();
    previewFirstPoints.clear();
    previewSecondPoints.clear();
    const auto trim = [this](const RDEntity& edge, int sense, double t) {
        const auto found = edgeIntervals.find(edge);
        if (found == edgeIntervals.end())
            edgeIntervals[edge] = sense > 0 ? std::make_pair(t, 1.0) : std::make_pair(0.0, t);
        else if (sense > 0)
            found->second.first = t;
        else
            found->second.second = t;
    };
    for (const FilletCorner& corner : corners) {
        const CornerGeometry geometry = geometryOf(corner);
        if (!geometry.valid()) continue;
        const DVec2& d1 = geometry.firstDirection;
        const DVec2& d2 = geometry.secondDirection;
        // The clamp keeps rounding from pushing the dot product past 1 or -1, where acos gives no
        // number.
        const double angle = std::acos(std::clamp(dot(d1, d2), -1.0, 1.0));
        // When the edges run straight on, the angle between the directions is pi and their sum is
        // zero, so no fillet circle fits and the bisector has no direction. A right angle leaves
        // pi / 4 in the first test and passes.
        if (DEUtil::HALF_PI - angle / 2 < STRAIGHT_CORNER || (d1 + d2).norm() < STRAIGHT_CORNER) continue;
        const bool left = secondLeftOfFirst(geometry.vertex->pos, d1, d2);
        // The signs place the fillet's centre between the two edges. An edge that ends at the
        // corner runs towards it, which swaps its left and right, hence the factor of the sense.
        const int side1 = left ? corner.firstSense : -corner.firstSense;
        const int side2 = left ? -corner.secondSense : corner.secondSense;
        NewtCalcSketchFillet solver(geometry.firstEdge, geometry.secondEdge, side1, side2, filletRadius,
                                    SOLVER_SCALE * filletRadius);
        NLSQFunctor::Vec lower(2);
        NLSQFunctor::Vec upper(2);
        NLSQFunctor::Vec x(2);
        lower.fill(0.0);
        upper.fill(1.0);
        // Both unknowns are edge parameters, kept within 0 to 1 and started in the middle; after
        // solving, x holds the positions on the first and second edge.
        x.fill(0.5);
        double residualNorm = 0.0;
        solver.iterate(lower, upper, solver.getTolerance(), SOLVER_ITERATIONS, x, residualNorm);
        // Written as a negated comparison so that a residual that is not a number is rejected as
        // well.
        if (!(residualNorm <=
              acceptedResidual(solver, *geometry.firstEdge, *geometry.secondEdge, geometry.vertex->pos)))
            continue;
        vertexRadii[geometry.vertex->getRDEntity()] = filletRadius;
        trim(geometry.firstEdge->getRDEntity(), corner.firstSense, x[0]);
        trim(geometry.secondEdge->getRDEntity(), corner.secondSense, x[1]);
    }
    // A second loop is needed because an edge shared by two corners has its final interval only
    // after both have been solved.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const FilletCorner& corner = corners[i];
        const auto first = edgeIntervals.find(host().convertDrawEditManagerDataToRendererPickData(corner.firstEdge));
        const auto second =
            edgeIntervals.find(host().convertDrawEditManagerDataToRendererPickData(corner.secondEdge));
        const auto vertex = vertexRadii.find(host().convertDrawEditManagerDataToRendererPickData(corner.vertex));
        if (first == edgeIntervals.end() || second == edgeIntervals.end() || vertex == vertexRadii.end()) continue;
        // Cuts that cross mean the fillets overlap: 0.6 from the start and 0.3 from the end give
        // (0.6, 0.3), and both corners on that edge are left as they were.
        if (first->second.first > first->second.second || second->second.first > second->second.second) continue;
        cornerRadii[i] = vertex->second;
        // Reads back the bound this corner has set: the upper one for an edge ending here, the
        // lower one for an edge starting here.
        cornerFirstParams[i] = corner.firstSense < 1 ? first->second.second : first->second.first;
        cornerSecondParams[i] = corner.secondSense < 1 ? second->second.second : second->second.first;
    }
}

// Appends to the preview lists, which computeFillets has emptied, so it must run once after the
// last solve. Corners without valid geometry add nothing, so positions in these lists need not
// match those in corners.
void DEOperationFillet::buildPreview()
{
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CornerGeometry geometry = geometryOf(corners[i]);
        if (!geometry.valid()) continue;
        DVec2 p1;
        DVec2 t1;
        geometry.firstEdge->evalPosDir(cornerFirstParams[i], p1, t1);
        t1 = unit(t1);
        const bool left = secondLeftOfFirst(geometry.vertex->pos, geometry.firstDirection, geometry.secondDirection);
        const int side = left ? corners[i].firstSense : -corners[i].firstSense;
        DVec2 p2;
        DVec2 t2;
        geometry.secondEdge->evalPosDir(cornerSecondParams[i], p2, t2);
        previewRadii.push_back(cornerRadii[i]);
        previewFirstPoints.push_back(p1);
        // The centre lies one radius from the first tangent point, at a right angle to the edge:
        // p1 = (3, 0), tangent (1, 0), side 1 and radius 3 give (3, 3).
        previewCentres.push_back(p1 + cornerRadii[i] * side * DVec2(-t1.y(), t1.x()));
        previewSecondPoints.push_back(p2);
    }
}

void DEOperationFillet::sendFilletRequest()
{
    DEOperationRequest request;
    request.kind = REQUEST_FILLET;
    const DEEntity* pressed = host().getEntity(pressedEntity);
    // The pressed vertex is added here only when it is not selected; otherwise the loop below adds
    // it, and it would appear twice.
    if (pressed && !hasAnyBit(pressed->marking, M::Selected) && isOfType(pressedEntity.type, DESketchPartTypes))
        request.cornersByObject[pressedEntity.objectId] = {pressedEntity.partId};
    for (const auto& [e, click] : selectionState.selectedEntities) {
        if (!isOfType(e.type, DESketchPartTypes) || !host().getEntity(e)) continue;
        // An edge has no corner to round, so the exception stops the whole request before anything
        // is sent, and handleRelease resets the drag.
        if (e.type == DEEntityType::EdgePart)
            throw vnbase::Exception(DEOPERATIONFILLET_SOURCE, LINE_SELECTED_EDGE, "Should not happen!");
        request.cornersByObject[e.objectId].push_back(e.partId);
    }
    // The common radius left by the last successful dragStep, the one used for the preview shown.
    request.radius = radius;
    callback->handleRequest(request);
    corners.clear();
    host().setSketchStatus(0);
}
