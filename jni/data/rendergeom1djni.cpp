// Natives of com.tolvex.nativejni.data.RenderGeom1DJNI, which holds the render data of 1D geometry: the carrier's
// workspace and its box.
#include "data/renderframe.h"

#include "tqdatacarrier/rendergeom1d.h"

#include <jni.h>

#define RENDERGEOM1DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderGeom1DJNI_##name

RENDERGEOM1DJNI_NATIVE(void, initWSId)(JNIEnv* env, jclass, jobject h, jint id)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom1D>(env, __LINE__, h, tqjni::renderframe::renderGeom1DClass,
                                                                static_cast<int>(id));
}

RENDERGEOM1DJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom1D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderGeom1DClass);
}

RENDERGEOM1DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderGeom1D>(env, __LINE__, h, tqjni::renderframe::renderGeom1DClass);
}

RENDERGEOM1DJNI_NATIVE(void, getBoundingBox)(JNIEnv* env, jclass, jobject h, jfloatArray box)
{
    tqjni::renderframe::getBoundingBox<vndatacarrier::RenderGeom1D>(env, __LINE__, h, box,
                                                                   tqjni::renderframe::renderGeom1DClass);
}
