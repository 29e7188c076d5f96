// Natives of com.tolvex.nativejni.mesh.NastranReaderJNI: a NASTRAN reader made from a file path
// behind a handle, its entries handed to Java as NastranEntryJNI wrappers that share them, and
// freed.
#include "mesh/meshreaderentry.h"

#include "tqmesh/nastranreader.h"

#include <jni.h>

#include <memory>

namespace tqjni::nastranreaderjni {

namespace {

constexpr tqjni::mesh::Source nastranReaderClass{"nastranreaderjni"};
constexpr const char* nastranEntryClassName = "com/tolvex/nativejni/mesh/NastranEntryJNI";

// A failed JNI step: what Java left pending is cleared and the step fails with "JNI_exception".
[[noreturn]] void failNastranJniStep(JNIEnv* env, const char* file, int line)
{
    env->ExceptionClear();
    throw vnbase::Exception(file, line, vnbase::JNI_exception);
}

// A new wrapper from the class's "getInstance" whose workspace shares the entry; the class is
// found by the environment, so through the loader of the class of the running native method.
jobject nastranWrapperOf(JNIEnv* env, const std::shared_ptr<vnmesh::NastranEntry>& entry)
{
    vnbase::LocalRefGuard type(env, env->FindClass(nastranEntryClassName));
    if (!type.ref) failNastranJniStep(env, "vnjutil", __LINE__);
    const auto cls = static_cast<jclass>(type.ref);
    const jmethodID getInstance = env->GetStaticMethodID(cls, "getInstance", "()Lcom/tolvex/nativejni/mesh/NastranEntryJNI;");
    if (!getInstance) failNastranJniStep(env, nastranReaderClass.file, __LINE__);
    vnbase::LocalRefGuard wrapper(env, env->CallStaticObjectMethod(cls, getInstance));
    if (env->ExceptionCheck() || !wrapper.ref) failNastranJniStep(env, nastranReaderClass.file, __LINE__);
    const jmethodID getCPointer = env->GetMethodID(cls, "getCPointer", "()Lcom/tolvex/nativejni/CPointer;");
    if (!getCPointer) failNastranJniStep(env, nastranReaderClass.file, __LINE__);
    vnbase::LocalRefGuard handle(env, env->CallObjectMethod(wrapper.ref, getCPointer));
    if (env->ExceptionCheck()) failNastranJniStep(env, nastranReaderClass.file, __LINE__);
    vnbase::getWorkspace<vnmesh::NastranEntry>(env, handle.ref) = entry;
    return wrapper.take();
}

jobjectArray nastranWrappersOf(JNIEnv* env, const std::vector<std::shared_ptr<vnmesh::NastranEntry>>& entries)
{
    return vnbase::newObjectArray(env, env->FindClass(nastranEntryClassName), static_cast<jsize>(entries.size()),
                                  {vnbase::jniarray::source, __LINE__, __LINE__, vnbase::jniarray::outOfMemory},
                                  [&](jsize i) { return nastranWrapperOf(env, entries[static_cast<std::size_t>(i)]); });
}

}  // namespace

#define NASTRAN_READER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_NastranReaderJNI_##name

MESH_PATH_READER_ENTRIES_OF(NASTRAN_READER_NATIVE, vnmesh::NastranReader, vnmesh::NastranReader, createNastranReader,
                            cleanupNastranReader, nastranReaderClass)

// The reader's entries in list order, each in a new wrapper sharing it; null after a failure.
NASTRAN_READER_NATIVE(jobjectArray, getEntries)(JNIEnv* env, jclass, jobject handle)
{
    return nastranReaderClass.entry<jobjectArray>(env, __LINE__, [&] {
        return nastranWrappersOf(env, nastranReaderClass.object<vnmesh::NastranReader>(env, handle).entries);
    });
}

}  // namespace tqjni::nastranreaderjni
