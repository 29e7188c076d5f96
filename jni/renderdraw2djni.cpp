// Natives of com.tolvex.nativejni.data.RenderDraw2DJNI, which holds 2D render carriers: the carrier's workspace.
#include "renderframe.h"

#include "tqdatacarrier/renderdraw2d.h"

#include <jni.h>

#define RENDERDRAW2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDraw2DJNI_##name

// The Java kind plus 3 when it is one of the class's kinds, else the first of them.
RENDERDRAW2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2IILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                            jobject h, jint kind,
                                                                                            jint id, jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDraw2D>(
        env, __LINE__, h, tqjni::renderframe::renderDraw2DClass, label, tqjni::renderframe::carrierKind(kind, 7, 3),
        static_cast<int>(id));
}

RENDERDRAW2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDraw2D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderDraw2DClass);
}

RENDERDRAW2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDraw2D>(env, __LINE__, h, tqjni::renderframe::renderDraw2DClass);
}
