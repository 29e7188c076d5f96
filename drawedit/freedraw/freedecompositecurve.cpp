/*
 * Chains polygon, arc, Bezier and interpolation components into one feature and shows them through
 * a single render object. createObjects has each component build its own object, then mirrors
 * those vertices and edges into the composite's object and fills tables leading from a mirrored
 * index back to the component and its part. updateObjects repeats the same walk to copy positions
 * and edge data, so the two orders must stay in step. Drags, moves and snapping queries go through
 * the tables to the owning component; drags and moves also take the neighbouring ends along at the
 * joints.
 */
#include "tqdrawedit/freedecompositecurve.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freedebeziercurve.h"
#include "tqdrawedit/freedecirculararc.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedeinterpolationcurve.h"
#include "tqdrawedit/freedepolygon.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <set>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDECOMPOSITECURVE_SOURCE = "freedecompositecurve";
constexpr int FREEDECOMPOSITECURVE_LINE_NEGATIVE_COUNT = 330;
constexpr int FREEDECOMPOSITECURVE_LINE_MOVE = 323;
constexpr int LINE_COMPONENT_TYPE = 351;
constexpr double POINT_TOLERANCE = 1e-10;
// The object id of every component's own render object.
const std::vector<int> COMPONENT_OBJECT_IDS{1};

bool freedecompositecurveIsIndexOf(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// A component without points has no end vertices.
int idOf(const DEVertex* vertex) { return vertex ? vertex->id : -1; }

}  // namespace

FreeDECompositeCurve::FreeDECompositeCurve(FreeDrawEditManager& manager, int featureId)
    : FreeDrawEditFeature(manager, featureId)
{
}

FreeDECompositeCurve::FreeDECompositeCurve(FreeDrawEditManager& manager, int featureId, int closable)
    : FreeDrawEditFeature(manager, featureId), closable(closable)
{
}

FreeDECompositeCurve::FreeDECompositeCurve(FreeDECompositeCurve&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      closable(other.closable),
      closed(other.closed),
      components(std::move(other.components))
{
}

FreeDECompositeCurve& FreeDECompositeCurve::operator=(FreeDECompositeCurve&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    closable = other.closable;
    closed = other.closed;
    components = std::move(other.components);
    return *this;
}

FreeDECompositeCurve::~FreeDECompositeCurve() = default;

void FreeDECompositeCurve::getProperties(OSerialBinaryByteStream& out)
{
    // No component type is written here although setProperties reads one per component, so each
    // component's own output has to begin with it.
    out << closable << static_cast<int>(components.size());
    for (const auto& component : components) component->getProperties(out);
}

std::uint64_t FreeDECompositeCurve::getPropertiesStreamSize() const
{
    // Eight bytes cover the two integers that getProperties writes first, closable and the
    // component count.
    std::uint64_t size = 8;
    for (const auto& component : components) size += component->getPropertiesStreamSize();
    return size;
}

// The index becomes the component's feature id, which dragEntity later uses as its position in the
// chain. Types outside the four cases throw, so a composite cannot be nested in another one.
std::unique_ptr<FreeDECurveComponent> FreeDECompositeCurve::createNewChild(int index, int type)
{
    switch (static_cast<FreeDrawEditFeatureType>(type)) {
    case FreeDrawEditFeatureType::Polygon:
        return std::make_unique<FreeDEPolygon>(manager, index);
    case FreeDrawEditFeatureType::CircularArc:
        return std::make_unique<FreeDECircularArc>(manager, index);
    case FreeDrawEditFeatureType::BezierCurve:
        return std::make_unique<FreeDEBezierCurve>(manager, index);
    case FreeDrawEditFeatureType::InterpolationCurve:
        return std::make_unique<FreeDEInterpolationCurve>(manager, index);
    default:
        throw vnbase::Exception(FREEDECOMPOSITECURVE_SOURCE, LINE_COMPONENT_TYPE, "Feature type cannot be part of a Composite Curve");
    }
}

// Reads what getProperties wrote and replaces the components. The closed flag is not derived here;
// setPropertiesPreTransformation and createObjects do that.
void FreeDECompositeCurve::setProperties(ISerialBinaryByteStream& in)
{
    int count = 0;
    in >> closable >> count;
    if (count < 0) throw vnbase::Exception(FREEDECOMPOSITECURVE_SOURCE, FREEDECOMPOSITECURVE_LINE_NEGATIVE_COUNT, "TOLVEX_assertion_failure");
    // Every component starts with its type.
    in.requireRemaining(4 * static_cast<std::uint64_t>(count));
    // The slots are allocated only after the count has been tested for sign and against the
    // stream, at four bytes per component: 3 components need at least 12 more bytes.
    components.resize(count);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        in >> type;
        components[i] = createNewChild(i, type);
        components[i]->setProperties(in);
        components[i]->setPropertiesPreTransformation();
    }
}

void FreeDECompositeCurve::addChildBezierCurve(int degree, const std::vector<DVec2>& controlPoints,
                                               const std::vector<double>& weights)
{
    // Taken before the push, so the new feature id equals the component's position, as it does for
    // components read from a stream.
    const int index = static_cast<int>(components.size());
    components.push_back(std::make_unique<FreeDEBezierCurve>(manager, index, degree, controlPoints, weights));
    components.back()->setPropertiesPreTransformation();
}

void FreeDECompositeCurve::setPropertiesPreTransformation()
{
    initEndPointsCoincide();
    for (const auto& component : components) component->setPropertiesPreTransformation();
}

void FreeDECompositeCurve::restorePropertiesPreTransformation()
{
    for (const auto& component : components) component->restorePropertiesPreTransformation();
}

// Compares each axis separately. With exactly one render object and a valid box, the tolerance
// scales with the larger side: a 200 by 50 box gives 2e-8. Otherwise it stays at 1e-10 in absolute
// terms.
bool FreeDECompositeCurve::compareTwoPoints(const DVec2& a, const DVec2& b) const
{
    double tol = POINT_TOLERANCE;
    if (renderObjects.size() == 1 && renderObjects[0]) {
        const DEBoundingBox box = renderObjects[0]->getBoundingBox();
        if (box.isValid())
            tol = POINT_TOLERANCE * std::max(box.getMaxX() - box.getMinX(), box.getMaxY() - box.getMinY());
    }
    return std::abs(a.x() - b.x()) < tol && std::abs(a.y() - b.y()) < tol;
}

// Both conditions are needed: the curve must be allowed to close, and the first component's
// original start must meet the last one's original end. previousOf and nextOf wrap around only
// when this flag is set.
void FreeDECompositeCurve::initEndPointsCoincide()
{
    closed = closable != 0 && !components.empty() &&
             compareTwoPoints(components.front()->getOrigStartVertexCoord(),
                              components.back()->getOrigEndVertexCoord());
}

// In a closed chain the last component gives up its final primary vertex, because composite vertex
// 0 already stands for that point.
int FreeDECompositeCurve::shownPrimaryVertices(int k, bool chainClosed) const
{
    const int primary = components[k]->getObjectByIndex(0)->numPrimaryVertices;
    return chainClosed && k + 1 == static_cast<int>(components.size()) ? primary - 1 : primary;
}

// Appends one composite vertex and one entry to each vertex table, which keeps the mirrored index
// valid as an index into both tables.
void FreeDECompositeCurve::mirrorVertex(FreeDERenderObject& object, int k, const DEVertex& vertex)
{
    const int index = static_cast<int>(object.vertices.size());
    FreeDERenderObject::createDrawVertex(object, index, hasAnyBit(vertex.marking, DEEntityMarking::Auxiliary),
                                         vertex.isDraggable(), !hasAnyBit(vertex.marking, DEEntityMarking::Unpickable));
    vertexComponent.push_back(k);
    // The pointer refers into the component's render object, so it holds only while that object's
    // vertex storage stays in place; createObjects refills the table.
    componentVertices.push_back(&vertex);
}

// The edge counterpart of mirrorVertex: markings carry over from the component's edge, and both
// edge tables grow in step with object.edges.
void FreeDECompositeCurve::mirrorEdge(FreeDERenderObject& object, int k, const FreeDEEdge& edge)
{
    const int index = static_cast<int>(object.edges.size());
    FreeDERenderObject::createDrawEdge(object, index, hasAnyBit(edge.marking, DEEntityMarking::Auxiliary),
                                       edge.isDraggable(), !hasAnyBit(edge.marking, DEEntityMarking::Unpickable));
    edgeComponent.push_back(k);
    componentEdges.push_back(&edge);
}

void FreeDECompositeCurve::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    // The components must have their render objects first, since everything below reads them.
    for (const auto& component : components) component->createObjects(COMPONENT_OBJECT_IDS);
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    initEndPointsCoincide();
    // Remembers the closing state this object was built with. updateObjects needs it to visit the
    // same number of vertices even if closed is recomputed later.
    mirroredClosed = closed;
    edgeComponent.clear();
    vertexComponent.clear();
    componentEdges.clear();
    componentVertices.clear();
    firstVertex.clear();
    firstVertex.reserve(components.size());
    const int count = static_cast<int>(components.size());
    for (int k = 0; k < count; ++k) {
        const FreeDERenderObject& r = *components[k]->getObjectByIndex(0);
        const int first = k == 0 ? 0 : 1;
        // Base that turns a component vertex index into a composite one. With 3 and 4 primary
        // vertices in an open chain the bases are 0 and 2: vertex 0 of the second component maps
        // to 2, the shared joint, and its vertices 1 to 3 become 3 to 5.
        firstVertex.push_back(static_cast<int>(object->vertices.size()) - first);
        for (int j = first; j < shownPrimaryVertices(k, closed); ++j) mirrorVertex(*object, k, r.vertices[j]);
        for (int e = 0; e < r.numPrimaryEdges; ++e) mirrorEdge(*object, k, r.edge(e));
    }
    // The remaining vertices and edges follow in a second pass, so the primary ones of the whole
    // chain occupy one unbroken index range at the front.
    for (int k = 0; k < count; ++k) {
        const FreeDERenderObject& r = *components[k]->getObjectByIndex(0);
        for (std::size_t j = r.numPrimaryVertices; j < r.vertices.size(); ++j) mirrorVertex(*object, k, r.vertices[j]);
        for (std::size_t e = r.numPrimaryEdges; e < r.edges.size(); ++e) mirrorEdge(*object, k, r.edge(e));
    }
    renderObjects.push_back(std::move(object));
}

// Refreshes the components, then copies their state into the existing composite object without
// adding or removing parts. Without an object it returns before touching the components.
void FreeDECompositeCurve::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    for (const auto& component : components) component->updateObjects();
    const int count = static_cast<int>(components.size());
    // Running composite indices for vertices (j) and edges (i); they continue across both passes,
    // just as the parts were appended in createObjects.
    int j = 0;
    int i = 0;
    // Mirrors edge e of r into composite edge i, its ends renumbered by index.
    const auto mirror = [&](const FreeDEEdge& e, const auto& index) {
        object->setEdgeStartEnd(i, index(e.startVertexIndex), index(e.endVertexIndex));
        object->copyEdgeData(i, e);
        ++i;
    };
    for (int k = 0; k < count; ++k) {
        const FreeDERenderObject& r = *components[k]->getObjectByIndex(0);
        const int last = shownPrimaryVertices(k, mirroredClosed);
        for (int l = k == 0 ? 0 : 1; l < last; ++l) object->setVertexData(j++, r.vertices[l].pos);
        // An index at or past last means the dropped closing vertex, which is composite vertex 0;
        // other indices are offset by the component's base.
        const int b = firstVertex[k];
        for (int e = 0; e < r.numPrimaryEdges; ++e)
            mirror(r.edge(e), [&](int x) { return x >= last ? 0 : b + x; });
    }
    for (int k = 0; k < count; ++k) {
        const FreeDERenderObject& r = *components[k]->getObjectByIndex(0);
        const int p = r.numPrimaryVertices;
        // Computed before this component's extra vertices advance j. With j = 5 and p = 3 the
        // shift is 2, so component vertex 4 becomes composite vertex 6.
        const int shift = j - p;
        for (std::size_t l = p; l < r.vertices.size(); ++l) object->setVertexData(j++, r.vertices[l].pos);
        const int b = firstVertex[k];
        for (std::size_t e = r.numPrimaryEdges; e < r.edges.size(); ++e)
            mirror(r.edge(e), [&](int x) {
                if (x >= p) return x + shift;
                // A sum equal to the primary count points at the dropped closing vertex and wraps
                // to 0, e.g. base 2 and index 3 with five primary vertices.
                return b + x == object->numPrimaryVertices ? 0 : b + x;
            });
    }
}

void FreeDECompositeCurve::updateFeatureProps() {}

// Yields null for parts other than edges and vertices and for ids outside the table, so callers
// may index the matching pointer table once this has succeeded.
FreeDECurveComponent* FreeDECompositeCurve::getChildFeatureOwningThePart(const RDEntity& part) const
{
    const std::vector<int>* owners = part.type == DEEntityType::EdgePart     ? &edgeComponent
                                     : part.type == DEEntityType::VertexPart ? &vertexComponent
                                                                             : nullptr;
    if (!owners || !freedecompositecurveIsIndexOf(part.partId, owners->size())) return nullptr;
    return components[(*owners)[part.partId]].get();
}

// In a closed chain component 0 is preceded by the last one, and a single closed component is its
// own neighbour. At the start of an open chain the result is null.
FreeDECurveComponent* FreeDECompositeCurve::previousOf(int k) const
{
    if (k > 0) return components[k - 1].get();
    return closed && !components.empty() ? components.back().get() : nullptr;
}

FreeDECurveComponent* FreeDECompositeCurve::nextOf(int k) const
{
    if (k + 1 < static_cast<int>(components.size())) return components[k + 1].get();
    return closed && !components.empty() ? components.front().get() : nullptr;
}

// Pulls the previous component's end onto the current start of component k. It has to run after
// component k was dragged, because start->pos is the target.
void FreeDECompositeCurve::movePreviousAdjacentFeatureVertex(int k, const DVec2& startPosition, bool flag1,
                                                              bool flag2)
{
    FreeDECurveComponent* previous = previousOf(k);
    if (!previous) return;
    const DEVertex* start = components[k]->getStartVertex();
    const DEVertex* end = previous->getEndVertex();
    if (!start || !end) return;
    previous->dragEntity(0, end, start->pos, startPosition, flag1 || previous->requiresEndpointPreservingDrag(),
                         flag2);
}

// Mirror image of the previous function: the next component's start is dragged to where component
// k's end now lies.
void FreeDECompositeCurve::moveNextAdjacentFeatureVertex(int k, const DVec2& startPosition, bool flag1, bool flag2)
{
    FreeDECurveComponent* next = nextOf(k);
    if (!next) return;
    const DEVertex* end = components[k]->getEndVertex();
    const DEVertex* start = next->getStartVertex();
    if (!start || !end) return;
    next->dragEntity(0, start, end->pos, startPosition, flag1 || next->requiresEndpointPreservingDrag(), flag2);
}

// Drags the owning component, then its two neighbours, then refreshes the mirrored object. The
// part belongs to the composite's object and is translated to the component's own part through the
// tables.
void FreeDECompositeCurve::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2& startPosition,
                                      bool flag1, bool flag2)
{
    if (!part) return;
    const RDEntity r = part->getRDEntity();
    FreeDECurveComponent* owner = getChildFeatureOwningThePart(r);
    if (!owner) return;
    if (r.type == DEEntityType::VertexPart) {
        const DEVertex* vertex = componentVertices[r.partId];
        // Pointer comparison works because the table holds the component's own vertices. Only a
        // drag of an end vertex can switch on endpoint preservation beyond what flag1 asks for.
        const bool end = vertex == owner->getStartVertex() || vertex == owner->getEndVertex();
        const bool keepOtherEnd = flag1 || (end && owner->requiresEndpointPreservingDrag());
        owner->dragEntity(0, vertex, position, startPosition, keepOtherEnd, flag2);
    } else {
        owner->dragEntity(0, componentEdges[r.partId], position, startPosition, flag1, flag2);
    }
    const int k = owner->getFeatureId();
    movePreviousAdjacentFeatureVertex(k, startPosition, flag1, flag2);
    moveNextAdjacentFeatureVertex(k, startPosition, flag1, flag2);
    updateObjects();
}

// Registers the selected parts with their components first and collects the touched ones, so the
// joints are examined once per component, after its selection is complete.
void FreeDECompositeCurve::addEntitiesToMove(int, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                             MoveState& moveState)
{
    std::set<int> touched;
    for (const int e : edgeIds) {
        if (!freedecompositecurveIsIndexOf(e, edgeComponent.size())) continue;
        const int k = edgeComponent[e];
        components[k]->addEntitiesToMove(0, {componentEdges[e]->id}, {}, moveState);
        touched.insert(k);
    }
    for (const int v : vertexIds) {
        if (!freedecompositecurveIsIndexOf(v, vertexComponent.size())) continue;
        const int k = vertexComponent[v];
        components[k]->addEntitiesToMove(0, {}, {componentVertices[v]->id}, moveState);
        touched.insert(k);
    }
    for (const int k : touched) {
        FreeDECurveComponent& component = *components[k];
        const EntitiesToMove& entry = moveState.entitiesToMove[&component];
        // If the component is registered as a whole object, both joints move; otherwise a
        // neighbour's end joins only when the vertex at that joint is registered. A missing vertex
        // gives id -1 and adds nothing to the neighbour.
        const bool whole = !entry.objectIndices.empty();
        if (FreeDECurveComponent* previous = previousOf(k);
            previous && (whole || entry.vertexIndices.count(idOf(component.getStartVertex()))))
            if (const int end = idOf(previous->getEndVertex()); end >= 0)
                previous->addEntitiesToMove(0, {}, {end}, moveState);
        if (FreeDECurveComponent* next = nextOf(k);
            next && (whole || entry.vertexIndices.count(idOf(component.getEndVertex()))))
            if (const int start = idOf(next->getStartVertex()); start >= 0)
                next->addEntitiesToMove(0, {}, {start}, moveState);
    }
}

// Always throws: moves of a composite are spread over its components by addEntitiesToMove.
void FreeDECompositeCurve::moveObject(int, const DVec2&) { throw vnbase::Exception(FREEDECOMPOSITECURVE_SOURCE, FREEDECOMPOSITECURVE_LINE_MOVE, "Internal_error"); }

bool FreeDECompositeCurve::allowSnapping(const DEEntity* part, bool flag1, bool flag2)
{
    if (!part) return false;
    const RDEntity r = part->getRDEntity();
    FreeDECurveComponent* owner = getChildFeatureOwningThePart(r);
    if (!owner) return false;
    // The component must be asked about its own part, not the mirrored copy. The cast gives both
    // branches of the conditional a common pointer type.
    const DEEntity* mirrored = r.type == DEEntityType::VertexPart ? static_cast<const DEEntity*>(componentVertices[r.partId])
                                                                  : componentEdges[r.partId];
    return owner->allowSnapping(mirrored, flag1, flag2);
}
