// Natives of com.tolvex.nativejni.data.RenderMeshCollectionJNI, which holds render mesh collections: the carrier's
// workspace, its space dimension and its exchange with proxies.
#include "data/renderframe.h"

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

RENDERMESHCOLLECTIONJNI_NATIVE(jint, getSDim)(JNIEnv* env, jclass, jobject h)
{
    const auto& at = tqjni::renderframe::renderMeshCollectionClass;
    return at.entry<jint>(env, __LINE__, jint{0}, [&] {
        return static_cast<jint>(
            tqjni::renderframe::carrierOf<vndatacarrier::RenderMeshCollection>(env, h, at, __LINE__)->getSDim());
    });
}

RENDERMESHCOLLECTIONJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::initProxy(env, __LINE__, h, proxy, tqjni::renderframe::renderMeshCollectionClass);
}

RENDERMESHCOLLECTIONJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::updateFromProxy(env, __LINE__, h, proxy, tqjni::renderframe::renderMeshCollectionClass);
}
