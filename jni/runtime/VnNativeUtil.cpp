// Natives of com.tolvex.nativejni.VnNativeUtil: start-up and shutdown of the native layer.
#include "tqutil/jnientry.h"
#include "tqutil/magickcore.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqcluster/cluster.h"
#include "tqdatacarrier/initializedatacarrier.h"
#include "tqpost/initializepost.h"
#include "tqsolver/initializesolver.h"
#include "tqtolvexgeom/initializetolvexgeom.h"

#include <jni.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace tqjni::vnnativeutil {

namespace {

constexpr const char* source = "VnNativeUtil";

// Set before the first hook runs and never reset, so that the hooks run at most once.
std::atomic<int> startupFlag{0};

void runStartupHooks()
{
    vnpost::initializePost();
    vndatacarrier::initializeDataCarrier();
    initializeTolvexGeom();
    vnsolver::initializeSolver();
    vncluster::initializeCluster();
}

// No environment entry can hold a name with '=' or a NUL in it.
bool isVariableName(const std::string& name) { return name.find_first_of(std::string("=\0", 2)) == std::string::npos; }

}  // namespace

#define VNNATIVEUTIL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_VnNativeUtil_##name

VNNATIVEUTIL_NATIVE(void, initNativeTOLVEX)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(
        env, {source, __LINE__, {"Out_of_memory_initializing_Tolvex_Studio", "Internal_error_initializing_Tolvex_Studio"}},
        [&] {
            if (startupFlag.exchange(1) == 0) runStartupHooks();
            vnbase::VnJCall::setJavaVM(env);
        });
}

VNNATIVEUTIL_NATIVE(void, initIDs)(JNIEnv* env, jclass) { vnbase::initIDs(env); }

VNNATIVEUTIL_NATIVE(void, initImageLib)(JNIEnv* env, jclass, jstring path)
{
    vnbase::jniEntry<void>(env, {source, __LINE__, {"Out_of_memory_initImageLib", "Internal_error_initImageLib"}},
                           [&] {
                               std::string directory;
                               vnbase::jStr2CppStr(env, path, directory);
                               vnbase::loadGraphicsMagick(directory);
                           });
}

VNNATIVEUTIL_NATIVE(void, setCallbackLoader)(JNIEnv* env, jclass, jobject loader) { vnbase::setLoader(env, loader); }

VNNATIVEUTIL_NATIVE(jobject, attachSolutionFactory)(JNIEnv*, jclass, jobject factory)
{
    return solutil::getTempSolFactory(factory);
}

VNNATIVEUTIL_NATIVE(jstring, getEnv)(JNIEnv* env, jclass, jstring name)
{
    return vnbase::jniEntry<jstring>(
        env, {source, __LINE__, {"Out_of_memory_in_memory_debugging", "Internal_error_in_memory_debugging"}},
        [&]() -> jstring {
            std::string variable;
            vnbase::jStr2CppStr(env, name, variable);
            const char* value = isVariableName(variable) ? std::getenv(variable.c_str()) : nullptr;
            if (!value) return nullptr;
            jstring result = nullptr;
            vnbase::cppStr2jStr(env, std::string(value), result);
            return result;
        });
}

VNNATIVEUTIL_NATIVE(jdouble, getCpuTime)(JNIEnv*, jclass)
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    const long seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
    const long microseconds = usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    return static_cast<double>(seconds) + static_cast<double>(microseconds) * 1e-6;
}

// The heap entries are empty stubs with fixed answers.
VNNATIVEUTIL_NATIVE(jint, heapAllocationReport)(JNIEnv*, jclass, jint) { return 1; }

VNNATIVEUTIL_NATIVE(jint, heapCount)(JNIEnv*, jclass, jint) { return 0; }

VNNATIVEUTIL_NATIVE(void, heapDump)(JNIEnv*, jclass, jint) {}

VNNATIVEUTIL_NATIVE(jint, heapFindLeaksOnExitJNI)(JNIEnv*, jclass, jint) { return 1; }

VNNATIVEUTIL_NATIVE(void, finalizeNativeCluster)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(
        env, {source, __LINE__, {"Out_of_memory_finalizing_Tolvex_Studio", "Internal_error_finalizing_Tolvex_Studio"}},
        [] { vncluster::finalizeCluster(); });
}

VNNATIVEUTIL_NATIVE(void, abortNativeCluster)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(
        env, {source, __LINE__, {"Out_of_memory_aborting_Tolvex_Studio", "Internal_error_aborting_Tolvex_Studio"}},
        [] { vncluster::abortCluster(); });
}

}  // namespace tqjni::vnnativeutil
