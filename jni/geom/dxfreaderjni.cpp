// Natives of com.tolvex.nativejni.geom.DxfReaderJNI: a DXF import in steps on a reader behind a
// handle, which parses its file when made, converts under the import options, hands out its
// layers, warnings and objects, and is freed.
#include "frame/geomframe.h"

#include "tqgeom/dxfreader.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni::dxfreaderjni {

namespace {

using geomframe::dxfReaderClass;

vngeom::DxfReader& readerOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<vngeom::DxfReader>(env, handle, dxfReaderClass.file, __LINE__);
}

vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, dxfReaderClass); }

}  // namespace

#define DXF_READER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_DxfReaderJNI_##name

// A handle that holds a workspace already is refused after the file was parsed; the new reader
// is destroyed and the handle keeps its own.
DXF_READER_NATIVE(void, createDxfReader)(JNIEnv* env, jclass, jobject result, jstring filename)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] {
        std::wstring path;
        vnbase::jStr2CppWStr(env, filename, path);
        vnbase::storeNewWorkspace(env, result, std::make_shared<vngeom::DxfReader>(path));
    });
}

// The objects handed out keep their own shares of the reader's objects.
DXF_READER_NATIVE(void, cleanupDxfReader)(JNIEnv* env, jclass, jobject reader)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<vngeom::DxfReader>(env, reader); });
}

DXF_READER_NATIVE(void, convertToGeoms)(JNIEnv* env, jclass, jobject reader, jobject options, jobject runnable,
                                        jobject runHandle)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] {
        vngeom::DxfReader& dxf = readerOf(env, reader);
        vnbase::Prop& opts = propsOf(env, options);
        CallRun run = geomframe::runOf(env, runnable, runHandle);
        dxf.convertToGeoms(opts, run.run());
    });
}

DXF_READER_NATIVE(void, getLayers)(JNIEnv* env, jclass, jobject reader, jobject output)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] { readerOf(env, reader).getLayers(propsOf(env, output)); });
}

DXF_READER_NATIVE(jint, getNofGeoms)(JNIEnv* env, jclass, jobject reader)
{
    return dxfReaderClass.entry<jint>(env, __LINE__,
                                      [&] { return static_cast<jint>(readerOf(env, reader).getGeoms().size()); });
}

// The first elements of geoms, fresh handles, receive the objects; an array shorter than the
// list fails with "JNI_exception" before any is filled.
DXF_READER_NATIVE(void, getGeoms)(JNIEnv* env, jclass, jobject reader, jobjectArray geoms)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] { fillJavaHandles(env, readerOf(env, reader).getGeoms(), geoms); });
}

DXF_READER_NATIVE(void, getWarnings)(JNIEnv* env, jclass, jobject reader, jobject output)
{
    dxfReaderClass.entry<void>(env, __LINE__, [&] { readerOf(env, reader).getWarnings(propsOf(env, output)); });
}

}  // namespace tqjni::dxfreaderjni
