/*
 * Provides edit operations of the planar part. The tangent, edit and vertex removal calls only
 * hand their arguments to the recorder, while the other two also produce output: one copies the
 * vertex and edge tables into a drawing carrier, the other appends default-built parts as curves.
 */
#include "stubkit/recorder.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include "tqdatacarrier/renderdrawedit2d.h"

#include <cstddef>
#include <utility>
#include <vector>

void Tolvex2Part::calcTangent(std::shared_ptr<Tolvex2Part> other, Array<double, 1>& point, vnbase::Prop& options,
                              vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::calcTangent", other, point, &options, &output);
}

void Tolvex2Part::editObject(const vnbase::Prop& options, vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::editObject", &options, &output);
}

void Tolvex2Part::removeVertices(double tol) { tqstub::record("Tolvex2Part::removeVertices", tol); }

void Tolvex2Part::createRenderDrawEdit(vndatacarrier::RenderDrawEdit2D& carrier) const
{
    tqstub::record("Tolvex2Part::createRenderDrawEdit", carrier.id);
    using Carrier = vndatacarrier::RenderDrawEdit2D;
    const tqtolvexgeom::PartTables& tables = getTables();
    std::vector<Carrier::Vertex> vertices;
    vertices.reserve(tables.vertices.size());
    // One entry for each table row in table order, so a position in the carrier is the part's
    // vertex index. Only the first two coordinates are used.
    for (const auto& v : tables.vertices) vertices.push_back({false, v.coord[0], v.coord[1]});
    std::vector<Carrier::Edge> edges;
    edges.reserve(tables.edges.size());
    for (const auto& e : tables.edges) {
        // The end indices are used without a range check, so the edge table must name existing
        // vertices.
        const vnvec::DVec3& a = tables.vertices[static_cast<std::size_t>(e.start)].coord;
        const vnvec::DVec3& b = tables.vertices[static_cast<std::size_t>(e.end)].coord;
        // The edge is described by its two end points alone, start first; its stored curve is not
        // consulted.
        edges.emplace_back(1, std::vector<Carrier::CtrlPoint>{{a[0], a[1], 1.0}, {b[0], b[1], 1.0}});
    }
    carrier.setVertices(std::move(vertices));
    carrier.setEdges(std::move(edges));
}

void Tolvex2Part::createPartitioningCurvesFromVtx(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                  const std::vector<std::vector<int>>& selection,
                                                  const std::vector<std::shared_ptr<Geom2>>& geoms2,
                                                  const Array<int, 2>& pairs,
                                                  std::vector<std::shared_ptr<Geom2>>& curves, vnbase::Prop& options)
{
    tqstub::record("Tolvex2Part::createPartitioningCurvesFromVtx", geoms, selection, geoms2, pairs, &options);
    // One part is added for each column, so a 2 by 3 array adds three and an array without columns
    // adds none. What curves already holds is kept.
    for (std::size_t j = 0; j < pairs.dims()[1]; ++j) curves.push_back(std::make_shared<Tolvex2Part>());
}
