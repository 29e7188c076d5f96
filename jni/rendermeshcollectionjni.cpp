// Natives of com.tolvex.nativejni.data.RenderMeshCollectionJNI, which holds render mesh collections: the carrier's
// workspace.
#include "renderframe.h"

#include "tqdatacarrier/rendermeshcollection.h"

#include <jni.h>

#define RENDERMESHCOLLECTIONJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderMeshCollectionJNI_##name

RENDERMESHCOLLECTIONJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h, jint sdim)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderMeshCollection>(
        env, __LINE__, h, tqjni::renderframe::renderMeshCollectionClass, static_cast<int>(sdim));
}

RENDERMESHCOLLECTIONJNI_NATIVE(void, initWSDefault)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderMeshCollection>(env, __LINE__, h,
                                                                        tqjni::renderframe::renderMeshCollectionClass);
}

RENDERMESHCOLLECTIONJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderMeshCollection>(env, __LINE__, h,
                                                                     tqjni::renderframe::renderMeshCollectionClass);
}
