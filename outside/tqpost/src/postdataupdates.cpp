// The updates of a data set, recorded.
#include "tqpost/postdata.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"

#include <cstddef>

void PostData::setNPoints(int n) { tqstub::record("PostData::setNPoints", this, n); }

void PostData::setD(const Rows& data, const std::vector<int>& rows, bool flag)
{
    tqstub::record("PostData::setD", this, data, rows, flag);
}

void PostData::setDConditional(double value, int n, const std::vector<int>& rows, const std::vector<int>& points, bool flag)
{
    tqstub::record("PostData::setDConditional", this, value, n, rows, points, flag);
}

void PostData::setNData(int n)
{
    tqstub::record("PostData::setNData", this, n);
    D->resize(static_cast<std::size_t>(n));
}

void PostData::setDataProj(const std::vector<double>& projection) { tqstub::record("PostData::setDataProj", this, projection); }

int PostData::addPoint(const Array<double, 1>& point, const Array<double, 1>& data, int n)
{
    tqstub::record("PostData::addPoint", this, point, data, n);
    return tqstub::cannedNumber("PostData::addPoint", 0);
}
