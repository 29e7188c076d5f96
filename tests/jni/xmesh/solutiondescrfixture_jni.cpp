// Natives of tqtest.bridge.SolutionDescrFixture: the descriptions and settings of a solution and
// the items of reduced-order-model data, filled and read past the bridge, and direct calls of the
// bridge's entries that take a handle and a name or an index.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqsolver/romdata.h"
#include "tqsolver/solution.h"

#include <dlfcn.h>
#include <jni.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace solutiondescrfixture {
namespace {

constexpr vnbase::JniSite fixtureSite(int line)
{
    return {"solutiondescrfixture", line, {"Out_of_memory_test", "Internal_error_test"}};
}

// The bridge's export of "Class.method" of the package xmesh.
void* exportOf(JNIEnv* env, jstring method)
{
    const std::string name = tqjni::narrowText(env, method);
    const std::string symbol = "Java_com_tolvex_nativejni_xmesh_" + name.substr(0, name.find('.')) + "_" +
                               name.substr(name.find('.') + 1);
    void* bridge = dlopen("libtqjni.so", RTLD_NOW | RTLD_NOLOAD);
    void* entry = bridge ? dlsym(bridge, symbol.c_str()) : nullptr;
    if (bridge) dlclose(bridge);
    return entry;
}

// {result, 1 if a Java exception was pending after it}, the exception cleared; an array result
// counts 1 when it is not null.
template <typename Result, typename Argument>
jlongArray callWith(JNIEnv* env, void* entry, jclass receiver, jobject handle, Argument argument)
{
    const Result result = reinterpret_cast<Result (*)(JNIEnv*, jclass, jobject, Argument)>(entry)(env, receiver, handle,
                                                                                                argument);
    long long value = 0;
    if constexpr (std::is_pointer_v<Result>) {
        value = result ? 1 : 0;
        if (result) env->DeleteLocalRef(result);
    } else {
        value = static_cast<long long>(result);
    }
    const long long pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<long long>{value, pending});
}

Solution& solutionOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Solution>(env, handle); }

}  // namespace
}  // namespace solutiondescrfixture

#define DESCR_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_SolutionDescrFixture_##name

DESCR_FIXTURE_NATIVE(void, putItem)(JNIEnv* env, jclass, jobject data, jstring name, jboolean real, jint m, jint n,
                                    jdoubleArray re, jdoubleArray im)
{
    vnbase::jniEntry<void>(env, solutiondescrfixture::fixtureSite(__LINE__), [&] {
        vnbase::getWorkspace<ROMData>(env, data)->setItem(tqjni::narrowText(env, name), real != JNI_FALSE, m, n,
                                                          tqjni::fromJava<std::vector<double>>(env, re),
                                                          tqjni::fromJava<std::vector<double>>(env, im));
    });
}

DESCR_FIXTURE_NATIVE(void, emptyData)(JNIEnv* env, jclass, jobject data)
{
    vnbase::jniEntry<void>(env, solutiondescrfixture::fixtureSite(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, data, std::shared_ptr<ROMData>()); });
}

DESCR_FIXTURE_NATIVE(void, setUsedUtypes)(JNIEnv* env, jclass, jobject solution, jbooleanArray flags)
{
    vnbase::jniEntry<void>(env, solutiondescrfixture::fixtureSite(__LINE__), [&] {
        const auto values = tqjni::fromJava<std::vector<unsigned char>>(env, flags);
        solutiondescrfixture::solutionOf(env, solution).usedUtypes.assign(values.begin(), values.end());
    });
}

// The bytes of a text member: "tDescr", "transVar", "eigDescr" or "hasMpfParams".
DESCR_FIXTURE_NATIVE(jbyteArray, textBytes)(JNIEnv* env, jclass, jobject solution, jstring member)
{
    return vnbase::jniEntry<jbyteArray>(env, solutiondescrfixture::fixtureSite(__LINE__), [&] {
        const Solution& read = solutiondescrfixture::solutionOf(env, solution);
        const std::string name = tqjni::narrowText(env, member);
        const std::string& text = name == "tDescr"     ? read.tDescr
                                  : name == "transVar" ? read.transVar
                                  : name == "eigDescr" ? read.eigDescr
                                                       : read.hasMpfParams;
        return toJavaNew(env, std::vector<signed char>(text.begin(), text.end()));
    });
}

// Calls "Class.method" of the package xmesh with a handle and a String directly: {its result (1
// for a non-null array), 1 if it left a Java exception pending}. Result types "boolean", "int", "array".
DESCR_FIXTURE_NATIVE(jlongArray, callNamedEntry)(JNIEnv* env, jclass receiver, jstring method, jstring resultType,
                                                 jobject handle, jstring name)
{
    void* entry = solutiondescrfixture::exportOf(env, method);
    if (!entry) return nullptr;
    const std::string type = tqjni::narrowText(env, resultType);
    if (type == "boolean") return solutiondescrfixture::callWith<jboolean>(env, entry, receiver, handle, name);
    if (type == "int") return solutiondescrfixture::callWith<jint>(env, entry, receiver, handle, name);
    return solutiondescrfixture::callWith<jobject>(env, entry, receiver, handle, name);
}

// The same for a method taking a handle and an int with a boolean result.
DESCR_FIXTURE_NATIVE(jlongArray, callIndexedFlag)(JNIEnv* env, jclass receiver, jstring method, jobject handle,
                                                  jint index)
{
    void* entry = solutiondescrfixture::exportOf(env, method);
    if (!entry) return nullptr;
    return solutiondescrfixture::callWith<jboolean>(env, entry, receiver, handle, index);
}
