// Natives of com.tolvex.nativejni.data.RenderDraw1DJNI, which holds 1D render carriers: the carrier's workspace.
#include "renderframe.h"

#include "tqdatacarrier/renderdraw1d.h"

#include <jni.h>

#define RENDERDRAW1DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDraw1DJNI_##name

// The Java kind plus 3 when it is one of the class's kinds, else the first of them.
RENDERDRAW1DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2IILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                            jobject h, jint kind,
                                                                                            jint id, jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDraw1D>(
        env, __LINE__, h, tqjni::renderframe::renderDraw1DClass, label, tqjni::renderframe::carrierKind(kind, 10, 2),
        static_cast<int>(id));
}

RENDERDRAW1DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDraw1D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderDraw1DClass);
}

RENDERDRAW1DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDraw1D>(env, __LINE__, h, tqjni::renderframe::renderDraw1DClass);
}
