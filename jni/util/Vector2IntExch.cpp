// Natives of com.tolvex.nativejni.util.Vector2IntExch: a table of int rows of any lengths, moved
// row by row between Java arrays and the handle's table, and stored into property sets.
#include "util/nestedexch.h"

#include <jni.h>

namespace tqjni::vector2intexch {

namespace {

constexpr const char* source = "Vector2IntExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

using Rows = tqjni::nested::TwoLevel<int>;

}  // namespace

#define VECTOR2INTEXCH_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_Vector2IntExch_##name

NESTEDEXCH_TWO_LEVEL_ENTRIES(VECTOR2INTEXCH_NATIVE)

// Borrows the mesh's geometric domain table under the name "dom"; the mesh keeps it.
VECTOR2INTEXCH_NATIVE(void, initWSMesh)(JNIEnv* env, jclass, jobject handle, jobject mesh, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::nested::bindMeshTable(env, source, handle, mesh, name, "dom", &Mesh::getAllGeomDomRef);
    });
}

VECTOR2INTEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { tqjni::nested::tableToProp<Rows::Table>(env, handle, prop, name); });
}

}  // namespace tqjni::vector2intexch
