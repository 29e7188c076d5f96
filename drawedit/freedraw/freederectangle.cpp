/*
 * Edits a rotated rectangle stored as centre, width, height and rotation, and shown by four corner
 * vertices and a centre vertex. Data flows both ways: updateObjects builds the vertices from the
 * fields, and updateFeatureProps reads centre, width and height back from the vertices. Drags of
 * or about the centre change the fields first, while the other corner and side drags place
 * vertices first. Each path must end with the matching call, or fields and vertices drift apart.
 * Drags leave rotation alone.
 */
#include "tqdrawedit/freederectangle.h"

#include "rectanglelayout.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freederenderobject.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

using namespace rectanglelayout;

namespace {

// A sign of exactly zero counts as negative: signedLike(3, 0) gives -3.
double signedLike(double magnitude, double sign) { return sign > 0 ? magnitude : -magnitude; }

}  // namespace

FreeDERectangle::FreeDERectangle(FreeDrawEditManager& manager, int featureId) : FreeDrawEditFeature(manager, featureId)
{
}

FreeDERectangle::FreeDERectangle(FreeDERectangle&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      center(other.center),
      width(other.width),
      height(other.height),
      rotation(other.rotation)
{
}

FreeDERectangle& FreeDERectangle::operator=(FreeDERectangle&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    center = other.center;
    width = other.width;
    height = other.height;
    rotation = other.rotation;
    return *this;
}

void FreeDERectangle::getProperties(OSerialBinaryByteStream& out)
{
    out << center.x() << center.y() << width << height << rotation;
}

std::uint64_t FreeDERectangle::getPropertiesStreamSize() const { return 40; }

void FreeDERectangle::setProperties(ISerialBinaryByteStream& in)
{
    in >> center.x() >> center.y() >> width >> height >> rotation;
}

// Besides the centre used by moves, this snapshot fixes the height-to-width ratio for drags that
// keep the aspect, so the ratio cannot wander while the pointer moves.
void FreeDERectangle::setPropertiesPreTransformation()
{
    origCenter = center;
    origWidth = width;
    origHeight = height;
    origRotation = rotation;
}

void FreeDERectangle::restorePropertiesPreTransformation()
{
    center = origCenter;
    width = origWidth;
    height = origHeight;
    rotation = origRotation;
}

void FreeDERectangle::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    renderObjects.push_back(create(*this, objectIds[0]));
}

void FreeDERectangle::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    const DVec2 u(std::cos(rotation), std::sin(rotation));
    // w is u turned counterclockwise by a quarter turn. Width is measured along u and height along
    // w.
    const DVec2 w(-u.y(), u.x());
    place(*object, center, (width / 2) * u, (height / 2) * w);
}

void FreeDERectangle::updateFeatureProps()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    // The edges follow the vertices placed by a drag.
    bindSides(*object);
    const auto at = [&](int i) { return object->vertices[i].pos; };
    center = at(CENTER_VERTEX);
    // Vertices 0 and 1 span the width, and 0 and 3 the height. Being distances, both stay
    // non-negative even when a corner is dragged past the opposite one.
    width = (at(0) - at(1)).norm();
    height = (at(0) - at(3)).norm();
}

void FreeDERectangle::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2&, bool aboutCenter,
                                 bool keepAspect)
{
    FreeDERenderObject* object = firstObject();
    if (!part || !object) return;
    // Without extent at the drag start the aspect ratio is undefined.
    keepAspect = keepAspect && origWidth != 0.0 && origHeight != 0.0;
    if (part->type == DEEntityType::VertexPart) {
        if (part->id == CENTER_VERTEX) {
            center = position;
            updateObjects();
        } else if (part->id >= 0 && part->id < 4) {
            dragCorner(*object, part->id, position, aboutCenter, keepAspect);
        }
    } else if (part->type == DEEntityType::EdgePart && part->id >= 0 && part->id < 4) {
        dragSide(*object, part->id, position, aboutCenter, keepAspect);
    }
}

void FreeDERectangle::dragCorner(FreeDERenderObject& object, int d, const DVec2& P, bool aboutCenter, bool keepAspect)
{
    const DVec2 u(std::cos(rotation), std::sin(rotation));
    const DVec2 w(-u.y(), u.x());
    // This is not finite when origWidth is zero, but k is used only under keepAspect, which
    // dragEntity clears if either saved extent is zero.
    const double k = origHeight / origWidth;
    const auto at = [&](int i) { return object.vertices[i].pos; };
    if (aboutCenter) {
        const DVec2 r = at(CENTER_VERTEX) - P;
        // The centre stays put, so the pointer's offset counts on both sides of it: 3 along u
        // gives a width of 6.
        const double newWidth = std::abs(2 * dot(r, u));
        const double newHeight = std::abs(2 * dot(r, w));
        if (!keepAspect) {
            width = newWidth;
            // The larger demand wins, so the rectangle reaches at least as far as the pointer.
            // With k at 0.5, a new width of 6 and a new height of 4, the height asks for 4 / 0.5 =
            // 8, and the result is 8 by 4.
            height = newHeight;
        } else if (newHeight / k > newWidth) {
            height = newHeight;
            width = newHeight / k;
        } else {
            width = newWidth;
            height = std::max(newWidth * k, newHeight);
        }
        updateObjects();
        return;
    }
    // a is the opposite corner and stays fixed. f takes the dragged corner's extent along u, and e
    // its extent along w.
    const auto [a, f, e] = CORNERS[d];
    const DVec2 A = at(a);
    const DVec2 r = P - A;
    object.setVertexData(d, P);
    if (!keepAspect) {
        object.setVertexData(CENTER_VERTEX, A + r / 2);
        object.setVertexData(f, A + dot(r, u) * u);
        object.setVertexData(e, A + dot(r, w) * w);
        updateFeatureProps();
        return;
    }
    const double along = dot(r, u);
    const double across = dot(r, w);
    object.setVertexData(f, A + along * u);
    object.setVertexData(e, A + across * w);
    // The shorter extent is stretched to fit the ratio and keeps its own direction. With k at 0.5,
    // 6 along u and -2 across, the height needs 3, so the corner ends at 6 along u and -3 along w.
    // If the ratio already fits, the positions set above stand.
    if (std::abs(across) / k > std::abs(along)) {
        const double widened = signedLike(std::abs(across) / k, along);
        object.setVertexData(f, A + widened * u);
        object.setVertexData(d, A + across * w + widened * u);
    } else if (std::abs(across) < k * std::abs(along)) {
        const double raised = signedLike(k * std::abs(along), across);
        object.setVertexData(e, A + raised * w);
        object.setVertexData(d, A + along * u + raised * w);
    }
    object.setVertexData(CENTER_VERTEX, (A + at(d)) / 2);
    updateFeatureProps();
}

void FreeDERectangle::dragSide(FreeDERenderObject& object, int side, const DVec2& P, bool aboutCenter, bool keepAspect)
{
    const DVec2 u(std::cos(rotation), std::sin(rotation));
    const DVec2 w(-u.y(), u.x());
    const double k = origHeight / origWidth;
    const SideVertices& s = SIDES[side];
    // n is the direction in which the dragged side moves, and m runs along that side.
    const DVec2 n = s.alongU ? u : w;
    const DVec2 m = s.alongU ? w : u;
    const auto at = [&](int i) { return object.vertices[i].pos; };
    if (aboutCenter) {
        const double t = std::abs(2 * dot(at(CENTER_VERTEX) - P, n));
        if (s.alongU) {
            width = t;
            if (keepAspect) height = t * k;
        } else {
            height = t;
            if (keepAspect) width = t / k;
        }
        updateObjects();
        return;
    }
    const DVec2 F = at(s.f);
    const DVec2 G = at(s.g);
    if (!keepAspect) {
        // Only the travel along n counts, so sliding the pointer along the side changes nothing. F
        // and G are not rewritten, which holds the opposite side in place.
        const double t = dot(P - F, n);
        object.setVertexData(s.h, F + t * n);
        object.setVertexData(s.e, G + t * n);
        object.setVertexData(CENTER_VERTEX, (F + G + t * n) / 2);
        updateFeatureProps();
        return;
    }
    const DVec2 M = (F + G) / 2;
    const double t = dot(P - M, n);
    // The opposite side keeps its midpoint M but is resized around it to hold the ratio. For a
    // side moving along u with t = 6 and k = 0.5, other is 3, so the corners lie 1.5 to either
    // side of M and the centre lies 3 from it.
    const double other = s.alongU ? t * k : t / k;
    const DVec2 q = (other / 2) * m;
    object.setVertexData(s.f, M - q);
    object.setVertexData(s.g, M + q);
    object.setVertexData(s.h, M - q + t * n);
    object.setVertexData(s.e, M + q + t * n);
    object.setVertexData(CENTER_VERTEX, M + (t / 2) * n);
    updateFeatureProps();
}

void FreeDERectangle::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState& moveState)
{
    moveWhole(moveState);
}

// Sets the field only; the vertices show the move once updateObjects has run.
void FreeDERectangle::moveObject(int, const DVec2& delta) { center = origCenter + delta; }

bool FreeDERectangle::allowSnapping(const DEEntity* part, bool, bool keepAspect)
{
    if (part && part->type == DEEntityType::VertexPart && part->id == CENTER_VERTEX) return true;
    // With the aspect kept, a dragged corner is placed by the ratio and may not land on the
    // pointer, so only the centre may snap then.
    return !keepAspect;
}

bool FreeDERectangle::allowsVertexXYSnapping() const { return false; }
