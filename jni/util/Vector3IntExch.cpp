// Natives of com.tolvex.nativejni.util.Vector3IntExch: a table of blocks of int rows, each row
// named by a pair (block, row), moved row by row between Java arrays and the handle's table, and
// stored into or copied out of property sets.
#include "util/nestedexch.h"

#include "frame/propaccess.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::vector3intexch {

namespace {

constexpr const char* source = "Vector3IntExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

using Table = std::vector<std::vector<std::vector<int>>>;

// The row named by a Java int[] of exactly two positions.
std::vector<int>& rowAt(JNIEnv* env, jobject handle, jintArray ij)
{
    Table& table = tqjni::nested::tableOf<Table>(env, handle);
    if (!ij || env->GetArrayLength(ij) != 2) throw vnbase::Exception(source, __LINE__, tqjni::nested::outOfBounds);
    jint pair[2];
    env->GetIntArrayRegion(ij, 0, 2, pair);
    return tqjni::nested::rowAt(source, tqjni::nested::rowAt(source, table, pair[0]), pair[1]);
}

// Block k gets one row per entry of lengths[k] (a null entry: no rows), each of that many zeros.
void initDims(JNIEnv* env, jobject handle, jobjectArray lengths)
{
    const jsize m = lengths ? env->GetArrayLength(lengths) : 0;
    auto table = std::make_unique<Table>(static_cast<std::size_t>(m));
    for (jsize k = 0; k < m; ++k) {
        vnbase::LocalRefGuard block(env, env->GetObjectArrayElement(lengths, k));
        tqjni::nested::sizeRows((*table)[k], tqjni::fromJava<std::vector<int>>(env, static_cast<jintArray>(block.ref)));
    }
    tqjni::nested::storeOwnedTable(env, handle, std::move(table));
}

void initFromProp(JNIEnv* env, jobject handle, jobject prop, jstring name)
{
    vnbase::Prop& set = tqjni::propOf(env, prop);
    const std::string key = tqjni::narrowText(env, name);
    tqjni::nested::storeOwnedTable(env, handle, std::make_unique<Table>(set.get<Table>(key)));
}

}  // namespace

#define VECTOR3INTEXCH_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_Vector3IntExch_##name

VECTOR3INTEXCH_NATIVE(void, initWSDims)(JNIEnv* env, jclass, jobject handle, jobjectArray lengths)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { initDims(env, handle, lengths); });
}

VECTOR3INTEXCH_NATIVE(void, initWSProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { initFromProp(env, handle, prop, name); });
}

// The row takes the array's length and values; a null array empties it.
VECTOR3INTEXCH_NATIVE(void, setArr)(JNIEnv* env, jclass, jobject handle, jintArray ij, jintArray values)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { toCpp(env, values, rowAt(env, handle, ij)); });
}

VECTOR3INTEXCH_NATIVE(jintArray, getArr)(JNIEnv* env, jclass, jobject handle, jintArray ij)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] { return toJavaNew(env, rowAt(env, handle, ij)); });
}

VECTOR3INTEXCH_NATIVE(jint, getSize)(JNIEnv* env, jclass, jobject handle, jintArray ij)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return static_cast<jint>(rowAt(env, handle, ij).size()); });
}

VECTOR3INTEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::nested::tableToProp<Table>(env, handle, prop, name); });
}

VECTOR3INTEXCH_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::nested::cleanupTable<Table>(env, handle); });
}

}  // namespace tqjni::vector3intexch
