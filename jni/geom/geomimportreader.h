#pragma once

// The entries shared by the triangle-mesh import readers: a reader made from a file path behind a
// handle (the file is read at once), converted under the import options and a run, its 3D objects
// handed out into fresh geometry handles, and freed.
#include "frame/geomframe.h"

#include "tqgeom/geom3.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::geomimportreader {

// A handle that holds a workspace already is refused after the file was read; the new reader is
// destroyed and the handle keeps its own.
template <typename R>
void createReader(JNIEnv* env, jobject result, jstring path)
{
    std::wstring file;
    vnbase::jStr2CppWStr(env, path, file);
    vnbase::storeNewWorkspace(env, result, std::make_shared<R>(file));
}

template <typename R>
R& readerOf(JNIEnv* env, jobject handle, const geomframe::Source& at)
{
    return tqjni::requiredObject<R>(env, handle, at.file, __LINE__);
}

template <typename R>
void convertReader(JNIEnv* env, jobject reader, jobject options, jobject runnable, jobject runHandle,
             const geomframe::Source& at)
{
    R& imported = readerOf<R>(env, reader, at);
    vnbase::Prop& opts = geomframe::propsOf(env, options, at);
    CallRun run = geomframe::runOf(env, runnable, runHandle);
    imported.convertToGeoms(opts, run.run());
}

// The first elements of geoms, fresh handles, receive geometry workspaces sharing the objects; an
// array shorter than the list fails with "JNI_exception" before any is filled.
template <typename R>
void fillGeometries(JNIEnv* env, jobject reader, jobjectArray geoms, const geomframe::Source& at)
{
    const std::vector<std::shared_ptr<Geom3>>& objects = readerOf<R>(env, reader, at).getGeoms();
    const std::vector<std::shared_ptr<Geom>> shared(objects.begin(), objects.end());
    fillJavaHandles(env, shared, geoms);
}

}  // namespace tqjni::geomimportreader

// The five entries of the Java class of reader R: create and cleanup under their names, then
// convertToGeoms, getNofGeoms and getGeoms, all in the frame of the class row at.
#define GEOM_IMPORT_READER_ENTRIES(NATIVE, R, createName, cleanupName, at)                                          \
    NATIVE(void, createName)(JNIEnv * env, jclass, jobject result, jstring path)                                    \
    {                                                                                                               \
        at.entry<void>(env, __LINE__, [&] { tqjni::geomimportreader::createReader<R>(env, result, path); });        \
    }                                                                                                               \
    /* The objects handed out keep their own shares. */                                                             \
    NATIVE(void, cleanupName)(JNIEnv * env, jclass, jobject reader)                                                 \
    {                                                                                                               \
        at.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<R>(env, reader); });                           \
    }                                                                                                               \
    NATIVE(void, convertToGeoms)                                                                                    \
    (JNIEnv * env, jclass, jobject reader, jobject options, jobject runnable, jobject runHandle)                    \
    {                                                                                                               \
        at.entry<void>(env, __LINE__, [&] {                                                                         \
            tqjni::geomimportreader::convertReader<R>(env, reader, options, runnable, runHandle, at);               \
        });                                                                                                         \
    }                                                                                                               \
    NATIVE(jint, getNofGeoms)(JNIEnv * env, jclass, jobject reader)                                                 \
    {                                                                                                               \
        return at.entry<jint>(env, __LINE__, [&] {                                                                  \
            return static_cast<jint>(tqjni::geomimportreader::readerOf<R>(env, reader, at).getGeoms().size());      \
        });                                                                                                         \
    }                                                                                                               \
    NATIVE(void, getGeoms)(JNIEnv * env, jclass, jobject reader, jobjectArray geoms)                                \
    {                                                                                                               \
        at.entry<void>(env, __LINE__, [&] { tqjni::geomimportreader::fillGeometries<R>(env, reader, geoms, at); }); \
    }
