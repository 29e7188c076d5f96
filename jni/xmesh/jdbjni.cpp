// Natives of com.tolvex.nativejni.xmesh.Jdb: the material database workspace and the browsing of
// its groups, materials, variables, phases, variants and their functions, each query handing its
// Java arguments to const operations of Jdb.
#include "xmesh/forwardvalues.h"
#include "frame/xmeshentry.h"

#include "tqjdb/jdb.h"

#include <jni.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace tqjni::jdbjni {

using tqjni::forwarded::JavaResult;
using tqjni::forwarded::javaResult;
using tqjni::forwarded::nativeArg;
using tqjni::xmesh::Frame;

namespace {

constexpr tqjni::xmesh::EntryClass jdbClass{"jdbjni", tqjni::xmesh::Guard::none};

// The database of the handle, without a share of its own; a handle without workspace fails with
// "Internal_error_JNI".
const Jdb& databaseOf(const Frame& frame, jobject handle) { return frame.object<Jdb>(handle); }

// Runs the query on the database of the handle, in the entry frame at line, with the Java
// arguments converted in their order to its parameters, and returns its result for Java, a
// referenced result converted right after the call; a failure returns 0 or null.
template <typename R, typename... P, typename... Java>
auto forward(JNIEnv* env, int line, R (Jdb::*query)(P...) const, jobject handle, Java... java)
{
    static_assert(sizeof...(P) == sizeof...(Java), "one Java argument per parameter of the query");
    using Result = JavaResult<R>;
    return jdbClass.entry<Result>(env, line, [&](const Frame& frame) -> Result {
        const Jdb& db = databaseOf(frame, handle);
        const std::tuple<std::remove_cvref_t<P>...> args{nativeArg<P>(env, java)...};
        return std::apply([&](const auto&... arg) { return javaResult(env, (db.*query)(arg...)); }, args);
    });
}

// Asks the database which function the variant (material, variable, phase, variant) uses, then
// runs the function query with the material, that function and the sub-index, if any.
template <typename R, typename... Sub>
auto forwardToFunction(JNIEnv* env, int line, R (Jdb::*query)(int, int, Sub...) const, jobject handle, jint material,
                       jint variable, jint phase, jint variant, Sub... sub)
{
    using Result = JavaResult<R>;
    return jdbClass.entry<Result>(env, line, [&](const Frame& frame) -> Result {
        const Jdb& db = databaseOf(frame, handle);
        const int function = db.getVariantFunc(material, variable, phase, variant);
        return javaResult(env, (db.*query)(material, function, sub...));
    });
}

}  // namespace

#define JDB_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_Jdb_##name

// The workspace.

JDB_NATIVE(void, createJdb)(JNIEnv* env, jclass, jobject h, jstring path)
{
    jdbClass.entry<void>(env, __LINE__, [&](const Frame&) {
        std::unique_ptr<Jdb> db(new Jdb(nativeArg<std::wstring>(env, path)));
        tqjni::xmesh::create<Jdb>(env, h, std::move(db));
    });
}

JDB_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    jdbClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<Jdb>(env, h); });
}

// Groups and searches.

JDB_NATIVE(jintArray, matSearch)(JNIEnv* env, jclass, jobject h, jint scope, jobjectArray names, jobjectArray groups)
{
    return forward(env, __LINE__, &Jdb::matSearch, h, scope, names, groups);
}

JDB_NATIVE(jintArray, groupSearch)(JNIEnv* env, jclass, jobject h, jint scope, jstring text)
{
    return forward(env, __LINE__, &Jdb::groupSearch, h, scope, text);
}

JDB_NATIVE(jint, getRootGroup)(JNIEnv* env, jclass, jobject h) { return forward(env, __LINE__, &Jdb::getRootGroup, h); }

JDB_NATIVE(jintArray, getChildGroups)(JNIEnv* env, jclass, jobject h, jint group)
{
    return forward(env, __LINE__, &Jdb::getChildGroups, h, group);
}

JDB_NATIVE(jintArray, getChildMats)(JNIEnv* env, jclass, jobject h, jint group)
{
    return forward(env, __LINE__, &Jdb::getChildMats, h, group);
}

JDB_NATIVE(jstring, getGroupDescr)(JNIEnv* env, jclass, jobject h, jint group)
{
    return forward(env, __LINE__, &Jdb::getGroupDescr, h, group);
}

JDB_NATIVE(jint, getGroupParent)(JNIEnv* env, jclass, jobject h, jint group)
{
    return forward(env, __LINE__, &Jdb::getGroupParent, h, group);
}

// Materials, variables and phases.

JDB_NATIVE(jstring, getMatName)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &Jdb::getMatName, h, m);
}

JDB_NATIVE(jstring, getMatUNS)(JNIEnv* env, jclass, jobject h, jint m) { return forward(env, __LINE__, &Jdb::getMatUNS, h, m); }

JDB_NATIVE(jstring, getMatDIN)(JNIEnv* env, jclass, jobject h, jint m) { return forward(env, __LINE__, &Jdb::getMatDIN, h, m); }

JDB_NATIVE(jstring, getMatComposition)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &Jdb::getMatComposition, h, m);
}

JDB_NATIVE(jint, getMatParent)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &Jdb::getMatParent, h, m);
}

// A second Java name of getMatParent.
JDB_NATIVE(jint, getMatGroup)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &Jdb::getMatParent, h, m);
}

JDB_NATIVE(jint, getNMatVars)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &Jdb::getNMatVars, h, m);
}

JDB_NATIVE(jstring, getMatVarName)(JNIEnv* env, jclass, jobject h, jint m, jint v)
{
    return forward(env, __LINE__, &Jdb::getMatVarName, h, m, v);
}

JDB_NATIVE(jint, getNVarPhases)(JNIEnv* env, jclass, jobject h, jint m, jint v)
{
    return forward(env, __LINE__, &Jdb::getNVarPhases, h, m, v);
}

JDB_NATIVE(jstring, getVarPhaseName)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p)
{
    return forward(env, __LINE__, &Jdb::getVarPhaseName, h, m, v, p);
}

JDB_NATIVE(jint, getNPhaseVariants)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p)
{
    return forward(env, __LINE__, &Jdb::getNPhaseVariants, h, m, v, p);
}

// Variants and their functions.

JDB_NATIVE(jobjectArray, getVariantProps)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a)
{
    return forward(env, __LINE__, &Jdb::getVariantProps, h, m, v, p, a);
}

JDB_NATIVE(jstring, getVariantFuncSignature)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a)
{
    return forward(env, __LINE__, &Jdb::getVariantFuncSignature, h, m, v, p, a);
}

JDB_NATIVE(jstring, getVariantFuncName)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncName, h, m, v, p, a);
}

JDB_NATIVE(jstring, getVariantFuncSubtype)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncSubtype, h, m, v, p, a);
}

JDB_NATIVE(jdoubleArray, getVariantIntervals)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncIntervals, h, m, v, p, a);
}

JDB_NATIVE(jstring, getVariantFuncGenExpr)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a, jint sub)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncGenExpr, h, m, v, p, a, sub);
}

JDB_NATIVE(jintArray, getVariantFuncDegs)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a, jint sub)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncDegs, h, m, v, p, a, sub);
}

JDB_NATIVE(jdoubleArray, getVariantFuncCoeffs)(JNIEnv* env, jclass, jobject h, jint m, jint v, jint p, jint a, jint sub)
{
    return forwardToFunction(env, __LINE__, &Jdb::getFuncCoeffs, h, m, v, p, a, sub);
}

#undef JDB_NATIVE

}  // namespace tqjni::jdbjni
