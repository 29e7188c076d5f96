// Natives of com.tolvex.nativejni.constants.NativeEvaluator: constant expressions evaluated by an
// evaluator behind a handle. The workspace is the heap EvalConst itself.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqnutil/evalconst.h"

#include <jni.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::nativeevaluator {

using tqjni::fromJava;

namespace {

// The source name its errors report.
constexpr const char* source = "jni_nativeevaluator";

constexpr vnbase::JniSite site(int line)
{
    return {source, line, {"Out_of_memory_evalconst_processing", "Internal_error_evalconst_processing"}};
}

EvalConst& evaluatorOf(JNIEnv* env, jobject handle) { return vnbase::workspaceOf<EvalConst>(env, handle); }

}  // namespace

#define EVALUATOR_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_constants_NativeEvaluator_##name

EVALUATOR_NATIVE(void, init)(JNIEnv* env, jclass, jobject handle, jobjectArray strings)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::VnJCall guard(env, false, source, __LINE__);
        auto evaluator = std::make_unique<EvalConst>(fromJava<std::vector<std::string>>(env, strings));
        vnbase::storeWorkspace(env, handle, std::move(evaluator));
    });
}

EVALUATOR_NATIVE(jdouble, eval)(JNIEnv* env, jclass, jobject handle, jstring expression)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__), [&] {
        vnbase::VnJCall guard(env, false, source, __LINE__);
        EvalConst& evaluator = evaluatorOf(env, handle);
        return evaluator.evalExpr(fromJava<std::string>(env, expression));
    });
}

EVALUATOR_NATIVE(void, evalComplex)(JNIEnv* env, jclass, jobject handle, jstring expression, jdoubleArray out)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::VnJCall guard(env, false, source, __LINE__);
        EvalConst& evaluator = evaluatorOf(env, handle);
        toJavaExisting(env, evaluator.evalExprComplex(fromJava<std::string>(env, expression)), out);
    });
}

EVALUATOR_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::freeWorkspace<EvalConst>(env, handle);
    });
}

}  // namespace tqjni::nativeevaluator
