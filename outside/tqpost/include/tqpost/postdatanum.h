#pragma once

#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;

// Numerics of data sets, recorded as "PostDataNum::op(arguments...)". Those with a result vector
// fill it with the canned list of their operation (default empty) before they record it.
class TQPOST_API PostDataNum {
public:
    static void accumulate(PostData& result, const std::vector<std::shared_ptr<PostData>>& sets,
                           const std::vector<double>& weights, const std::vector<bool>& flags, bool flag);
    static void integrate(const PostData& set, const std::vector<int>& rows, bool flag, std::vector<double>& out);
    static void integrateSecondMoments(const PostData& set, const std::vector<int>& rows, std::vector<double>& out);
    static void getNormalToPointCloud(const PostData& set, const std::vector<int>& rows, std::vector<double>& out);
    static void preGaussIntegrate(PostData& result, const PostData& source, int n);
    static void postGaussIntegrate(const PostData& set, const PostData& source, const std::vector<int>& rows, int n,
                                   std::vector<double>& out);
    static void spectrum(PostData& result, const PostData& source, int n);
};
