// Optical aberration makers, recorded.
#include "tqpost/postaberrationmaker.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqpost/postdata.h"

#include <algorithm>

PostAberrationMaker::PostAberrationMaker(std::shared_ptr<PostData> data)
{
    tqstub::record("PostAberrationMaker::PostAberrationMaker", data);
}

void PostAberrationMaker::zernikeCoeffs(int n, int m, const Array<double, 1>& u, const Array<double, 1>& v)
{
    tqstub::record("PostAberrationMaker::zernikeCoeffs", this, n, m, u, v);
}

void PostAberrationMaker::zernikeInterp(std::shared_ptr<PostData> data, int n, int m, std::vector<bool>& flags,
                                        const Array<double, 1>& u)
{
    const std::vector<bool> received = flags;
    std::fill(flags.begin(), flags.end(), false);
    tqstub::record("PostAberrationMaker::zernikeInterp", this, data, n, m, received, u);
}

void PostAberrationMaker::copyZernikeCoeffs(std::shared_ptr<PostData> data)
{
    tqstub::record("PostAberrationMaker::copyZernikeCoeffs", this, data);
}
