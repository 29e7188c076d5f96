// Natives of com.tolvex.nativejni.data.RenderDraw3DJNI, which holds 3D render carriers: the carrier's workspace.
#include "renderframe.h"

#include "tqdatacarrier/renderdraw3d.h"

#include <jni.h>

#define RENDERDRAW3DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDraw3DJNI_##name

// The Java kind plus 3 when it is one of the class's kinds, else the first of them.
RENDERDRAW3DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2IILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                            jobject h, jint kind,
                                                                                            jint id, jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDraw3D>(
        env, __LINE__, h, tqjni::renderframe::renderDraw3DClass, label, tqjni::renderframe::carrierKind(kind, 3, 4),
        static_cast<int>(id));
}

RENDERDRAW3DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDraw3D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderDraw3DClass);
}

RENDERDRAW3DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDraw3D>(env, __LINE__, h, tqjni::renderframe::renderDraw3DClass);
}
