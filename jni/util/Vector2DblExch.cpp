// Natives of com.tolvex.nativejni.util.Vector2DblExch: a table of double rows of any lengths,
// moved row by row between Java arrays and the handle's table, and stored into property sets.
#include "util/nestedexch.h"

#include <jni.h>

namespace tqjni::vector2dblexch {

namespace {

constexpr const char* source = "Vector2DblExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

using Rows = tqjni::nested::TwoLevel<double>;

}  // namespace

#define VECTOR2DBLEXCH_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_Vector2DblExch_##name

NESTEDEXCH_TWO_LEVEL_ENTRIES(VECTOR2DBLEXCH_NATIVE)

// Borrows the mesh's vertex table under the name "p"; the mesh keeps it.
VECTOR2DBLEXCH_NATIVE(void, initWSMesh)(JNIEnv* env, jclass, jobject handle, jobject mesh, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::nested::bindMeshTable(env, source, handle, mesh, name, "p", &Mesh::getMeshVtxRef);
    });
}

// Stored checked under exactly the name when exact is set, else unchecked under the registered
// name the name completes to.
VECTOR2DBLEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name, jboolean exact)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { tqjni::nested::tableToProp<Rows::Table>(env, handle, prop, name, exact); });
}

}  // namespace tqjni::vector2dblexch
