#pragma once

// What the entries of the mesh-file readers share: the workspace of a reader handle, a
// std::shared_ptr<MeshImporter> owning the reader, made from a path or empty, narrowed to the
// reader's class, and freed.
#include "frame/meshentry.h"

#include "tqutil/vnjstring.h"

#include "tqmesh/meshimporter.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni::mesh {

// Gives the handle a new workspace owning the reader; a handle that holds one is refused after
// the reader was built, which is then destroyed, and keeps its own.
inline void storeReader(JNIEnv* env, jobject handle, std::shared_ptr<MeshImporter> reader)
{
    vnbase::storeNewWorkspace(env, handle, std::move(reader));
}

// A new R from the path, one wchar_t per UTF-16 unit ("" for a null String), in a new workspace
// holding a std::shared_ptr<Base>.
template <typename R, typename Base = MeshImporter>
void storeReaderOfPath(JNIEnv* env, jobject handle, jstring path)
{
    std::wstring file;
    vnbase::jStr2CppWStr(env, path, file);
    vnbase::storeNewWorkspace<Base>(env, handle, std::make_shared<R>(file));
}

// The reader behind the handle as an R; a handle without workspace, or whose reader is of
// another class, fails with "Internal_error_JNI" at the source file.
template <typename R>
R& readerOf(const Source& at, JNIEnv* env, jobject handle)
{
    auto* reader = dynamic_cast<R*>(&at.object<MeshImporter>(env, handle));
    if (!reader) throw vnbase::Exception(at.file, __LINE__, "Internal_error_JNI");
    return *reader;
}

}  // namespace tqjni::mesh

// The create entry (handle, path) of a reader class R built from a path, and its cleanup entry,
// which frees a workspace if there is one and leaves "peer" zero; the workspace holds a
// std::shared_ptr<MeshImporter>, or one of Base in the _OF form.
#define MESH_PATH_READER_ENTRIES(NATIVE, R, create, cleanup, at) \
    MESH_PATH_READER_ENTRIES_OF(NATIVE, MeshImporter, R, create, cleanup, at)

#define MESH_PATH_READER_ENTRIES_OF(NATIVE, Base, R, create, cleanup, at)                                    \
    NATIVE(void, create)(JNIEnv * env, jclass, jobject handle, jstring path)                                 \
    {                                                                                                        \
        at.entry<void>(env, __LINE__, [&] { tqjni::mesh::storeReaderOfPath<R, Base>(env, handle, path); });  \
    }                                                                                                        \
    MESH_READER_CLEANUP_ENTRY_OF(NATIVE, Base, cleanup, at)

#define MESH_READER_CLEANUP_ENTRY(NATIVE, cleanup, at) MESH_READER_CLEANUP_ENTRY_OF(NATIVE, MeshImporter, cleanup, at)

#define MESH_READER_CLEANUP_ENTRY_OF(NATIVE, Base, cleanup, at)                                              \
    NATIVE(void, cleanup)(JNIEnv * env, jclass, jobject handle)                                              \
    {                                                                                                        \
        at.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<Base>(env, handle); });                 \
    }
