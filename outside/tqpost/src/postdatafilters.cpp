// The filtering and restructuring operations of a data set, recorded.
#include "tqpost/postdata.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"

#include <cstddef>

void PostData::removeNaNInfElems(bool elements, bool points) { tqstub::record("PostData::removeNaNInfElems", this, elements, points); }

void PostData::removeOutsideBox(const Array<double, 1>& box) { tqstub::record("PostData::removeOutsideBox", this, box); }

void PostData::filterElems(int n, double value) { tqstub::record("PostData::filterElems", this, n, value); }

void PostData::filterElemsThreshold(const PostData& source, int n, const std::vector<int>& rows, double threshold)
{
    tqstub::record("PostData::filterElemsThreshold", this, &source, n, rows, threshold);
}

void PostData::filterPoints(const std::vector<int>& points) { tqstub::record("PostData::filterPoints", this, points); }

void PostData::filterPoints(int n, const std::vector<int>& points) { tqstub::record("PostData::filterPoints", this, n, points); }

void PostData::filterPointsRandom(int n, double fraction) { tqstub::record("PostData::filterPointsRandom", this, n, fraction); }

void PostData::filterPoints(int n, double low, double high) { tqstub::record("PostData::filterPoints", this, n, low, high); }

void PostData::filterPoints(const std::vector<bool>& keep) { tqstub::record("PostData::filterPoints", this, keep); }

void PostData::filterData(int n, int m, double value) { tqstub::record("PostData::filterData", this, n, m, value); }

void PostData::filterDataRows(const Array<int, 1>& rows) { tqstub::record("PostData::filterDataRows", this, rows); }

void PostData::filterParticles(double value) { tqstub::record("PostData::filterParticles", this, value); }

void PostData::sortByCoordinate(int n) { tqstub::record("PostData::sortByCoordinate", this, n); }

void PostData::sortByData(int n) { tqstub::record("PostData::sortByData", this, n); }

void PostData::decomposeEdgeChains() { tqstub::record("PostData::decomposeEdgeChains", this); }

void PostData::delaunay() { tqstub::record("PostData::delaunay", this); }

void PostData::createRibbon(int n, int m) { tqstub::record("PostData::createRibbon", this, n, m); }

void PostData::generatePointPartition(const PostData& source, int n, const std::vector<int>& rows)
{
    tqstub::record("PostData::generatePointPartition", this, &source, n, rows);
}

void PostData::invertElements() { tqstub::record("PostData::invertElements", this); }

void PostData::invertInvertedElements() { tqstub::record("PostData::invertInvertedElements", this); }

void PostData::pack(bool f1, bool f2, bool f3, bool f4, const std::vector<int>& rows)
{
    tqstub::record("PostData::pack", this, f1, f2, f3, f4, rows);
}

void PostData::smoothData(const std::vector<int>& rows, const std::vector<int>& points, bool flag, double weight)
{
    tqstub::record("PostData::smoothData", this, rows, points, flag, weight);
}

void PostData::groupSplit(std::vector<std::shared_ptr<PostData>>& pieces) const
{
    tqstub::record("PostData::groupSplit", this, pieces);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k]) pieces[k]->grouping = std::make_shared<std::vector<int>>(1, static_cast<int>(k));
}

void PostData::boundary(const PostData& source, bool f1, bool f2, bool f3, bool f4)
{
    tqstub::record("PostData::boundary", this, &source, f1, f2, f3, f4);
}
