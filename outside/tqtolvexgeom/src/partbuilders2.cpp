#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "constructionsupport.h"

#include "stubkit/recorder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

// The record's tables; every count must equal the first of its kind and every index fit.
PartTables partBuilderTables(const double* x, const double* y, const std::vector<int>& vertexCounts,
                             const int* vtxKind, const int* edgStart, const int* edgEnd,
                             const std::vector<int>& edgeCounts, const double* t0, const double* t1,
                             const int* curveIx, const int* left, const int* right,
                             const std::vector<std::shared_ptr<TolvexCurve2>>& curves, const std::string& op)
{
    const int nVtx = vertexCounts.front();
    const int nEdg = edgeCounts.front();
    const auto differs = [](const std::vector<int>& counts) {
        return counts.front() < 0 || std::any_of(counts.begin(), counts.end(), [&](int n) { return n != counts.front(); });
    };
    if (differs(vertexCounts) || differs(edgeCounts))
        badConstructionInput(__LINE__, op, "the counts disagree");
    PartTables t;
    int numDomains = 0;
    for (int v = 0; v < nVtx; ++v)
        t.vertices.push_back({{x[v], y[v], 0.0}});
    for (int e = 0; e < nEdg; ++e) {
        if (edgStart[e] < 0 || edgStart[e] >= nVtx || edgEnd[e] < 0 || edgEnd[e] >= nVtx)
            badConstructionInput(__LINE__, op, "edge " + std::to_string(e) + ": vertex out of range");
        if (curveIx[e] < 0 || curveIx[e] >= static_cast<int>(curves.size()) || !curves[curveIx[e]])
            badConstructionInput(__LINE__, op, "edge " + std::to_string(e) + ": curve out of range");
        t.edges.push_back(edge2(edgStart[e], edgEnd[e], curves[curveIx[e]], t0[e], t1[e], left[e], right[e]));
        numDomains = std::max({numDomains, left[e], right[e]});
    }
    for (int v = 0; v < nVtx; ++v)
        if (vtxKind[v] != 0 && vtxKind[v] != -1)
            badConstructionInput(__LINE__, op, "vertex " + std::to_string(v) + ": unknown kind");
    t.numDomains = numDomains;
    return t;
}

}  // namespace

std::shared_ptr<TolvexCurve2> TolvexGeomUtil::createBezierCurve2(int degree, const double* x, const double* y,
                                                                 const double* w) const
{
    const std::string op = "ITolvexGeomUtil::createBezierCurve2";
    tqstub::record(op, degree);
    if (degree < 1 || degree > 3)
        badConstructionInput(__LINE__, op, "degree " + std::to_string(degree));
    std::vector<vnvec::DVec2> ctrl;
    std::vector<double> weights;
    for (int i = 0; i <= degree; ++i) {
        if (!(w[i] > 0))
            badConstructionInput(__LINE__, op, "weights must be positive");
        ctrl.emplace_back(x[i], y[i]);
        weights.push_back(w[i]);
    }
    return std::make_shared<TolvexBezier2>(ctrl, weights);
}

std::shared_ptr<Geom> TolvexGeomUtil::createPart2(int kind, bool, const double* x, const double* y, int nVtx,
                                                  const int* vtxKind, int nVtx2, const int* edgStart,
                                                  const int* edgEnd, int nEdg, const double* t0, const double* t1,
                                                  int nEdg2, const int* curveIx, int nEdg3, const int* left,
                                                  const int* right, int nEdg4,
                                                  const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                                  double gtol) const
{
    const std::string op = "ITolvexGeomUtil::createPart2";
    tqstub::record(op, kind, nVtx, nEdg);
    PartTables t = partBuilderTables(x, y, {nVtx, nVtx2}, vtxKind, edgStart, edgEnd, {nEdg, nEdg2, nEdg3, nEdg4}, t0,
                                     t1, curveIx, left, right, curves, op);
    std::shared_ptr<Tolvex2Part> part = Tolvex2Part::fromTables(std::move(t));
    part->init(kind, gtol, part->getResTol());
    part->setIdentityAssocHistory(false);
    return part;
}

std::shared_ptr<Geom> TolvexGeomUtil::createGeom2(int index) const
{
    const std::string op = "ITolvexGeomUtil::createGeom2";
    tqstub::record(op, index);
    if (index < 0 || index > 2)
        badConstructionInput(__LINE__, op, "index " + std::to_string(index));
    auto part = std::make_shared<Tolvex2Part>();
    part->setType(index);
    return part;
}

}  // namespace tqtolvexgeom
