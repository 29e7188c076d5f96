#pragma once

#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"

#include <memory>
#include <utility>
#include <vector>

// Two unit squares side by side, faces 0 ([0, 1]^2, domain 1) and 1 ([1, 2] x [0, 1], domain
// 2), each of two counter-clockwise triangles; corner points 0 .. 5 at (0,0), (1,0), (2,0),
// (0,1), (1,1), (2,1) and points 6, 7 at (0.2, 0.2), (0.8, 0.2). Curves: 0 bottom of face 0,
// 1 the shared side x = 1, 2 top of face 0, 3 left side, 4 bottom of face 1, 5 right side,
// 6 top of face 1, each from its first to its second point; 7 from point 6 over (0.5, 0.5) to
// point 7, inside domain 1.
inline std::shared_ptr<vndatacarrier::RenderDraw2D> twoSquares()
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw2D>(7, 1);
    rdg->allocate(2, 8, 8);
    const std::vector<std::pair<float, float>> points = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                                         {1, 1}, {2, 1}, {0.2f, 0.2f}, {0.8f, 0.2f}};
    for (std::size_t i = 0; i < points.size(); ++i) rdg->point(static_cast<int>(i)) = {points[i].first, points[i].second};
    struct CurveRow {
        int from, to, side0, side1;
    };
    const std::vector<CurveRow> curves = {{0, 1, 0, 1}, {1, 4, 1, 2}, {4, 3, 0, 1}, {3, 0, 0, 1},
                                          {1, 2, 0, 2}, {2, 5, 0, 2}, {5, 4, 0, 2}, {6, 7, 1, 1}};
    vndatacarrier::Adjacent::Lists curvePoints(curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c) {
        vndatacarrier::Curve2D& curve = rdg->curve(static_cast<int>(c));
        curve.appendVertex(points[curves[c].from].first, points[curves[c].from].second);
        if (c == 7) curve.appendVertex(0.5f, 0.5f);
        curve.appendVertex(points[curves[c].to].first, points[curves[c].to].second);
        const auto [a, b] = std::pair{points[curves[c].from], points[curves[c].to]};
        curve.setBoundingBox({std::min(a.first, b.first), std::max(a.first, b.first), std::min(a.second, b.second),
                              c == 7 ? 0.5f : std::max(a.second, b.second)});
        curve.setDomains(curves[c].side0, curves[c].side1);
        curve.setValid(true);
        curvePoints[c].push_back({curves[c].from, 1});
        curvePoints[c].push_back({curves[c].to, -1});
    }
    for (int f = 0; f < 2; ++f) {
        vndatacarrier::Face2D& face = rdg->face(f);
        face.allocate(4, 2);
        const float x0 = static_cast<float>(f);
        face.setVertex(0, x0, 0);
        face.setVertex(1, x0 + 1, 0);
        face.setVertex(2, x0 + 1, 1);
        face.setVertex(3, x0, 1);
        face.setTriangle(0, 0, 1, 2);
        face.setTriangle(1, 0, 2, 3);
        face.setBoundingBox({x0, x0 + 1, 0.f, 1.f});
        face.setValid(true);
    }
    vndatacarrier::Adjacent::Lists faceCurves(2), facePoints(2);
    for (int c : {0, 1, 2, 3, 7}) faceCurves[0].push_back({c, 1});
    for (int c : {4, 5, 6, 1}) faceCurves[1].push_back({c, c == 1 ? -1 : 1});
    for (int p : {0, 1, 4, 3, 6, 7}) facePoints[0].push_back({p, 0});
    for (int p : {1, 2, 5, 4}) facePoints[1].push_back({p, 0});
    rdg->setCurveToPointAdjacent(curvePoints);
    rdg->setFaceToCurveAdjacent(faceCurves);
    rdg->setFaceToPointAdjacent(facePoints);
    rdg->setBoundingBox({0.f, 2.f, 0.f, 1.f});
    return rdg;
}
