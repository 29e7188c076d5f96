#pragma once

#include "tqarray/fwd.h"
#include "tqpost/export.h"

#include <vector>

class PostData;

// Particle data, recorded as "PostDataParticle::op(arguments...)".
class TQPOST_API PostDataParticle {
public:
    static void concatParticles(PostData& result, const PostData& source, int n, int m, bool flag);
    static void sphereLineIntersections(PostData& result, const PostData& source, const Array<double, 1>& centre,
                                        double radius, const std::vector<int>& rows, bool flag);
};
