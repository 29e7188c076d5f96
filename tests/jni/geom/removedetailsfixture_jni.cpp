// Natives of tqtest.bridge.RemoveDetailsFixture: render carrier handles of the kinds the render
// handle classes hold, and what a carrier or process handle shares.
#include "stubkit/recorder.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>

namespace {

constexpr vnbase::JniSite fixtureSite(int line)
{
    return {"removedetailsfixture", line, {"Out_of_memory_test", "Internal_error_test"}};
}

// By space dimension 1, 2 or 3 a new carrier drawn in it; an empty pointer otherwise.
std::shared_ptr<vndatacarrier::RenderDrawGeom> carrierOfDimension(jint sdim)
{
    switch (sdim) {
    case 1: return std::make_shared<vndatacarrier::RenderDraw1D>();
    case 2: return std::make_shared<vndatacarrier::RenderDraw2D>();
    case 3: return std::make_shared<vndatacarrier::RenderDraw3D>();
    default: return nullptr;
    }
}

}  // namespace

#define REMOVE_DETAILS_FIXTURE_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_RemoveDetailsFixture_##name

// A handle of the base carrier type holding a carrier of the space dimension (none for 0).
REMOVE_DETAILS_FIXTURE_NATIVE(void, newCarrier)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    vnbase::jniEntry<void>(env, fixtureSite(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, handle, carrierOfDimension(sdim)); });
}

// A handle of the 3D geometry carrier type.
REMOVE_DETAILS_FIXTURE_NATIVE(void, newGeomCarrier3D)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, fixtureSite(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, std::make_shared<vndatacarrier::RenderGeom3D>());
    });
}

// Frees a handle made by newCarrier, or by newGeomCarrier3D when geom3d.
REMOVE_DETAILS_FIXTURE_NATIVE(void, cleanupCarrier)(JNIEnv* env, jclass, jobject handle, jboolean geom3d)
{
    vnbase::jniEntry<void>(env, fixtureSite(__LINE__), [&] {
        if (geom3d)
            vnbase::cleanupWorkspace<vndatacarrier::RenderGeom3D>(env, handle);
        else
            vnbase::cleanupWorkspace<vndatacarrier::RenderDrawGeom>(env, handle);
    });
}

// The owners of the handle's carrier besides the handle.
REMOVE_DETAILS_FIXTURE_NATIVE(jlong, otherCarrierOwners)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jlong>(env, fixtureSite(__LINE__), [&] {
        const std::shared_ptr<vnbase::Serializable> carrier = vnbase::getSerializable(env, handle);
        return static_cast<jlong>(carrier.use_count() - 2);
    });
}

// The recorder's token of the process behind a process handle.
REMOVE_DETAILS_FIXTURE_NATIVE(jstring, processToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, fixtureSite(__LINE__), [&] {
        const auto& process = vnbase::getWorkspace<vngeom::AutomaticVirtualProcess>(env, handle);
        return env->NewStringUTF(tqstub::detail::pointerToken(process.get()).c_str());
    });
}
