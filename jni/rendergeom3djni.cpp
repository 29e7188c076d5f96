// Natives of com.tolvex.nativejni.data.RenderGeom3DJNI, which holds the render data of 3D geometry: the carrier's
// workspace.
#include "renderframe.h"

#include "tqdatacarrier/rendergeom3d.h"

#include <jni.h>

#define RENDERGEOM3DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderGeom3DJNI_##name

RENDERGEOM3DJNI_NATIVE(void, initWSId)(JNIEnv* env, jclass, jobject h, jint id)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom3D>(env, __LINE__, h, tqjni::renderframe::renderGeom3DClass,
                                                                static_cast<int>(id));
}

RENDERGEOM3DJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderGeom3D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderGeom3DClass);
}

RENDERGEOM3DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderGeom3D>(env, __LINE__, h, tqjni::renderframe::renderGeom3DClass);
}
