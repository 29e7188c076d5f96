#pragma once

#include "tqarray/fwd.h"
#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;
namespace vnutil {
class RunInfo;
}

// Data sets computed from others into a result set, recorded as
// "PostDataTransformation::op(arguments...)".
class TQPOST_API PostDataTransformation {
public:
    using Sets = std::vector<std::shared_ptr<PostData>>;
    using Rows = std::vector<std::vector<double>>;

    static void boundaryGrid(PostData& result, const PostData& source, int n, int m, bool flag);
    static void extrude(PostData& result, const Sets& sets, const Array<double, 1>& u, int n, bool flag);
    // Leaves -1 in every element of i and every value of A after recording them.
    static void grid(PostData& result, const Array<double, 1>& u, const Array<double, 1>& v, int n, Array<int, 1>& i, Rows& A);
    static void histogram(PostData& result, const PostData& source, int n, const std::vector<double>& u, bool flag);
    static void histogram2D(PostData& result, const PostData& source, int n, const Rows& A, bool flag);
    // Records the run's token; a cancelled run then throws "Stub_cancelled".
    static void interpolate(PostData& result, const PostData& source, vnutil::RunInfo& run);
    static void mirror(PostData& result, const PostData& s, const PostData& t, const Array<double, 1>& u,
                       const Array<double, 1>& v, const Array<int, 1>& i, const Array<int, 1>& j, bool f, bool g);
    static void mirrorField(PostData& result, const Array<double, 1>& u, int n, const Array<int, 1>& i,
                            const Array<int, 1>& j, bool flag);
    static void mirrorProjection(PostData& result, const Array<double, 1>& u, const Array<double, 1>& v);
    static void revolve(PostData& result, const Sets& sets, double x, double y, const Array<double, 1>& u,
                        const Array<double, 1>& v, const Array<double, 2>& A, bool flag);
    static void revolveCaps(PostData& result, const PostData& s, const PostData& t, double x, double y,
                            const Array<double, 1>& u, const Array<double, 1>& v, const Array<double, 2>& A);
    static void sector(PostData& result, const Sets& sets, int n, int m, bool flag, const Array<double, 1>& u,
                       const Array<double, 2>& A, const Array<int, 1>& i, const Array<int, 1>& j);
    static void sectorField(PostData& result, int n, bool flag, const Array<double, 1>& u, const Array<double, 2>& A, int m,
                            const Array<int, 1>& i, const Array<int, 1>& j);
};
