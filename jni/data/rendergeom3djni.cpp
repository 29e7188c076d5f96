// Natives of com.tolvex.nativejni.data.RenderGeom3DJNI, which holds the render data of 3D geometry: the carrier's
// workspace and its unmeshed faces and edges.
#include "data/renderframe.h"

#include "tqutil/prop.h"

#include "tqdatacarrier/rendergeom3d.h"

#include <jni.h>

#include <vector>

namespace tqjni::rendergeom3djni {

using renderframe::renderGeom3DClass;

namespace {

// The list that unmeshed(carrier, list) makes of the handle's 3D carrier, stored under "target"
// in the property set of the Prop handle.
template <typename Unmeshed>
void storeUnmeshed(JNIEnv* env, int line, jobject h, jobject props, Unmeshed unmeshed)
{
    renderGeom3DClass.entry<void>(env, line, [&] {
        auto carrier = renderframe::carrierOf<vndatacarrier::RenderGeom3D>(env, h, renderGeom3DClass, line);
        vnbase::Prop& target = requiredObject<vnbase::Prop>(env, props, renderGeom3DClass.file, line);
        std::vector<int> list;
        unmeshed(*carrier, list);
        target.setVectorInt("target", list);
    });
}

}  // namespace

}  // namespace tqjni::rendergeom3djni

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

RENDERGEOM3DJNI_NATIVE(void, getUnmeshedFaces)(JNIEnv* env, jclass, jobject h, jobject props)
{
    tqjni::rendergeom3djni::storeUnmeshed(env, __LINE__, h, props,
                                          [](const auto& carrier, auto& list) { carrier.getUnmeshedFaces(list); });
}

RENDERGEOM3DJNI_NATIVE(void, getUnmeshedEdges)(JNIEnv* env, jclass, jobject h, jobject props)
{
    tqjni::rendergeom3djni::storeUnmeshed(env, __LINE__, h, props,
                                          [](const auto& carrier, auto& list) { carrier.getUnmeshedEdges(list); });
}
