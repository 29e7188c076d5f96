// Natives of com.tolvex.nativejni.server.VnRunnable: the run handle of one long native operation,
// which the Java side starts, cancels, stops and polls. The workspace is a heap vnutil::RunInfo.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::vnrunnable {

namespace {

constexpr vnbase::JniSite site(int line)
{
    return {"VnRunnable", line, {"Out_of_memory_runnable_processing", "Internal_error_runnable_processing"}};
}

// getNLogs and getNMessages report under the geometry keys.
constexpr vnbase::JniSite countSite(int line)
{
    return {"VnRunnable", line, {"Out_of_memory_geometry_processing", "Internal_error_geometry_processing"}};
}

vnutil::RunInfo& runOf(JNIEnv* env, jobject handle) { return vnbase::workspaceOf<vnutil::RunInfo>(env, handle); }

template <typename Element>
using Getter = void (vnutil::RunInfo::*)(std::vector<Element>&);

// Fills a fresh vector with the getter and hands it to Java through convert.
template <typename JavaArray, typename Element, typename Convert>
JavaArray collect(JNIEnv* env, int line, jobject handle, Getter<Element> getter, Convert&& convert)
{
    return vnbase::jniEntry<JavaArray>(env, site(line), [&] {
        vnutil::RunInfo& run = runOf(env, handle);
        std::vector<Element> values;
        (run.*getter)(values);
        return convert(values);
    });
}

template <typename Element>
auto numbers(JNIEnv* env)
{
    return [env](const std::vector<Element>& values) { return toJavaNew(env, values); };
}

auto utf8Texts(JNIEnv* env)
{
    return [env](const std::vector<std::string>& texts) { return tqjni::javaOf(env, texts, vnbase::cppVUTF8Str2jVStr); };
}

auto utf16Texts(JNIEnv* env)
{
    return [env](const std::vector<vnbase::UString>& texts) { return tqjni::javaOf(env, texts, vnbase::cppVUStr2jVStr); };
}

}  // namespace

#define RUNNABLE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_server_VnRunnable_##name

RUNNABLE_NATIVE(void, createRunInfo)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto run = std::make_unique<vnutil::RunInfo>();
        vnbase::storeWorkspace(env, handle, std::move(run));
    });
}

RUNNABLE_NATIVE(void, initRun)(JNIEnv* env, jclass receiver, jobject handle, jboolean convergence,
                               jboolean handlerFlag)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        runOf(env, handle).initRun(env, receiver, convergence != JNI_FALSE, handlerFlag != JNI_FALSE);
    });
}

RUNNABLE_NATIVE(void, cancel)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { runOf(env, handle).cancel(); });
}

RUNNABLE_NATIVE(void, stop)(JNIEnv* env, jclass, jobject handle, jint level)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { runOf(env, handle).stop(level); });
}

RUNNABLE_NATIVE(void, setProgressMessage)(JNIEnv* env, jclass, jobject handle, jstring message)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnutil::RunInfo& run = runOf(env, handle);
        run.setSynchedProgressMessage(vnbase::jStr2CppUTF8Str(env, message));
    });
}

RUNNABLE_NATIVE(jint, getNLogs)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, countSite(__LINE__), [&] { return runOf(env, handle).getNLogs(); });
}

RUNNABLE_NATIVE(jint, getNMessages)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, countSite(__LINE__), [&] { return runOf(env, handle).getNMessages(); });
}

// One row per getter: a fresh vector filled by the run and handed to Java.
#define RUN_GETTER(type, method, convert)                                                        \
    RUNNABLE_NATIVE(type, method)(JNIEnv * env, jclass, jobject handle)                          \
    {                                                                                            \
        return collect<type>(env, __LINE__, handle, &vnutil::RunInfo::method, convert(env));     \
    }

RUN_GETTER(jobjectArray, getMessages, utf16Texts)
RUN_GETTER(jintArray, getMessageDepths, numbers<int>)
RUN_GETTER(jobjectArray, getRunInfoDescr, utf8Texts)
RUN_GETTER(jdoubleArray, getRunInfoValues, numbers<double>)
RUN_GETTER(jintArray, getRunInfoStoppable, numbers<int>)
RUN_GETTER(jobjectArray, getConvDescr, utf8Texts)
RUN_GETTER(jobjectArray, getConvTitle, utf8Texts)
RUN_GETTER(jobjectArray, getConvXlabel, utf8Texts)
RUN_GETTER(jobjectArray, getConvYlabel, utf8Texts)
RUN_GETTER(jintArray, getConvAxis, numbers<int>)
RUN_GETTER(jobjectArray, getConvergence, numbers<std::vector<double>>)
RUN_GETTER(jobjectArray, getSolverPlotTitles, utf8Texts)
RUN_GETTER(jobjectArray, getSolverPlotTitlesLocal, utf8Texts)
RUN_GETTER(jobjectArray, getSolverPlotData, numbers<std::vector<double>>)

RUNNABLE_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::freeWorkspace<vnutil::RunInfo>(env, handle);
    });
}

}  // namespace tqjni::vnrunnable
