// Natives of com.tolvex.nativejni.data.RenderDrawProj2DJNI, which holds projections of 3D render data into a work
// plane: the carrier's workspace and
// its box.
#include "data/renderframe.h"

#include "tqdatacarrier/renderdrawproj2d.h"

#include <jni.h>

#define RENDERDRAWPROJ2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDrawProj2DJNI_##name

RENDERDRAWPROJ2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2ILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                               jobject h, jint id,
                                                                                               jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDrawProj2D>(
        env, __LINE__, h, tqjni::renderframe::renderDrawProj2DClass, label, static_cast<int>(id));
}

RENDERDRAWPROJ2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDrawProj2D>(env, __LINE__, h,
                                                                    tqjni::renderframe::renderDrawProj2DClass);
}

RENDERDRAWPROJ2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDrawProj2D>(env, __LINE__, h,
                                                                 tqjni::renderframe::renderDrawProj2DClass);
}

RENDERDRAWPROJ2DJNI_NATIVE(void, getBoundingBox)(JNIEnv* env, jclass, jobject h, jfloatArray box)
{
    tqjni::renderframe::getBoundingBox<vndatacarrier::RenderDrawProj2D>(env, __LINE__, h, box,
                                                                        tqjni::renderframe::renderDrawProj2DClass);
}
