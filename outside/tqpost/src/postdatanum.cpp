// Numerics of data sets, recorded.
#include "tqpost/postdatanum.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqpost/postdata.h"

void PostDataNum::accumulate(PostData& result, const std::vector<std::shared_ptr<PostData>>& sets,
                             const std::vector<double>& weights, const std::vector<bool>& flags, bool flag)
{
    tqstub::record("PostDataNum::accumulate", &result, sets, weights, flags, flag);
}

void PostDataNum::integrate(const PostData& set, const std::vector<int>& rows, bool flag, std::vector<double>& out)
{
    out = tqstub::cannedList<double>("PostDataNum::integrate");
    tqstub::record("PostDataNum::integrate", &set, rows, flag, out);
}

void PostDataNum::integrateSecondMoments(const PostData& set, const std::vector<int>& rows, std::vector<double>& out)
{
    out = tqstub::cannedList<double>("PostDataNum::integrateSecondMoments");
    tqstub::record("PostDataNum::integrateSecondMoments", &set, rows, out);
}

void PostDataNum::getNormalToPointCloud(const PostData& set, const std::vector<int>& rows, std::vector<double>& out)
{
    out = tqstub::cannedList<double>("PostDataNum::getNormalToPointCloud");
    tqstub::record("PostDataNum::getNormalToPointCloud", &set, rows, out);
}

void PostDataNum::preGaussIntegrate(PostData& result, const PostData& source, int n)
{
    tqstub::record("PostDataNum::preGaussIntegrate", &result, &source, n);
}

void PostDataNum::postGaussIntegrate(const PostData& set, const PostData& source, const std::vector<int>& rows, int n,
                                     std::vector<double>& out)
{
    out = tqstub::cannedList<double>("PostDataNum::postGaussIntegrate");
    tqstub::record("PostDataNum::postGaussIntegrate", &set, &source, rows, n, out);
}

void PostDataNum::spectrum(PostData& result, const PostData& source, int n)
{
    tqstub::record("PostDataNum::spectrum", &result, &source, n);
}
