// Natives of com.tolvex.nativejni.post.PostDataParticle: particle data.
#include "frame/postentry.h"

#include "tqarray/array.h"
#include "tqpost/postdataparticle.h"

#include <jni.h>

namespace tqjni::postdataparticlejni {

namespace {
constexpr tqjni::post::Source postDataParticleSource{"postdataparticlejni"};
}  // namespace

#define POST_PARTICLE_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostDataParticle_##name

POST_PARTICLE_NATIVE(void, concatParticles)(JNIEnv* env, jclass, jobject result, jobject source, jint n, jint m, jboolean flag)
{
    postDataParticleSource.forward(env, __LINE__, &PostDataParticle::concatParticles, result, source, n, m, flag);
}

POST_PARTICLE_NATIVE(void, sphereLineIntersections)(JNIEnv* env, jclass, jobject result, jobject source, jdoubleArray centre,
                                                    jdouble radius, jintArray rows, jboolean flag)
{
    postDataParticleSource.forward(env, __LINE__, &PostDataParticle::sphereLineIntersections, result, source, centre, radius,
                                   rows, flag);
}

#undef POST_PARTICLE_NATIVE

}  // namespace tqjni::postdataparticlejni
