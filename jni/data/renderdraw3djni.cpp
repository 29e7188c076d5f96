// Natives of com.tolvex.nativejni.data.RenderDraw3DJNI, which holds 3D render carriers: the carrier's workspace,
// its wireframe and its duplicate.
#include "data/renderframe.h"

#include "tqdatacarrier/renderdraw3d.h"

#include <jni.h>

#include <memory>
#include <utility>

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

// The target, a handle of this class, becomes the wireframe of the source's 3D carrier.
RENDERDRAW3DJNI_NATIVE(void, getWireframe)(JNIEnv* env, jclass, jobject source, jobject target)
{
    const auto& at = tqjni::renderframe::renderDraw3DClass;
    at.entry<void>(env, __LINE__, [&] {
        auto carrier = tqjni::renderframe::carrierOf<vndatacarrier::RenderDrawGeom3D>(env, source, at, __LINE__);
        carrier->getWireframe(tqjni::requiredObject<vndatacarrier::RenderDraw3D>(env, target, at.file, __LINE__));
    });
}

// The workspace of the target, a handle of this class, holds a copy of the source's carrier alone;
// a copy that is not a 3D drawn carrier is refused and the target keeps its carrier.
RENDERDRAW3DJNI_NATIVE(void, duplicate)(JNIEnv* env, jclass, jobject source, jobject target)
{
    const auto& at = tqjni::renderframe::renderDraw3DMesh;
    at.entry<void>(env, __LINE__, [&] {
        auto carrier = tqjni::renderframe::carrierOf(env, source, at, __LINE__);
        auto& held = vnbase::getWorkspace<vndatacarrier::RenderDraw3D>(env, target);
        auto copy = std::dynamic_pointer_cast<vndatacarrier::RenderDraw3D>(carrier->duplicate());
        if (!copy) throw vnbase::Exception(at.file, __LINE__, at.keys.internalError, "Copy is no RenderDraw3D");
        held = std::move(copy);
    });
}
