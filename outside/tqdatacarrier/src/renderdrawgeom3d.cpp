#include "tqdatacarrier/renderdrawgeom3d.h"

#include "checkedindex.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vndatacarrier {

namespace {

constexpr const char* renderdrawgeom3dSource = "renderdrawgeom3d";

template <typename T>
auto& entityAt(T& entities, int i, int line)
{
    return entities[detail::checkedIndex(i, entities.size(), renderdrawgeom3dSource, line)];
}

// Writes the coordinates of the numbered vertices not written yet.
template <typename V>
void placeNumbered(const std::vector<V>& vertices, const std::vector<int>& numbers, std::vector<vnvec::DVec3>& out,
                   std::vector<char>& written)
{
    const std::size_t n = std::min(vertices.size(), numbers.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int number = numbers[i];
        if (number < 0 || written[number]) continue;
        out[number] = vnvec::DVec3(vertices[i].x, vertices[i].y, vertices[i].z);
        written[number] = 1;
    }
}

// The indices of the entities that are not valid, in increasing order.
template <typename T>
void invalidOnes(const std::vector<T>& entities, std::vector<int>& out)
{
    out.clear();
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (!entities[i].isValid()) out.push_back(static_cast<int>(i));
}

int largestNumber(const std::vector<int>& numbers, int largest)
{
    for (int number : numbers) largest = std::max(largest, number);
    return largest;
}

}  // namespace

RenderDrawGeom3D::RenderDrawGeom3D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom3D::~RenderDrawGeom3D() = default;

int RenderDrawGeom3D::getSDim() const { return 3; }

void RenderDrawGeom3D::allocate(int solids, int sheets, int curves, int points)
{
    const std::size_t nd = detail::checkedCount(solids, renderdrawgeom3dSource, __LINE__);
    const std::size_t nf = detail::checkedCount(sheets, renderdrawgeom3dSource, __LINE__);
    const std::size_t ne = detail::checkedCount(curves, renderdrawgeom3dSource, __LINE__);
    const std::size_t nv = detail::checkedCount(points, renderdrawgeom3dSource, __LINE__);
    solidBoxes_.assign(nd, {});
    sheets_.assign(nf, {});
    curves_.assign(ne, {});
    points_.assign(nv, {});
    box_ = {};
    pointVertexIds_.clear();
    curveVertexIds_.clear();
    sheetVertexIds_.clear();
    tables_.fill({});
}

Point3D& RenderDrawGeom3D::point(int i) { return entityAt(points_, i, __LINE__); }
const Point3D& RenderDrawGeom3D::point(int i) const { return entityAt(points_, i, __LINE__); }
Curve3D& RenderDrawGeom3D::curve(int i) { return entityAt(curves_, i, __LINE__); }
const Curve3D& RenderDrawGeom3D::curve(int i) const { return entityAt(curves_, i, __LINE__); }
Sheet3D& RenderDrawGeom3D::sheet(int i) { return entityAt(sheets_, i, __LINE__); }
const Sheet3D& RenderDrawGeom3D::sheet(int i) const { return entityAt(sheets_, i, __LINE__); }

const BoundingBox3D& RenderDrawGeom3D::getSolidBoundingBox(int solid) const
{
    return entityAt(solidBoxes_, solid, __LINE__);
}

void RenderDrawGeom3D::setSolidBoundingBox(int solid, const BoundingBox3D& box)
{
    entityAt(solidBoxes_, solid, __LINE__) = box;
}

std::vector<vnvec::DVec3> RenderDrawGeom3D::getAllVertices() const
{
    int largest = largestNumber(pointVertexIds_, -1);
    for (const auto& numbers : curveVertexIds_) largest = largestNumber(numbers, largest);
    for (const auto& numbers : sheetVertexIds_) largest = largestNumber(numbers, largest);
    const auto size = static_cast<std::size_t>(largest + 1);
    std::vector<vnvec::DVec3> out(size, vnvec::DVec3(0, 0, 0));
    std::vector<char> written(size, 0);
    placeNumbered(points_, pointVertexIds_, out, written);
    for (std::size_t c = 0; c < std::min(curves_.size(), curveVertexIds_.size()); ++c)
        placeNumbered(curves_[c].getVertexArray(), curveVertexIds_[c], out, written);
    for (std::size_t s = 0; s < std::min(sheets_.size(), sheetVertexIds_.size()); ++s)
        placeNumbered(sheets_[s].getVertexArray(), sheetVertexIds_[s], out, written);
    return out;
}

void RenderDrawGeom3D::getWireframe(RenderDrawGeom3D& target) const
{
    if (&target == this) return;
    target.type = type;
    target.id = id;
    target.label = label;
    target.solidBoxes_.clear();
    target.sheets_.clear();
    target.curves_ = curves_;
    target.points_ = points_;
    target.box_ = box_;
    target.pointVertexIds_ = pointVertexIds_;
    target.curveVertexIds_ = curveVertexIds_;
    target.sheetVertexIds_.clear();
    target.tables_.fill({});
    target.table(Point, Curve) = table(Point, Curve);
    target.table(Curve, Point) = table(Curve, Point);
}

void RenderDrawGeom3D::getUnmeshedFaces(std::vector<int>& out) const { invalidOnes(sheets_, out); }

void RenderDrawGeom3D::getUnmeshedEdges(std::vector<int>& out) const { invalidOnes(curves_, out); }

}  // namespace vndatacarrier
