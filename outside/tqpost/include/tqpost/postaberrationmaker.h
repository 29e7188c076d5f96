#pragma once

#include "tqarray/fwd.h"
#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;

// Zernike coefficients of optical aberrations and their interpolation, recorded as
// "PostAberrationMaker::op(#maker, arguments...)". The maker keeps no share of the data set it was
// made over.
class TQPOST_API PostAberrationMaker {
public:
    // Recorded as PostAberrationMaker::PostAberrationMaker(#data).
    explicit PostAberrationMaker(std::shared_ptr<PostData> data);
    ~PostAberrationMaker() = default;

    void zernikeCoeffs(int n, int m, const Array<double, 1>& u, const Array<double, 1>& v);
    // Sets every flag to false, then records the flags as it received them.
    void zernikeInterp(std::shared_ptr<PostData> data, int n, int m, std::vector<bool>& flags, const Array<double, 1>& u);
    void copyZernikeCoeffs(std::shared_ptr<PostData> data);
};
