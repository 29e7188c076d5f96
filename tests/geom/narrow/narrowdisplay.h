#pragma once

#include "narrowfixtures.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/narrowfaceregionsdetector.h"

#include <functional>
#include <memory>
#include <vector>

// Display data written for the straight edges of a planar part and the detection contexts built
// on it.
namespace narrowtest {

// Vertex v's display point is v; a straight edge e runs through the points of its listed
// stations (edge parameters strictly inside (0, 1), in order; none gives its two end points),
// numbered after the vertices, a curved one through its end points alone; arcLengths follow the
// stations along the straight edges and span a curved one, parametrised by arc length.
struct PartDisplay {
    std::shared_ptr<vndatacarrier::RenderDraw3D> display = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    std::vector<DVec3> coords;
    std::vector<std::vector<double>> arcLengths;
};

using Stations = std::function<std::vector<double>(int edge)>;

// n - 1 equal inner stations.
inline std::vector<double> evenStations(int n)
{
    std::vector<double> t;
    for (int i = 1; i < n; ++i)
        t.push_back(static_cast<double>(i) / n);
    return t;
}

inline std::shared_ptr<PartDisplay> displayOf(const PlanarPart& part, const Stations& stations = nullptr)
{
    auto d = std::make_shared<PartDisplay>();
    d->coords = part.points;
    for (std::size_t v = 0; v < part.points.size(); ++v)
        d->display->pointVertexIds().push_back(static_cast<int>(v));
    for (std::size_t e = 0; e < part.edges.size(); ++e) {
        const auto [a, b] = part.edges[e];
        const DVec3 pa = part.points[static_cast<std::size_t>(a)], pb = part.points[static_cast<std::size_t>(b)];
        const auto curved = part.curved.find(static_cast<int>(e));
        const bool straight = curved == part.curved.end();
        std::vector<int> ids{a};
        std::vector<double> arcs;
        for (double t : straight && stations ? stations(static_cast<int>(e)) : std::vector<double>{}) {
            ids.push_back(static_cast<int>(d->coords.size()));
            d->coords.push_back(pa + t * (pb - pa));
            arcs.push_back(t * (pb - pa).norm());
        }
        ids.push_back(b);
        arcs.push_back(straight ? (pb - pa).norm() : curved->second.end);
        d->display->curveVertexIds().push_back(ids);
        d->arcLengths.push_back(arcs);
    }
    return d;
}

// The part presented through virtual geometry with its display data, and the detection of face 0.
struct Detected {
    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<PartDisplay> display;
    vngeom::NarrowFaceDetection context;

    Detected(const PlanarPart& part, double width, const Stations& stations = nullptr)
        : geom(virtualOver(part)), display(displayOf(part, stations))
    {
        detect(width);
    }
    void detect(double width, int face = 0)
    {
        vngeom::initNarrowFaceDetection(context, *geom, *display->display, display->coords, face,
                                        display->arcLengths, width);
    }
    const std::vector<vngeom::NarrowPointPair>& pairs() const { return context.finder.pairs; }
};

// Three lobes at vertex 0, whose loops cannot be built; the thin left lobe's far corners 1 and 2,
// 0.6 apart, are met first.
inline PlanarPart threeLobes()
{
    PlanarPart part;
    part.points = {DVec3(10, 5, 0), DVec3(4, 5.3, 0), DVec3(4, 4.7, 0), DVec3(16, 4, 0),
                   DVec3(16, 6, 0), DVec3(11, 9, 0), DVec3(9, 9, 0)};
    part.edges = {{1, 2}, {2, 0}, {0, 1}, {0, 3}, {3, 4}, {4, 0}, {0, 5}, {5, 6}, {6, 0}};
    PlanarPart::Face face{{}, DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 20, 10};
    for (int e = 0; e < 9; ++e)
        face.edges.emplace_back(e, 1);
    part.faces.push_back(face);
    return part;
}

}  // namespace narrowtest
