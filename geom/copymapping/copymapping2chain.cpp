#include "copymapping2.h"

#include "copymapping2detail.h"

#include <cstddef>

namespace vngeom {

bool CopyMapping2::computeTransformation(const double* srcPts, const double* dstPts, bool /*mirror*/)
{
    return copymapping2_detail::similarity2(srcPts, srcPts + 3, dstPts, dstPts + 3, false, transfMatr, translVect);
}

int CopyMapping2::deduceTransformation()
{
    double srcPts[6] = {};
    double dstPts[6] = {};
    int found = 0;
    for (std::size_t j = 0; j < vtxMap.size() && found < 2; ++j) {
        if (vtxMap[j] == -1)
            continue;
        const double* s = copymapping2_detail::vertexXY(srcVtxCoord, vtxMap[j]);
        const double* d = copymapping2_detail::vertexXY(dstVtxCoord, static_cast<int>(j));
        for (int i = 0; i < 2; ++i) {
            srcPts[3 * found + i] = s[i];
            dstPts[3 * found + i] = d[i];
        }
        ++found;
    }
    if (found < 2)
        return 0;
    return computeTransformation(srcPts, dstPts, false) ? 1 : 0;
}

}  // namespace vngeom
