// Natives of com.tolvex.nativejni.mesh.NastranEntryJNI: one entry of a NASTRAN file behind a
// handle, a default one or one shared with its reader, and an accessor per query.
#include "frame/meshentry.h"

#include "tqutil/vnjstring.h"

#include "tqmesh/nastranentry.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni::nastranentryjni {

namespace {

constexpr tqjni::mesh::Source nastranEntryClass{"nastranentryjni"};

// Runs query(the entry behind the handle) in the frame at line; an empty handle fails with
// "Internal_error_JNI" and gives the default Result.
template <typename Result, typename Query>
Result onNastranEntry(JNIEnv* env, int line, jobject handle, Query&& query)
{
    return nastranEntryClass.entry<Result>(
        env, line, [&] { return query(nastranEntryClass.object<vnmesh::NastranEntry>(env, handle)); });
}

}  // namespace

#define NASTRAN_ENTRY_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_NastranEntryJNI_##name

NASTRAN_ENTRY_NATIVE(void, createNastranEntry)(JNIEnv* env, jclass, jobject handle)
{
    nastranEntryClass.entry<void>(
        env, __LINE__, [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<vnmesh::NastranEntry>()); });
}

NASTRAN_ENTRY_NATIVE(void, cleanupNastranEntry)(JNIEnv* env, jclass, jobject handle)
{
    nastranEntryClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<vnmesh::NastranEntry>(env, handle); });
}

NASTRAN_ENTRY_NATIVE(jstring, getTag)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jstring>(env, __LINE__, handle, [&](auto& e) { return toJavaNew(env, e.getTag()); });
}

NASTRAN_ENTRY_NATIVE(jint, getId)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jint>(env, __LINE__, handle, [](auto& e) { return e.getId(); });
}

NASTRAN_ENTRY_NATIVE(jint, getSelDim)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jint>(env, __LINE__, handle, [](auto& e) { return e.getDim(); });
}

NASTRAN_ENTRY_NATIVE(jint, getNumSelEntities)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jint>(env, __LINE__, handle, [](auto& e) { return e.getNumEntities(); });
}

// The entities from index 0 of the array; a shorter array is refused, writing nothing.
NASTRAN_ENTRY_NATIVE(void, getSelEntities)(JNIEnv* env, jclass, jobject handle, jintArray entities)
{
    onNastranEntry<void>(env, __LINE__, handle, [&](auto& e) { toJavaExisting(env, e.getEntities(), entities); });
}

NASTRAN_ENTRY_NATIVE(jint, getNumProperties)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jint>(env, __LINE__, handle, [](auto& e) { return e.getNumProperties(); });
}

NASTRAN_ENTRY_NATIVE(jstring, getPropertyTag)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return onNastranEntry<jstring>(env, __LINE__, handle, [&](auto& e) { return toJavaNew(env, e.getPropertyTag(index)); });
}

NASTRAN_ENTRY_NATIVE(jstring, getStrPropertyVal)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return onNastranEntry<jstring>(env, __LINE__, handle, [&](auto& e) { return toJavaNew(env, e.getStrProperty(index)); });
}

NASTRAN_ENTRY_NATIVE(jint, getIntPropertyVal)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return onNastranEntry<jint>(env, __LINE__, handle, [&](auto& e) { return e.getIntProperty(index); });
}

NASTRAN_ENTRY_NATIVE(jdouble, getDblPropertyVal)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return onNastranEntry<jdouble>(env, __LINE__, handle, [&](auto& e) { return e.getDblProperty(index); });
}

NASTRAN_ENTRY_NATIVE(jdoubleArray, getDblArrPropertyVal)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return onNastranEntry<jdoubleArray>(env, __LINE__, handle,
                                 [&](auto& e) { return toJavaNew(env, e.getDblArrProperty(index)); });
}

NASTRAN_ENTRY_NATIVE(void, updateEntities)(JNIEnv* env, jclass, jobject handle, jint value)
{
    onNastranEntry<void>(env, __LINE__, handle, [&](auto& e) { e.updateEntities(value); });
}

NASTRAN_ENTRY_NATIVE(jstring, getModelTag)(JNIEnv* env, jclass, jobject handle)
{
    return onNastranEntry<jstring>(env, __LINE__, handle, [&](auto& e) { return toJavaNew(env, e.getModelTag()); });
}

// A null tag sets an empty one.
NASTRAN_ENTRY_NATIVE(void, setModelTag)(JNIEnv* env, jclass, jobject handle, jstring tag)
{
    onNastranEntry<void>(env, __LINE__, handle, [&](auto& e) {
        std::string text;
        vnbase::jStr2CppStr(env, tag, text);
        e.setModelTag(std::move(text));
    });
}

}  // namespace tqjni::nastranentryjni
