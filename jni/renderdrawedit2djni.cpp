// Natives of com.tolvex.nativejni.data.RenderDrawEdit2DJNI, which holds the render data of 2D sketches: the carrier's
// workspace.
#include "renderframe.h"

#include "tqdatacarrier/renderdrawedit2d.h"

#include <jni.h>

#define RENDERDRAWEDIT2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDrawEdit2DJNI_##name

RENDERDRAWEDIT2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2ILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                               jobject h, jint id,
                                                                                               jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDrawEdit2D>(
        env, __LINE__, h, tqjni::renderframe::renderDrawEdit2DClass, label, static_cast<int>(id));
}

RENDERDRAWEDIT2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDrawEdit2D>(env, __LINE__, h,
                                                                    tqjni::renderframe::renderDrawEdit2DClass);
}

RENDERDRAWEDIT2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDrawEdit2D>(env, __LINE__, h,
                                                                 tqjni::renderframe::renderDrawEdit2DClass);
}
