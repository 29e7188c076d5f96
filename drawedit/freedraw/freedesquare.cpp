/*
 * Edits a rotated square stored as centre, side length and rotation, and shown by four corners and
 * a centre vertex. A drag of or about the centre sets the fields and lets updateObjects place the
 * vertices. Other drags place the vertices and let updateFeatureProps read centre and side length
 * back. Whole moves start from the saved centre, so setPropertiesPreTransformation must run before
 * them.
 */
#include "tqdrawedit/freedesquare.h"

#include "rectanglelayout.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freederenderobject.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;
using namespace rectanglelayout;

FreeDESquare::FreeDESquare(FreeDrawEditManager& manager, int featureId) : FreeDrawEditFeature(manager, featureId) {}

FreeDESquare::FreeDESquare(FreeDESquare&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      center(other.center),
      rotation(other.rotation),
      sideLength(other.sideLength)
{
}

FreeDESquare& FreeDESquare::operator=(FreeDESquare&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    center = other.center;
    sideLength = other.sideLength;
    rotation = other.rotation;
    return *this;
}

void FreeDESquare::getProperties(OSerialBinaryByteStream& out)
{
    out << center.x() << center.y() << sideLength << rotation;
}

// Four 8-byte values: the two centre coordinates, the side length and the rotation.
std::uint64_t FreeDESquare::getPropertiesStreamSize() const { return 32; }

void FreeDESquare::setProperties(ISerialBinaryByteStream& in) { in >> center.x() >> center.y() >> sideLength >> rotation; }

void FreeDESquare::setPropertiesPreTransformation()
{
    origCenter = center;
    origSideLength = sideLength;
    origRotation = rotation;
}

void FreeDESquare::restorePropertiesPreTransformation()
{
    center = origCenter;
    sideLength = origSideLength;
    rotation = origRotation;
}

void FreeDESquare::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    renderObjects.push_back(create(*this, objectIds[0]));
}

void FreeDESquare::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    const DVec2 ex(std::cos(rotation), std::sin(rotation));
    const DVec2 ey(-ex.y(), ex.x());
    place(*object, center, (sideLength / 2) * ex, (sideLength / 2) * ey);
}

void FreeDESquare::updateFeatureProps()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    // The drag has moved the vertices, so the sides are tied to them again before the fields are
    // read back.
    bindSides(*object);
    center = object->vertices[CENTER_VERTEX].pos;
    // One side is enough, because the drags place all four corners as a square. Rotation is not
    // derived here and keeps its value.
    sideLength = (object->vertices[0].pos - object->vertices[1].pos).norm();
}

void FreeDESquare::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2&, bool aboutCenter, bool)
{
    FreeDERenderObject* object = firstObject();
    if (!part || !object) return;
    const bool vertex = part->type == DEEntityType::VertexPart;
    if (vertex && part->id == CENTER_VERTEX) {
        center = position;
        updateObjects();
        return;
    }
    // Corners and sides both use ids 0 to 3, which keeps the CORNERS and SIDES lookups below
    // within those four entries.
    if ((!vertex && part->type != DEEntityType::EdgePart) || part->id < 0 || part->id >= 4) return;
    const DVec2 ex(std::cos(rotation), std::sin(rotation));
    const DVec2 ey(-ex.y(), ex.x());
    if (aboutCenter) {
        const DVec2 r = object->vertices[CENTER_VERTEX].pos - position;
        const double alongX = 2 * std::abs(dot(r, ex));
        const double alongY = 2 * std::abs(dot(r, ey));
        // A corner follows the larger of the two offsets, while a side listens only to the
        // direction it moves in. A pointer 3 along ex and 5 along ey from the centre gives a side
        // length of 10 for a corner.
        sideLength = vertex ? std::max(alongX, alongY) : SIDES[part->id].alongU ? alongX : alongY;
        updateObjects();
    } else if (vertex) {
        dragCorner(*object, part->id, position);
    } else {
        dragSide(*object, part->id, position);
    }
}

void FreeDESquare::dragCorner(FreeDERenderObject& object, int k, const DVec2& position)
{
    const DVec2 ex(std::cos(rotation), std::sin(rotation));
    const DVec2 ey(-ex.y(), ex.x());
    // o is the opposite corner, which stays fixed; nx and ny are the corners reached from it along
    // ex and along ey.
    const auto [o, nx, ny] = CORNERS[k];
    const DVec2 O = object.vertices[o].pos;
    object.setVertexData(k, position);
    const double p = dot(position - O, ex);
    const double q = dot(position - O, ey);
    object.setVertexData(nx, O + p * ex);
    object.setVertexData(ny, O + q * ey);
    // The shorter extent is raised to the longer one but keeps its sign, with zero taken as
    // negative. For O at (0,0), no rotation and a pointer at (5,-2), p is 5 and q is -2, so the
    // corner ends at (5,-5). Equal extents need no correction.
    if (std::abs(q) > std::abs(p)) {
        const double widened = p > 0 ? std::abs(q) : -std::abs(q);
        object.setVertexData(nx, O + widened * ex);
        object.setVertexData(k, O + q * ey + widened * ex);
    } else if (std::abs(p) > std::abs(q)) {
        const double raised = q > 0 ? std::abs(p) : -std::abs(p);
        object.setVertexData(ny, O + raised * ey);
        object.setVertexData(k, O + p * ex + raised * ey);
    }
    // The midpoint is taken from the stored corner, not from position, because the correction
    // above may have moved it.
    object.setVertexData(CENTER_VERTEX, (O + object.vertices[k].pos) / 2);
    updateFeatureProps();
}

void FreeDESquare::dragSide(FreeDERenderObject& object, int side, const DVec2& position)
{
    const DVec2 ex(std::cos(rotation), std::sin(rotation));
    const DVec2 ey(-ex.y(), ex.x());
    const SideVertices& s = SIDES[side];
    const DVec2 n = s.alongU ? ex : ey;
    const DVec2 m = s.alongU ? ey : ex;
    // M is the middle of the side opposite the dragged one. It is read before the corners are
    // overwritten and stays where it is.
    const DVec2 M = (object.vertices[s.f].pos + object.vertices[s.g].pos) / 2;
    const double t = dot(position - M, n);
    // The new side length is the pointer's distance t from M along n, so the corners lie t / 2 to
    // either side of M. With t = 6 they lie 3 away, and the centre is 3 along n. A negative t
    // reverses half as well, which keeps the order of the corners.
    const DVec2 half = (t / 2) * m;
    object.setVertexData(s.f, M - half);
    object.setVertexData(s.g, M + half);
    object.setVertexData(s.h, M - half + t * n);
    object.setVertexData(s.e, M + half + t * n);
    object.setVertexData(CENTER_VERTEX, M + (t / 2) * n);
    updateFeatureProps();
}

void FreeDESquare::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState& moveState)
{
    moveWhole(moveState);
}

// Measured from the saved centre, so delta is the whole travel; side length and rotation are
// untouched.
void FreeDESquare::moveObject(int, const DVec2& delta) { center = origCenter + delta; }

bool FreeDESquare::allowSnapping(const DEEntity* part, bool, bool)
{
    if (part && part->type == DEEntityType::VertexPart && part->id == CENTER_VERTEX) return true;
    // Doubling the angle also admits a square turned by 45 degrees, as 90 degrees is again along
    // an axis. The centre may snap at any rotation.
    return DEUtil::isAxisAligned(2 * rotation);
}

bool FreeDESquare::allowsVertexXYSnapping() const { return false; }
