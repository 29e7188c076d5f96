// Particle data, recorded.
#include "tqpost/postdataparticle.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqpost/postdata.h"

void PostDataParticle::concatParticles(PostData& result, const PostData& source, int n, int m, bool flag)
{
    tqstub::record("PostDataParticle::concatParticles", &result, &source, n, m, flag);
}

void PostDataParticle::sphereLineIntersections(PostData& result, const PostData& source, const Array<double, 1>& centre,
                                               double radius, const std::vector<int>& rows, bool flag)
{
    tqstub::record("PostDataParticle::sphereLineIntersections", &result, &source, centre, radius, rows, flag);
}
