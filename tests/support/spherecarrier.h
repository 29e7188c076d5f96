#pragma once

#include "tqdatacarrier/renderdraw3d.h"
#include "tqutil/vnvec.h"

#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

// A sphere of latitude bands as one valid, complete sheet of 4 bands (bands - 1) triangles
// with outward normals, solid 0 on its side 1; no points or curves.
inline std::shared_ptr<vndatacarrier::RenderDraw3D> sphereCarrier(int bands, double radius)
{
    const int around = 2 * bands;
    const double pi = std::acos(-1.0);
    std::vector<vnvec::DVec3> p;
    p.emplace_back(0, 0, radius);
    for (int i = 1; i < bands; ++i)
        for (int j = 0; j < around; ++j) {
            const double theta = pi * i / bands, phi = 2 * pi * j / around;
            p.emplace_back(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                           radius * std::cos(theta));
        }
    p.emplace_back(0, 0, -radius);
    const int south = static_cast<int>(p.size()) - 1;
    const auto ring = [around](int i, int j) { return 1 + (i - 1) * around + (j % around); };
    std::vector<std::array<int, 3>> tri;
    for (int j = 0; j < around; ++j) {
        tri.push_back({0, ring(1, j), ring(1, j + 1)});
        tri.push_back({south, ring(bands - 1, j + 1), ring(bands - 1, j)});
    }
    for (int i = 1; i + 1 < bands; ++i)
        for (int j = 0; j < around; ++j) {
            tri.push_back({ring(i, j), ring(i + 1, j), ring(i, j + 1)});
            tri.push_back({ring(i, j + 1), ring(i + 1, j), ring(i + 1, j + 1)});
        }
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(1, 1, 0, 0);
    const auto r = static_cast<float>(radius);
    rdg->setBoundingBox({-r, r, -r, r, -r, r});
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    sheet.allocate(static_cast<int>(p.size()), static_cast<int>(tri.size()));
    for (std::size_t i = 0; i < p.size(); ++i) {
        const vnvec::DVec3 n = p[i] / radius;
        sheet.setVertex(static_cast<int>(i), static_cast<float>(p[i].x()), static_cast<float>(p[i].y()),
                        static_cast<float>(p[i].z()), static_cast<float>(n.x()), static_cast<float>(n.y()),
                        static_cast<float>(n.z()));
    }
    for (std::size_t t = 0; t < tri.size(); ++t) sheet.setTriangle(static_cast<int>(t), tri[t][0], tri[t][1], tri[t][2]);
    sheet.setValid(true);
    sheet.setComplete(true);
    sheet.setBoundingBox({-r, r, -r, r, -r, r});
    sheet.setSolids(-1, 0);
    std::vector<int> ids(p.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
    rdg->sheetVertexIds().push_back(ids);
    // Region numbers in the solid tables: 0 the outside, solid 0 is region 1.
    vndatacarrier::Adjacent::Lists onSide1(1), sheetsOfRegion(2);
    onSide1[0].push_back({1, -1});
    sheetsOfRegion[1].push_back({0, -1});
    rdg->setSheetToSolidAdjacent(onSide1);
    rdg->setSolidToSheetAdjacent(sheetsOfRegion);
    return rdg;
}

// The sheet's vertices and triangles put in a random order of the seed, each triangle keeping
// its corners' cyclic order from a random first corner; the surface stays the same.
inline void shuffleSheet(vndatacarrier::Sheet3D& sheet, unsigned seed)
{
    std::mt19937 rng(seed);
    const std::vector<vndatacarrier::VertexN3D> v = sheet.getVertexArray();
    const std::vector<int> tri = sheet.getTriangleArray();
    std::vector<int> vertexPlace(v.size());
    std::iota(vertexPlace.begin(), vertexPlace.end(), 0);
    std::shuffle(vertexPlace.begin(), vertexPlace.end(), rng);
    std::vector<int> triangleOrder(tri.size() / 3);
    std::iota(triangleOrder.begin(), triangleOrder.end(), 0);
    std::shuffle(triangleOrder.begin(), triangleOrder.end(), rng);
    const int vertices = static_cast<int>(v.size());
    const int triangles = static_cast<int>(triangleOrder.size());
    sheet.allocate(vertices, triangles);
    for (std::size_t i = 0; i < v.size(); ++i)
        sheet.setVertex(vertexPlace[i], v[i].x, v[i].y, v[i].z, v[i].nx, v[i].ny, v[i].nz);
    for (int t = 0; t < triangles; ++t) {
        const std::size_t k = 3 * static_cast<std::size_t>(triangleOrder[static_cast<std::size_t>(t)]);
        const std::size_t first = rng() % 3;
        const auto corner = [&](std::size_t c) { return vertexPlace[static_cast<std::size_t>(tri[k + (first + c) % 3])]; };
        sheet.setTriangle(t, corner(0), corner(1), corner(2));
    }
}
