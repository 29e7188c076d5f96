// Natives of com.tolvex.nativejni.NativeModelEntityProvider: the Java object through which the
// extended-mesh library reaches model entities, held by a provider handle.
#include "frame/xmeshentry.h"

#include "tqxmesh/nativemodelentityprovider.h"

#include <jni.h>

#include <memory>

namespace tqjni::nativemodelentityprovider {

using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;

namespace {

constexpr vnbase::JniSite site(int line) { return {"NativeModelEntityProvider", line, tqjni::xmesh::keys::file}; }

}  // namespace

#define PROVIDER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_NativeModelEntityProvider_##name

// The provider's global reference is made through the recorded Java VM, not through env.
PROVIDER_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle, jobject javaProvider)
{
    tqjni::xmesh::entry<void>(env, site(__LINE__), Guard::none, [&](const Frame&) {
        tqjni::xmesh::create(env, handle, std::make_shared<NativeModelEntityProvider>(javaProvider));
    });
}

PROVIDER_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    tqjni::xmesh::entry<void>(env, site(__LINE__), Guard::none,
                              [&](const Frame&) { tqjni::xmesh::cleanup<NativeModelEntityProvider>(env, handle); });
}

}  // namespace tqjni::nativemodelentityprovider
