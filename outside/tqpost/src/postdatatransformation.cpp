// Data sets computed from others, recorded.
#include "tqpost/postdatatransformation.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqpost/postdata.h"
#include "tqutil/exception.h"
#include "tqutil/runinfo.h"

#include <algorithm>

void PostDataTransformation::boundaryGrid(PostData& result, const PostData& source, int n, int m, bool flag)
{
    tqstub::record("PostDataTransformation::boundaryGrid", &result, &source, n, m, flag);
}

void PostDataTransformation::extrude(PostData& result, const Sets& sets, const Array<double, 1>& u, int n, bool flag)
{
    tqstub::record("PostDataTransformation::extrude", &result, sets, u, n, flag);
}

void PostDataTransformation::grid(PostData& result, const Array<double, 1>& u, const Array<double, 1>& v, int n,
                                  Array<int, 1>& i, Rows& A)
{
    tqstub::record("PostDataTransformation::grid", &result, u, v, n, i, A);
    std::fill(i.data(), i.data() + i.numel(), -1);
    for (auto& row : A) std::fill(row.begin(), row.end(), -1.0);
}

void PostDataTransformation::histogram(PostData& result, const PostData& source, int n, const std::vector<double>& u, bool flag)
{
    tqstub::record("PostDataTransformation::histogram", &result, &source, n, u, flag);
}

void PostDataTransformation::histogram2D(PostData& result, const PostData& source, int n, const Rows& A, bool flag)
{
    tqstub::record("PostDataTransformation::histogram2D", &result, &source, n, A, flag);
}

void PostDataTransformation::interpolate(PostData& result, const PostData& source, vnutil::RunInfo& run)
{
    tqstub::record("PostDataTransformation::interpolate", &result, &source, &run);
    if (run.isCancelled()) throw vnbase::Exception("postdatatransformation", __LINE__, "Stub_cancelled");
}

void PostDataTransformation::mirror(PostData& result, const PostData& s, const PostData& t, const Array<double, 1>& u,
                                    const Array<double, 1>& v, const Array<int, 1>& i, const Array<int, 1>& j, bool f, bool g)
{
    tqstub::record("PostDataTransformation::mirror", &result, &s, &t, u, v, i, j, f, g);
}

void PostDataTransformation::mirrorField(PostData& result, const Array<double, 1>& u, int n, const Array<int, 1>& i,
                                         const Array<int, 1>& j, bool flag)
{
    tqstub::record("PostDataTransformation::mirrorField", &result, u, n, i, j, flag);
}

void PostDataTransformation::mirrorProjection(PostData& result, const Array<double, 1>& u, const Array<double, 1>& v)
{
    tqstub::record("PostDataTransformation::mirrorProjection", &result, u, v);
}

void PostDataTransformation::revolve(PostData& result, const Sets& sets, double x, double y, const Array<double, 1>& u,
                                     const Array<double, 1>& v, const Array<double, 2>& A, bool flag)
{
    tqstub::record("PostDataTransformation::revolve", &result, sets, x, y, u, v, A, flag);
}

void PostDataTransformation::revolveCaps(PostData& result, const PostData& s, const PostData& t, double x, double y,
                                         const Array<double, 1>& u, const Array<double, 1>& v, const Array<double, 2>& A)
{
    tqstub::record("PostDataTransformation::revolveCaps", &result, &s, &t, x, y, u, v, A);
}

void PostDataTransformation::sector(PostData& result, const Sets& sets, int n, int m, bool flag, const Array<double, 1>& u,
                                    const Array<double, 2>& A, const Array<int, 1>& i, const Array<int, 1>& j)
{
    tqstub::record("PostDataTransformation::sector", &result, sets, n, m, flag, u, A, i, j);
}

void PostDataTransformation::sectorField(PostData& result, int n, bool flag, const Array<double, 1>& u,
                                         const Array<double, 2>& A, int m, const Array<int, 1>& i, const Array<int, 1>& j)
{
    tqstub::record("PostDataTransformation::sectorField", &result, n, flag, u, A, m, i, j);
}
