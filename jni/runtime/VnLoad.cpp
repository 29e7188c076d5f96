// Natives of com.tolvex.nativejni.VnLoad: native model files loaded and saved from Java, on disk
// or through the VnLoad object itself as a byte stream, with the loaded objects, class ids, tags
// and output property sets handed to Java.
#include "tqutil/filehandler.h"
#include "tqutil/jnientry.h"
#include "frame/propaccess.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::vnload {

namespace {

constexpr const char* source = "vnloadjni";

constexpr vnbase::JniSite site(int line)
{
    return {source, line, {"Out_of_memory_file_processing", "Internal_error_file_processing"}};
}

using Handler = vnbase::FileHandler;

Handler& handlerOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Handler>(env, handle); }

void storeHandler(JNIEnv* env, jobject handle, std::shared_ptr<Handler> handler)
{
    vnbase::storeNewWorkspace(env, handle, std::move(handler));
}

// The run behind the run-info handle, bound to the runnable; without one a private run that
// reports nothing to Java.
class BoundRun {
public:
    BoundRun(JNIEnv* env, jobject runInfo, jobject runnable)
        : run_(vnbase::workspaceOrNull<vnutil::RunInfo>(env, runInfo))
    {
        if (run_) {
            run_->setjRunnable(env, runnable);
        } else {
            own_ = std::make_shared<vnutil::RunInfo>();
            run_ = own_.get();
        }
    }
    vnutil::RunInfo& get() const { return *run_; }

private:
    vnutil::RunInfo* run_;
    std::shared_ptr<vnutil::RunInfo> own_;
};

// The objects of the handles, each one required: a handle without an object is refused before
// anything is written.
std::vector<std::shared_ptr<vnbase::Serializable>> objectsToSave(JNIEnv* env, jobjectArray handles)
{
    std::vector<std::shared_ptr<vnbase::Serializable>> objects;
    toCpp(env, handles, objects);
    for (const auto& object : objects)
        if (!object) throw vnbase::Exception(source, __LINE__, "Internal_error_JNI");
    return objects;
}

std::vector<std::string> narrowed(const std::vector<std::wstring>& tags)
{
    std::vector<std::string> out;
    out.reserve(tags.size());
    for (const std::wstring& tag : tags) out.emplace_back(tag.begin(), tag.end());
    return out;
}

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts)
{
    jobjectArray out = nullptr;
    vnbase::cppVStr2jVStr(env, texts, out);
    return out;
}

}  // namespace

#define VNLOAD_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_VnLoad_##name

VNLOAD_NATIVE(void, createVnLoad)(JNIEnv* env, jclass, jobject handle, jstring fileName)
{
    vnbase::jniEntry<void>(env, site(48), [&] {
        std::wstring name;
        vnbase::jStr2CppWStr(env, fileName, name);
        storeHandler(env, handle, std::make_shared<Handler>(name));
    });
}

VNLOAD_NATIVE(void, createVnLoad2)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(65), [&] { storeHandler(env, handle, std::make_shared<Handler>()); });
}

VNLOAD_NATIVE(void, cleanupVnLoad)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(79), [&] { vnbase::cleanupWorkspace<Handler>(env, handle); });
}

VNLOAD_NATIVE(void, doLoad)(JNIEnv* env, jobject self, jobject handle, jobject runnable, jobject runInfo)
{
    vnbase::jniEntry<void>(env, site(105), [&] {
        Handler& handler = handlerOf(env, handle);
        BoundRun run(env, runInfo, runnable);
        handler.load(run.get(), env, self);
    });
}

VNLOAD_NATIVE(void, doSave)
(JNIEnv* env, jobject self, jobject handle, jobject runnable, jobject runInfo, jobjectArray objectHandles,
 jobjectArray tagArray, jobject prop)
{
    vnbase::jniEntry<void>(env, site(142), [&] {
        Handler& handler = handlerOf(env, handle);
        BoundRun run(env, runInfo, runnable);
        std::vector<std::wstring> tags;
        toCpp(env, tagArray, tags);
        vnbase::Prop& options = tqjni::propOf(env, prop);
        handler.save(run.get(), env, self, objectsToSave(env, objectHandles), tags, options);
    });
}

VNLOAD_NATIVE(jint, getNofObjs)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(158),
                                  [&] { return static_cast<jint>(handlerOf(env, handle).getObjs().size()); });
}

// A null array is refused like one of another length; the handler keeps its objects when any
// handle is refused.
VNLOAD_NATIVE(void, getObjs)(JNIEnv* env, jclass, jobject handle, jobjectArray objectHandles)
{
    vnbase::jniEntry<void>(env, site(177), [&] {
        Handler& handler = handlerOf(env, handle);
        if (!objectHandles) throw vnbase::Exception("vnjarray", __LINE__, vnbase::JNI_exception);
        toJavaExisting(env, handler.getObjs(), objectHandles);
        handler.releaseObjs();
    });
}

VNLOAD_NATIVE(jobjectArray, getClassIDs)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(195),
                                          [&] { return toJavaStrings(env, handlerOf(env, handle).getClassIDs()); });
}

// Each character of a tag cut to its low 8 bits.
VNLOAD_NATIVE(jobjectArray, getTags)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(
        env, site(224), [&] { return toJavaStrings(env, narrowed(handlerOf(env, handle).getTags())); });
}

// The handle's set becomes the loaded one, sharing its contents; an index outside the loaded
// objects is refused.
VNLOAD_NATIVE(void, getOutProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jint index)
{
    vnbase::jniEntry<void>(env, site(243), [&] {
        Handler& handler = handlerOf(env, handle);
        vnbase::Prop& target = tqjni::propOf(env, prop);
        target = handler.getOutProp(index);
    });
}

}  // namespace tqjni::vnload
