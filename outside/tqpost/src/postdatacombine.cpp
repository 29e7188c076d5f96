// The combination, copying and coordinate-transform operations of a data set, recorded.
#include "tqpost/postdata.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"

#include <algorithm>

namespace {

// What an operation leaves in a vector that it may change.
void overwrite(std::vector<double>& values) { std::fill(values.begin(), values.end(), -1.0); }

}  // namespace

void PostData::scaleElems(const PostData& source, double factor) { tqstub::record("PostData::scaleElems", this, &source, factor); }

void PostData::scalePoints(double factor) { tqstub::record("PostData::scalePoints", this, factor); }

void PostData::scalePoints(const Array<double, 1>& factors) { tqstub::record("PostData::scalePoints", this, factors); }

void PostData::scaleData(double factor) { tqstub::record("PostData::scaleData", this, factor); }

void PostData::scaleData(double factor, const Array<int, 1>& rows) { tqstub::record("PostData::scaleData", this, factor, rows); }

void PostData::shiftData(double shift) { tqstub::record("PostData::shiftData", this, shift); }

void PostData::concatSolNum(std::vector<double>& values, int n, int m, bool flag, const Rows& solutions, int k)
{
    overwrite(values);
    tqstub::record("PostData::concatSolNum", this, values, n, m, flag, solutions, k);
}

void PostData::concat(const std::vector<std::shared_ptr<PostData>>& sets, bool flag) { tqstub::record("PostData::concat", this, sets, flag); }

void PostData::concat(int n) { tqstub::record("PostData::concat", this, n); }

void PostData::embed(int n) { tqstub::record("PostData::embed", this, n); }

void PostData::affineTransform(const Array<double, 2>& matrix, const Array<double, 1>& shift)
{
    tqstub::record("PostData::affineTransform", this, matrix, shift);
}

void PostData::affineTransformD(const Array<double, 2>& matrix, const Array<double, 1>& shift, const std::vector<int>& rows,
                                const std::vector<int>& targets)
{
    tqstub::record("PostData::affineTransformD", this, matrix, shift, rows, targets);
}

void PostData::copyD(const PostData& source) { tqstub::record("PostData::copyD", this, &source); }

void PostData::copyD(const PostData& source, const Array<int, 1>& rows) { tqstub::record("PostData::copyD", this, &source, rows); }

void PostData::copyD(const PostData& source, const Array<int, 1>& rows, const Array<int, 1>& targets)
{
    tqstub::record("PostData::copyD", this, &source, rows, targets);
}

void PostData::copyD(const PostData& source, int n, int m, int k) { tqstub::record("PostData::copyD", this, &source, n, m, k); }

void PostData::copyD(const std::vector<std::shared_ptr<PostData>>& sets, const PostData& source, int n)
{
    tqstub::record("PostData::copyD", this, sets, &source, n);
}

void PostData::copyNormalsToD(int n) { tqstub::record("PostData::copyNormalsToD", this, n); }

void PostData::copyPtoD(const PostData& source, const Array<int, 1>& rows) { tqstub::record("PostData::copyPtoD", this, &source, rows); }

void PostData::copyDtoP(const PostData& source, const Array<int, 1>& rows) { tqstub::record("PostData::copyDtoP", this, &source, rows); }

void PostData::copyP(const PostData& source, int n, int m) { tqstub::record("PostData::copyP", this, &source, n, m); }

void PostData::copyT(const PostData& source) { tqstub::record("PostData::copyT", this, &source); }

void PostData::transposeD(const PostData& source) { tqstub::record("PostData::transposeD", this, &source); }

void PostData::autoFocusRays(std::vector<double>& first, std::vector<double>& second, int n, std::vector<double>& focus)
{
    overwrite(first);
    overwrite(second);
    focus = tqstub::cannedList<double>("PostData::autoFocusRays");
    tqstub::record("PostData::autoFocusRays", this, first, second, n, focus);
}

void PostData::cylProjection(const Array<double, 1>& axis, const Array<double, 1>& origin, double radius, double angle,
                             const Array<double, 2>& frame)
{
    tqstub::record("PostData::cylProjection", this, axis, origin, radius, angle, frame);
}

void PostData::dataProjection(const std::vector<int>& rows, const std::vector<int>& targets, bool flag)
{
    tqstub::record("PostData::dataProjection", this, rows, targets, flag);
}
