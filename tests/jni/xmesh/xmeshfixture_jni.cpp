// Natives of tqtest.bridge.XmeshFixture: handles of the extended-mesh classes made and read past
// the bridge, the stand-in's test controls, and direct calls of the bridge's model entries.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqgeom/geom0.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"
#include "tqpost/postdata.h"
#include "tqsolver/fullsol.h"
#include "tqsolver/initializesolver.h"
#include "tqsolver/solution.h"
#include "tqsolver/stubcontrol.h"
#include "tqarray/sparse.h"
#include "tqarray/vector.h"
#include "tqxmesh/nativemodelentityprovider.h"
#include "tqxmesh/postinterp.h"
#include "tqxmesh/stubcontrol.h"
#include "tqxmesh/xevalconst.h"
#include "tqxmesh/xmesh.h"
#include "frame/xmeshentry.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line) { return {"xmeshfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

std::string narrow(JNIEnv* env, jstring text) { return tqjni::fromJava<std::string>(env, text); }

// What the fixture reads of a workspace of each kind: the object, its owners, a watch on it, and
// the workspace's shared pointer itself.
struct Held {
    const void* object;
    long owners;
    std::weak_ptr<const void> watch;
    const void* pointer;
};

template <typename T>
Held heldOf(JNIEnv* env, jobject handle)
{
    const std::shared_ptr<T>& held = vnbase::getWorkspace<T>(env, handle);
    return {held.get(), held.use_count(), std::shared_ptr<const void>(held), &held};
}

Held held(JNIEnv* env, jobject handle, const std::string& kind)
{
    using Read = Held (*)(JNIEnv*, jobject);
    static const std::map<std::string, Read> kinds{
        {"xmesh", heldOf<Xmesh>},
        {"romdata", heldOf<ROMData>},
        {"proxy", heldOf<vnbase::Serializable>},
        {"provider", heldOf<NativeModelEntityProvider>},
        {"prop", heldOf<vnbase::Prop>},
        {"mesh", heldOf<Mesh>},
        {"geom", heldOf<Geom>},
        {"xevalconst", heldOf<XEvalConst>},
        {"solution", heldOf<Solution>},
        {"fullsol", heldOf<FullSol>},
        {"postdata", heldOf<PostData>},
        {"postinterp", heldOf<PostInterp>},
        {"block", heldOf<SolutionBlockData>},
        {"static", heldOf<SolutionStatic>},
    };
    return kinds.at(kind)(env, handle);
}

std::mutex watchMutex;
std::vector<std::weak_ptr<const void>> watches;

Xmesh& modelOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Xmesh>(env, handle); }

// The bridge's export of a method of the class in the package xmesh.
void* bridgeEntry(const std::string& method, const std::string& javaClass = "Xmesh")
{
    const std::string name = "Java_com_tolvex_nativejni_xmesh_" + javaClass + "_" + method;
    void* bridge = dlopen("libtqjni.so", RTLD_NOW | RTLD_NOLOAD);
    void* entry = bridge ? dlsym(bridge, name.c_str()) : nullptr;
    if (bridge) dlclose(bridge);
    return entry;
}

// The export of "method" of Xmesh or of "Class.method" of another class of the package.
void* namedEntry(JNIEnv* env, jstring method)
{
    const std::string name = narrow(env, method);
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? bridgeEntry(name) : bridgeEntry(name.substr(dot + 1), name.substr(0, dot));
}

template <typename Result>
jlong callAs(void* entry, JNIEnv* env, jclass receiver, jobject model)
{
    const Result result = reinterpret_cast<Result (*)(JNIEnv*, jclass, jobject)>(entry)(env, receiver, model);
    if constexpr (std::is_pointer_v<Result>) {
        if (result) env->DeleteLocalRef(result);
        return result ? 1 : 0;
    } else {
        return static_cast<jlong>(result);
    }
}

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_XmeshFixture_##name

FIXTURE_NATIVE(void, emptyModel)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, std::shared_ptr<Xmesh>()); });
}

FIXTURE_NATIVE(void, putSolution)(JNIEnv* env, jclass, jobject proxy)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::make_shared<Solution>(); });
}

FIXTURE_NATIVE(jlong, address)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(held(env, handle, narrow(env, kind)).object));
    });
}

FIXTURE_NATIVE(jlong, owners)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] { return static_cast<jlong>(held(env, handle, narrow(env, kind)).owners); });
}

FIXTURE_NATIVE(jstring, token)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return toJavaNew(env, tqstub::detail::pointerToken(held(env, handle, narrow(env, kind)).object));
    });
}

FIXTURE_NATIVE(jstring, pointerToken)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return toJavaNew(env, tqstub::detail::pointerToken(held(env, handle, narrow(env, kind)).pointer));
    });
}

FIXTURE_NATIVE(void, putGeom)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::storeNewWorkspace<Geom>(env, handle, std::make_shared<Geom0>(0, 1, 0.0)); });
}

FIXTURE_NATIVE(void, putMesh)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, sdim < 0 ? std::shared_ptr<Mesh>() : std::make_shared<Mesh>(sdim));
    });
}

FIXTURE_NATIVE(void, shareMesh)(JNIEnv* env, jclass, jobject handle, jobject other)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, other, vnbase::getWorkspace<Mesh>(env, handle)); });
}

FIXTURE_NATIVE(jint, meshSDim)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return vnbase::getWorkspace<Mesh>(env, handle)->getSDim(); });
}

FIXTURE_NATIVE(jint, watch)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        std::lock_guard lock(watchMutex);
        watches.push_back(held(env, handle, narrow(env, kind)).watch);
        return static_cast<jint>(watches.size() - 1);
    });
}

FIXTURE_NATIVE(jboolean, alive)(JNIEnv*, jclass, jint watched)
{
    std::lock_guard lock(watchMutex);
    return !watches.at(watched).expired();
}

FIXTURE_NATIVE(jlong, modelProvider)(JNIEnv* env, jclass, jobject model)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(modelOf(env, model).getNativeModelEntityProvider().get()));
    });
}

FIXTURE_NATIVE(jobject, javaProviderOf)(JNIEnv* env, jclass, jobject provider)
{
    return vnbase::jniEntry<jobject>(env, site(__LINE__), [&]() -> jobject {
        jobject held = vnbase::getWorkspace<NativeModelEntityProvider>(env, provider)->javaProvider.getObj();
        return held ? env->NewLocalRef(held) : nullptr;
    });
}

FIXTURE_NATIVE(void, addWarning)(JNIEnv* env, jclass, jobject model, jstring text)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { modelOf(env, model).addWarning(narrow(env, text)); });
}

FIXTURE_NATIVE(void, setSDim)(JNIEnv* env, jclass, jobject model, jint sdim)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { modelOf(env, model).setSDim(sdim); });
}

FIXTURE_NATIVE(void, setUndefValues)(JNIEnv* env, jclass, jobject model, jobjectArray names, jobjectArray meshList)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::vector<std::vector<std::string>> nameLists;
        vnbase::jVStrStr2CppVStrStr(env, names, nameLists);
        std::vector<std::string> meshes;
        vnbase::jVStr2CppVStr(env, meshList, meshes);
        modelOf(env, model).setUndefValues(std::move(nameLists), std::move(meshes));
    });
}

FIXTURE_NATIVE(void, addVarError)(JNIEnv* env, jclass, jobject model, jstring text)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { modelOf(env, model).addVarError(narrow(env, text)); });
}

FIXTURE_NATIVE(jboolean, hasInt)(JNIEnv* env, jclass, jobject props, jstring name, jint value)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        const vnbase::Prop& prop = *vnbase::getWorkspace<vnbase::Prop>(env, props);
        const std::string key = narrow(env, name);
        return prop.got(key) && prop.isInt(key) && prop.getInt(key) == value;
    });
}

FIXTURE_NATIVE(void, observeGuards)(JNIEnv*, jclass, jboolean on) { tqxmesh::observeGuards(on); }

FIXTURE_NATIVE(jstring, observedGuard)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] { return toJavaNew(env, tqxmesh::observedGuard()); });
}

FIXTURE_NATIVE(void, callBackOnNext)(JNIEnv* env, jclass, jstring op)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqxmesh::callBackOnNext(narrow(env, op)); });
}

FIXTURE_NATIVE(jint, mostExclusiveAtOnce)(JNIEnv*, jclass) { return tqxmesh::mostExclusiveAtOnce(); }

FIXTURE_NATIVE(void, resetExclusiveCount)(JNIEnv*, jclass) { tqxmesh::resetExclusiveCount(); }

// {result, 1 if a Java exception was pending after it}, the exception cleared; an array result
// counts 1 when it is not null.
FIXTURE_NATIVE(jlongArray, callModelEntry)(JNIEnv* env, jclass receiver, jstring method, jstring resultType, jobject model)
{
    void* entry = namedEntry(env, method);
    if (!entry) return nullptr;
    const std::string type = narrow(env, resultType);
    jlong result = 0;
    if (type == "int")
        result = callAs<jint>(entry, env, receiver, model);
    else if (type == "long")
        result = callAs<jlong>(entry, env, receiver, model);
    else if (type == "boolean")
        result = callAs<jboolean>(entry, env, receiver, model);
    else
        result = callAs<jobjectArray>(entry, env, receiver, model);
    const jlong pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<long long>{result, pending});
}

// {result, 1 if a Java exception was pending after it} of the export of a method taking a handle
// and an int, named as callModelEntry names it, the exception cleared; result types "double",
// "int", "long" and "array" as above.
FIXTURE_NATIVE(jdoubleArray, callNumberedEntry)(JNIEnv* env, jclass receiver, jstring method, jstring resultType,
                                                jobject model, jint number)
{
    void* entry = namedEntry(env, method);
    if (!entry) return nullptr;
    double result = 0;
    const std::string type = narrow(env, resultType);
    if (type == "double") {
        result = reinterpret_cast<jdouble (*)(JNIEnv*, jclass, jobject, jint)>(entry)(env, receiver, model, number);
    } else if (type == "int") {
        result = reinterpret_cast<jint (*)(JNIEnv*, jclass, jobject, jint)>(entry)(env, receiver, model, number);
    } else if (type == "long") {
        result = static_cast<double>(
            reinterpret_cast<jlong (*)(JNIEnv*, jclass, jobject, jint)>(entry)(env, receiver, model, number));
    } else {
        const jobject array = reinterpret_cast<jobject (*)(JNIEnv*, jclass, jobject, jint)>(entry)(env, receiver, model, number);
        result = array ? 1 : 0;
        if (array) env->DeleteLocalRef(array);
    }
    const double pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<double>{result, pending});
}

// Runs a call in the bridge's frame with the run of the run handle (or a fresh one) under the
// model's lock: {1 if the call got the handle's run, 1 if it got a cancel address, 1 if the model was
// locked during the call}.
FIXTURE_NATIVE(jlongArray, runInFrame)(JNIEnv* env, jclass, jobject runHandle, jobject runnable, jboolean required,
                                       jobject model)
{
    return tqjni::xmesh::entry<jlongArray>(env, site(__LINE__), tqjni::xmesh::Guard::shared, [&](const tqjni::xmesh::Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        tqjni::xmesh::CallRun call(env, runHandle, runnable, required != JNI_FALSE);
        const void* handleRun = vnbase::workspaceOrNull<vnutil::RunInfo>(env, runHandle);
        return tqjni::xmesh::underModelLock(xmesh, [&] {
            return toJavaNew(env, std::vector<long long>{&call.run() == handleRun, call.cancelAddress() != nullptr,
                                                         xmesh.isLocked()});
        });
    });
}

// {result, 1 if a Java exception was pending after it} of the export of an XEvalConstNative method
// taking an evaluator and two objects, the exception cleared; result types "int" and "array".
FIXTURE_NATIVE(jlongArray, callEvaluatorPair)(JNIEnv* env, jclass receiver, jstring method, jstring resultType,
                                              jobject evaluator, jobject first, jobject second)
{
    void* entry = bridgeEntry(narrow(env, method), "XEvalConstNative");
    if (!entry) return nullptr;
    jlong result = 0;
    if (narrow(env, resultType) == "int") {
        result = reinterpret_cast<jint (*)(JNIEnv*, jclass, jobject, jobject, jobject)>(entry)(env, receiver, evaluator,
                                                                                            first, second);
    } else {
        const jobject array = reinterpret_cast<jobject (*)(JNIEnv*, jclass, jobject, jobject, jobject)>(entry)(
            env, receiver, evaluator, first, second);
        result = array ? 1 : 0;
        if (array) env->DeleteLocalRef(array);
    }
    const jlong pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<long long>{result, pending});
}

// {1 if the export of the Xmesh method taking two objects and a boolean returned non-null, 1 if a
// Java exception was pending after it}, the exception cleared.
FIXTURE_NATIVE(jlongArray, callPairEntry)(JNIEnv* env, jclass receiver, jstring method, jobject first, jobject second,
                                          jboolean flag)
{
    void* entry = namedEntry(env, method);
    if (!entry) return nullptr;
    const jobject array =
        reinterpret_cast<jobject (*)(JNIEnv*, jclass, jobject, jobject, jboolean)>(entry)(env, receiver, first, second, flag);
    if (array) env->DeleteLocalRef(array);
    const jlong pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<long long>{array ? 1 : 0, pending});
}

FIXTURE_NATIVE(void, emptyEvaluator)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, handle, std::shared_ptr<XEvalConst>()); });
}

FIXTURE_NATIVE(jstring, runToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return toJavaNew(env, tqstub::detail::pointerToken(&vnbase::workspaceOf<vnutil::RunInfo>(env, handle)));
    });
}

FIXTURE_NATIVE(jstring, cancelToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return toJavaNew(env, tqstub::detail::pointerToken(vnbase::workspaceOf<vnutil::RunInfo>(env, handle).adrCancel()));
    });
}

FIXTURE_NATIVE(void, putPostData)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<PostData>(0, 0)); });
}

FIXTURE_NATIVE(void, registerIntCheck)(JNIEnv* env, jclass, jstring name, jint fallback)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::Prop::setCheckGlobal(narrow(env, name), new vnbase::ChkInt(fallback)); });
}

FIXTURE_NATIVE(void, removeCheck)(JNIEnv* env, jclass, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::Prop::setNoCheckGlobal(narrow(env, name)); });
}

// Calls the bridge's export of the method taking a handle and a boolean, named as callModelEntry
// names it, with the raw value.
FIXTURE_NATIVE(void, callFlagEntry)(JNIEnv* env, jclass receiver, jstring method, jobject model, jint flag)
{
    void* entry = namedEntry(env, method);
    if (entry)
        reinterpret_cast<void (*)(JNIEnv*, jclass, jobject, jboolean)>(entry)(env, receiver, model,
                                                                            static_cast<jboolean>(flag));
}

FIXTURE_NATIVE(jstring, objectToken)(JNIEnv* env, jclass, jobject object)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] { return toJavaNew(env, tqstub::detail::objectToken(object)); });
}

FIXTURE_NATIVE(jboolean, solutionFinished)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        return vnbase::getWorkspace<Solution>(env, handle)->finished;
    });
}

FIXTURE_NATIVE(void, setNGdof)(JNIEnv* env, jclass, jobject model, jintArray counts)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { modelOf(env, model).setNGdof(tqjni::fromJava<std::vector<int>>(env, counts)); });
}

// {rows, columns} of the sparse matrix the set holds under the name; null for another value.
FIXTURE_NATIVE(jlongArray, sparseShape)(JNIEnv* env, jclass, jobject props, jstring name)
{
    return vnbase::jniEntry<jlongArray>(env, site(__LINE__), [&]() -> jlongArray {
        const vnbase::Prop& prop = *vnbase::getWorkspace<vnbase::Prop>(env, props);
        const std::string key = narrow(env, name);
        if (!prop.got(key) || !prop.is(key, vnboost::typeindex::type_id<Sparse>())) return nullptr;
        const Sparse matrix = prop.get<Sparse>(key);
        return toJavaNew(env, std::vector<long long>{static_cast<long long>(matrix.getM()),
                                                     static_cast<long long>(matrix.getN())});
    });
}

// The real values of the vector the set holds under the name; null for another value or a
// complex vector.
FIXTURE_NATIVE(jdoubleArray, realVector)(JNIEnv* env, jclass, jobject props, jstring name)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&]() -> jdoubleArray {
        const vnbase::Prop& prop = *vnbase::getWorkspace<vnbase::Prop>(env, props);
        const std::string key = narrow(env, name);
        if (!prop.got(key) || !prop.is(key, vnboost::typeindex::type_id<Vector>())) return nullptr;
        const Vector vector = prop.get<Vector>(key);
        if (vector.isComplex()) return nullptr;
        return toJavaNew(env, std::vector<double>(vector.getdArr(), vector.getdArr() + vector.size()));
    });
}

FIXTURE_NATIVE(void, callBackOnDriver)(JNIEnv* env, jclass, jstring op, jobject callback)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqsolver::callBackOnNext(env, narrow(env, op), callback); });
}

FIXTURE_NATIVE(void, releaseKeptDatabases)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { tqsolver::releaseKeptDatabases(); });
}

FIXTURE_NATIVE(void, registerSolverChecks)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { vnsolver::initializeSolver(); });
}
