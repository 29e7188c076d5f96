/*
 * Answers the 3D vertex, edge and face interfaces from table entries read in place, so the tables,
 * the vertex records and the part must outlive these records. An edge's polygon follows its curve
 * or, without one, a temporary polyline through its end vertices and inner points.
 */
#include "tablerecords3.h"

#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/edgepolygoncache.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <cmath>

namespace tqtolvexgeom {

TableVertex3::TableVertex3(const PartTables::Vertex& vertex, bool isolated, const Geom& part)
    : vertex_(&vertex), isolated_(isolated), part_(&part)
{
}

void TableVertex3::getIsolFac(std::vector<int>& faces) const
{
    faces.clear();
    if (vertex_->face >= 0)
        faces.push_back(vertex_->face);
}

double TableVertex3::getAbsTol() const
{
    // NaN marks a vertex without its own tolerance.
    return std::isnan(vertex_->absTol) ? part_->getAbsTol() : vertex_->absTol;
}

TableEdge3::TableEdge3(const PartTables::Edge& edge, bool onFace, const std::vector<std::shared_ptr<Geom3Vtx>>& vertices,
                       const Geom& part)
    : edge_(&edge),
      onFace_(onFace),
      vertices_(&vertices),
      part_(&part)
{
}

std::vector<vnvec::DVec3> TableEdge3::polylinePoints() const
{
    std::vector<vnvec::DVec3> points;
    // The table keeps inner points only: 3 of them give 5 points and 4 straight pieces.
    points.reserve(edge_->polyline.size() + 2);
    const Geom3Vtx* start = getStartVtx();
    const Geom3Vtx* end = getEndVtx();
    points.push_back({start->getCoord(0), start->getCoord(1), start->getCoord(2)});
    points.insert(points.end(), edge_->polyline.begin(), edge_->polyline.end());
    points.push_back({end->getCoord(0), end->getCoord(1), end->getCoord(2)});
    return points;
}

void TableEdge3::computeEdgePolygon(bool flag, double resTol, double scale) const
{
    // A stored failure counts as built too, so only a true flag tries again.
    if (edgePolygon && !flag)
        return;
    const double absTol = part_->getAbsTol();
    if (edge_->curve3) {
        edgePolygon = arcLengthPolygon<3>(*edge_->curve3, edge_->t0, edge_->t1, resTol, scale, absTol);
        return;
    }
    try {
        const TolvexPolyline3 line(polylinePoints());
        edgePolygon = arcLengthPolygon<3>(line, line.getParMin(0), line.getParMax(0), resTol, scale, absTol);
    } catch (const vnbase::Exception& failure) {
        // The failure is kept as the edge's polygon instead of leaving this method.
        edgePolygon = std::make_shared<EdgePolygon>(failure);
    }
}

TableFace3::TableFace3(const PartTables::Face& face, const std::shared_ptr<const void>& owner)
    : face_(&face), owner_(owner), parBox_(vnvec::DVec2(face.umin, face.vmin), vnvec::DVec2(face.umax, face.vmax))
{
}

// Shares ownership with the owner while pointing at this record's member, so the box is never
// deleted on its own.
std::shared_ptr<vngeom::Box> TableFace3::getParBox() const { return {owner_.lock(), &parBox_}; }

}  // namespace tqtolvexgeom
