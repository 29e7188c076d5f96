// Natives of com.tolvex.nativejni.data.RenderGeom2DJNI, which holds the render data of 2D geometry: the carrier's
// workspace and its box.
#include "data/renderframe.h"

#include "tqdatacarrier/rendergeom2d.h"

#include <jni.h>

#define RENDERGEOM2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderGeom2DJNI_##name

RENDERGEOM2DJNI_NATIVE(void, initWSId)(JNIEnv* env, jclass, jobject h, jint id)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom2D>(env, __LINE__, h, tqjni::renderframe::renderGeom2DClass,
                                                                static_cast<int>(id));
}

RENDERGEOM2DJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom2D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderGeom2DClass);
}

RENDERGEOM2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderGeom2D>(env, __LINE__, h, tqjni::renderframe::renderGeom2DClass);
}

RENDERGEOM2DJNI_NATIVE(void, getBoundingBox)(JNIEnv* env, jclass, jobject h, jfloatArray box)
{
    tqjni::renderframe::getBoundingBox<vndatacarrier::RenderGeom2D>(env, __LINE__, h, box,
                                                                   tqjni::renderframe::renderGeom2DClass);
}
