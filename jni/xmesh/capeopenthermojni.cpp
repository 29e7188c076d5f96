// Natives of com.tolvex.nativejni.xmesh.CapeOpenThermo: the thermodynamics workspace and the
// managers, packages, logs, compounds, phases, properties, models and binary parameters of its
// component, each entry handing its Java arguments to one member of CapeOpenThermo.
#include "xmesh/forwardvalues.h"
#include "frame/xmeshentry.h"

#include "tqthermo/capeopenthermo.h"

#include <jni.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tqjni::capeopenthermojni {

using tqjni::forwarded::JavaResult;
using tqjni::forwarded::javaResult;
using tqjni::forwarded::nativeArg;
using tqjni::xmesh::Frame;

namespace {

// Carries each native of the class into native code with one name and one guard, so no entry
// chooses a guard of its own as the Xmesh natives do. Most natives only name a member and pass
// their arguments to forward, which resolves the handle, converts the arguments, calls the member
// and converts its result. Those that create or release the workspace, call a static member or
// supply a fixed argument open the entry themselves. A handle has to go through create before the
// other natives that take one can reach a component.
constexpr tqjni::xmesh::EntryClass capeOpenThermo{"capeopenthermojni", tqjni::xmesh::Guard::none};

// The component of the handle, without a share of its own; a handle without workspace fails with
// "Internal_error_JNI".
CapeOpenThermo& thermoOf(const Frame& frame, jobject handle) { return *frame.pointer<CapeOpenThermo>(handle); }

// Runs member on the component of the handle, in the entry frame at line, with the Java arguments
// converted in their order to its parameters, and returns its result for Java; a failure returns
// 0, false or null.
template <typename R, typename... P, typename... Java>
auto forward(JNIEnv* env, int line, R (CapeOpenThermo::*member)(P...), jobject handle, Java... java)
{
    // Counts only what follows the handle: getManagerData passes m and key, so its member must
    // have two parameters, while clear passes none. Without the check a mismatch would surface as
    // a harder to read error in the pack expansion below. It compares numbers only, so two
    // exchanged strings still compile.
    static_assert(sizeof...(P) == sizeof...(Java), "one Java argument per parameter of the member");
    using Result = JavaResult<R>;
    // The line comes from the calling native; __LINE__ written here would report the same number
    // for all of them. The spelled-out return type holds for both branches below.
    return capeOpenThermo.entry<Result>(env, line, [&](const Frame& frame) -> Result {
        // Comes before the conversions, so a handle that fails ends the call before a Java
        // argument is read.
        CapeOpenThermo& thermo = thermoOf(frame, handle);
        // The braces matter: list initialization evaluates from left to right, which parentheses
        // would not promise. The tuple holds plain values with const and reference removed, so a
        // member taking const std::string& is bound to an object that lives until the call and the
        // conversion of its result are over.
        std::tuple<std::remove_cvref_t<P>...> args{nativeArg<P>(env, java)...};
        // Arguments are passed as lvalues, so reference parameters bind to the tuple's elements;
        // whatever a member writes there stays in the tuple, as nothing here copies it back to
        // Java. The return type R keeps a returned reference a reference, where plain deduction
        // would copy the object.
        const auto call = [&](auto&... arg) -> R { return (thermo.*member)(arg...); };
        // A void call yields no value that could be given to javaResult, so the choice has to be
        // made at compile time; an ordinary if would have to compile both branches.
        if constexpr (std::is_void_v<Result>)
            std::apply(call, args);
        else
            return javaResult(env, std::apply(call, args));
    });
}

}  // namespace

// The JVM finds a native by its exported symbol, so name has to equal the Java method name letter
// for letter: getLog yields the symbol ending in CapeOpenThermo_getLog. extern "C" keeps the
// compiler from mangling it, and therefore the enclosing namespace does not show in it either.
#define CAPEOPENTHERMO_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_##name

// The workspace and the component.

CAPEOPENTHERMO_NATIVE(void, create)(JNIEnv* env, jclass, jobject h, jboolean flag)
{
    // Cannot go through forward, which needs an existing component to call a member on.
    capeOpenThermo.entry<void>(env, __LINE__, [&](const Frame&) {
        // The comparison turns the jboolean into a bool, with each value other than 0 counting as
        // true.
        tqjni::xmesh::create(env, h, std::make_shared<CapeOpenThermo>(flag != JNI_FALSE));
    });
}

CAPEOPENTHERMO_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    // Works on the handle, not on the component, and therefore does not call thermoOf. The type
    // argument must remain the one used in create.
    capeOpenThermo.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<CapeOpenThermo>(env, h); });
}

CAPEOPENTHERMO_NATIVE(void, initCapeOpenManagers)(JNIEnv* env, jclass, jobject h)
{
    // The true is fixed here and not offered to Java. forward accepts exactly one Java argument
    // per parameter, so the entry is opened directly.
    capeOpenThermo.entry<void>(env, __LINE__,
                               [&](const Frame& frame) { thermoOf(frame, h).initCapeOpenManagers(true); });
}

CAPEOPENTHERMO_NATIVE(void, clear)(JNIEnv* env, jclass, jobject h)
{
    // With no Java arguments the tuple is empty and the member is called without any.
    forward(env, __LINE__, &CapeOpenThermo::clear, h);
}

CAPEOPENTHERMO_NATIVE(void, cleanUpOnExit)(JNIEnv* env, jclass)
{
    // Static, so there is neither a handle nor a member pointer that forward could take. The Java
    // name cleanUpOnExit and the member name cleanUp differ, and only the former is bound to the
    // Java class.
    capeOpenThermo.entry<void>(env, __LINE__, [](const Frame&) { CapeOpenThermo::cleanUp(); });
}

// Managers, packages and logs.

CAPEOPENTHERMO_NATIVE(jint, getNManagers)(JNIEnv* env, jclass, jobject h)
{
    return forward(env, __LINE__, &CapeOpenThermo::getNManagers, h);
}

CAPEOPENTHERMO_NATIVE(jstring, getManagerData)(JNIEnv* env, jclass, jobject h, jint m, jstring key)
{
    return forward(env, __LINE__, &CapeOpenThermo::getManagerData, h, m, key);
}

CAPEOPENTHERMO_NATIVE(jint, getManagerIndex)(JNIEnv* env, jclass, jobject h, jstring a, jstring b)
{
    // A failure also returns 0, so the number alone does not tell a failed call from a genuine 0.
    return forward(env, __LINE__, &CapeOpenThermo::getManagerIndex, h, a, b);
}

CAPEOPENTHERMO_NATIVE(jboolean, isCapeOpenManager)(JNIEnv* env, jclass, jobject h, jint m)
{
    // The declared type and the member's result have to fit together by hand: Java's array and
    // string types do not convert into each other in C++, but jint and jboolean are plain integers
    // and would convert silently.
    return forward(env, __LINE__, &CapeOpenThermo::isCapeOpenManager, h, m);
}

CAPEOPENTHERMO_NATIVE(jint, getNPackages)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &CapeOpenThermo::getNPackages, h, m);
}

CAPEOPENTHERMO_NATIVE(jstring, getPackageData)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring key)
{
    return forward(env, __LINE__, &CapeOpenThermo::getPackageData, h, m, p, key);
}

CAPEOPENTHERMO_NATIVE(void, createPackage)(JNIEnv* env, jclass, jobject h, jint m, jstring a, jstring b)
{
    // Shares its argument list with createPackageFromFile, so naming the wrong member in either
    // would still compile.
    forward(env, __LINE__, &CapeOpenThermo::createPackage, h, m, a, b);
}

CAPEOPENTHERMO_NATIVE(void, createPackageFromFile)(JNIEnv* env, jclass, jobject h, jint m, jstring a, jstring b)
{
    forward(env, __LINE__, &CapeOpenThermo::createPackageFromFile, h, m, a, b);
}

// Takes the same arguments as createPackageFromFile but returns a number to Java; its counterpart
// clearPackageFromPersistenceData takes one string instead of two.
CAPEOPENTHERMO_NATIVE(jint, createPackageFromPersistenceData)(JNIEnv* env, jclass, jobject h, jint m, jstring a, jstring b)
{
    return forward(env, __LINE__, &CapeOpenThermo::createPackageFromPersistenceData, h, m, a, b);
}

CAPEOPENTHERMO_NATIVE(void, clearPackageFromPersistenceData)(JNIEnv* env, jclass, jobject h, jint m, jstring a)
{
    forward(env, __LINE__, &CapeOpenThermo::clearPackageFromPersistenceData, h, m, a);
}

CAPEOPENTHERMO_NATIVE(void, savePackage)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a)
{
    // savePackage, setPackageName, addToLog and setModel all pass two numbers and one string, so
    // the member name is the one thing that sets these calls apart.
    forward(env, __LINE__, &CapeOpenThermo::savePackage, h, m, p, a);
}

CAPEOPENTHERMO_NATIVE(void, setPackageName)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring name)
{
    forward(env, __LINE__, &CapeOpenThermo::setPackageName, h, m, p, name);
}

CAPEOPENTHERMO_NATIVE(void, removePackage)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    forward(env, __LINE__, &CapeOpenThermo::removePackage, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getLog)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    // The member's return type decides through JavaResult which Java type is built; a change of
    // that type in CapeOpenThermo shows up here as a compile error unless it still maps to an
    // object array.
    return forward(env, __LINE__, &CapeOpenThermo::getLog, h, m, p);
}

CAPEOPENTHERMO_NATIVE(void, clearLog)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    forward(env, __LINE__, &CapeOpenThermo::clearLog, h, m, p);
}

CAPEOPENTHERMO_NATIVE(void, addToLog)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a)
{
    forward(env, __LINE__, &CapeOpenThermo::addToLog, h, m, p, a);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, checkCalculator)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::checkCalculator, h, m, p);
}

// Compounds, phases and properties.

CAPEOPENTHERMO_NATIVE(jint, getNPhases)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getNPhases, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jint, getNCompounds)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getNCompounds, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jint, getNProps)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a)
{
    return forward(env, __LINE__, &CapeOpenThermo::getNProps, h, m, p, a);
}

CAPEOPENTHERMO_NATIVE(jstring, getPhaseData)(JNIEnv* env, jclass, jobject h, jint m, jint p, jint phase, jstring key)
{
    // The number stands before the string, whereas getProp has the string first. Arguments are
    // matched by position, so the order has to follow the member's parameter list, not the
    // neighbouring native.
    return forward(env, __LINE__, &CapeOpenThermo::getPhaseData, h, m, p, phase, key);
}

CAPEOPENTHERMO_NATIVE(jstring, getCompoundData)(JNIEnv* env, jclass, jobject h, jint m, jint p, jint compound, jstring key)
{
    return forward(env, __LINE__, &CapeOpenThermo::getCompoundData, h, m, p, compound, key);
}

CAPEOPENTHERMO_NATIVE(jstring, getProp)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jint property)
{
    return forward(env, __LINE__, &CapeOpenThermo::getProp, h, m, p, a, property);
}

CAPEOPENTHERMO_NATIVE(jstring, getPropUnit)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b, jstring c)
{
    // Three strings in a row, as in evalConstant: the compiler cannot tell a, b and c apart, so
    // their order must be kept through to the member.
    return forward(env, __LINE__, &CapeOpenThermo::getPropUnit, h, m, p, a, b, c);
}

CAPEOPENTHERMO_NATIVE(jstring, evalConstant)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b, jstring c)
{
    return forward(env, __LINE__, &CapeOpenThermo::evalConstant, h, m, p, a, b, c);
}

CAPEOPENTHERMO_NATIVE(jstring, getCompoundPropertyInfo)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b)
{
    return forward(env, __LINE__, &CapeOpenThermo::getCompoundPropertyInfo, h, m, p, a, b);
}

CAPEOPENTHERMO_NATIVE(jstring, getCompoundPropertyCorrelationComment)(JNIEnv* env, jclass, jobject h, jint m, jint p,
                                                                      jstring a, jstring b, jstring c)
{
    // __LINE__ stands in the body, below the wrapped signature, so the reported line is that of
    // the call.
    return forward(env, __LINE__, &CapeOpenThermo::getCompoundPropertyCorrelationComment, h, m, p, a, b, c);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getCompounds)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getCompounds, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getPhases)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getPhases, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getCompoundRealProperties)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getCompoundRealProperties, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getCompoundStringProperties)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getCompoundStringProperties, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllCompounds)(JNIEnv* env, jclass, jobject h, jint m, jstring a)
{
    // Passes one number where getCompounds passes two; the count check in forward rejects an added
    // or forgotten one.
    return forward(env, __LINE__, &CapeOpenThermo::getAllCompounds, h, m, a);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllowedCompoundCorrelationProperties)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getAllowedCompoundCorrelationProperties, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllCompoundsInformation)(JNIEnv* env, jclass, jobject h, jint m, jstring a,
                                                                jobjectArray keys)
{
    // The Java string array is converted as a whole before the member runs, so a failure in an
    // element leaves the component uncalled.
    return forward(env, __LINE__, &CapeOpenThermo::getAllCompoundsInformation, h, m, a, keys);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getOneTwoPhaseFunctions)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a,
                                                             jintArray first, jintArray second)
{
    // The two int arrays are inputs only: forward has no step that writes values back into them,
    // and results reach Java through the returned array.
    return forward(env, __LINE__, &CapeOpenThermo::getOneTwoPhaseFunctions, h, m, p, a, first, second);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getFlashFunNameUnitDescr)(JNIEnv* env, jclass, jobject h, jint m, jint p,
                                                              jobjectArray first, jobjectArray second, jobjectArray third,
                                                              jstring t1, jstring t2, jstring t3, jstring t4, jstring t5,
                                                              jstring t6)
{
    // The longest list in the class: m, p, three arrays and six strings make eleven arguments,
    // which the check in forward compares with the member's parameters. It finds a missing string
    // but not t3 and t4 exchanged.
    return forward(env, __LINE__, &CapeOpenThermo::getFlashFunNameUnitDescr, h, m, p, first, second, third, t1, t2, t3,
                   t4, t5, t6);
}

// The spelling of the name is part of the exported symbol, so renaming it here requires the same
// change in the Java declaration.
CAPEOPENTHERMO_NATIVE(jdoubleArray, getTDepProperyLimits)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b)
{
    return forward(env, __LINE__, &CapeOpenThermo::getTDepProperyLimits, h, m, p, a, b);
}

CAPEOPENTHERMO_NATIVE(void, addCompounds)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jobjectArray compounds)
{
    // Has a string between the numbers and the list, which removeCompounds does not; the two calls
    // are not interchangeable copies.
    forward(env, __LINE__, &CapeOpenThermo::addCompounds, h, m, p, a, compounds);
}

CAPEOPENTHERMO_NATIVE(void, removeCompounds)(JNIEnv* env, jclass, jobject h, jint m, jint p, jobjectArray compounds)
{
    forward(env, __LINE__, &CapeOpenThermo::removeCompounds, h, m, p, compounds);
}

CAPEOPENTHERMO_NATIVE(void, setPhases)(JNIEnv* env, jclass, jobject h, jint m, jint p, jobjectArray first,
                                       jobjectArray second)
{
    // Both arrays have the same type, so first and second must keep the member's order; they are
    // also converted in that order.
    forward(env, __LINE__, &CapeOpenThermo::setPhases, h, m, p, first, second);
}

CAPEOPENTHERMO_NATIVE(jboolean, isPhaseEquilibriumSupported)(JNIEnv* env, jclass, jobject h, jint m, jint p,
                                                             jobjectArray first, jobjectArray second, jstring a)
{
    // false stands for a negative answer of the member as well as for a failed call.
    return forward(env, __LINE__, &CapeOpenThermo::isPhaseEquilibriumSupported, h, m, p, first, second, a);
}

// Models and binary parameters.

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllModels)(JNIEnv* env, jclass, jobject h, jint m)
{
    return forward(env, __LINE__, &CapeOpenThermo::getAllModels, h, m);
}

CAPEOPENTHERMO_NATIVE(jstring, getModel)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getModel, h, m, p);
}

CAPEOPENTHERMO_NATIVE(void, setModel)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring model)
{
    // Counterpart of getModel with the same two numbers; the new text comes last, as in the other
    // setters with a value.
    forward(env, __LINE__, &CapeOpenThermo::setModel, h, m, p, model);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllowedModelParams)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getAllowedModelParams, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jstring, getModelParamValue)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring parameter)
{
    return forward(env, __LINE__, &CapeOpenThermo::getModelParamValue, h, m, p, parameter);
}

CAPEOPENTHERMO_NATIVE(void, setModelParam)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring parameter, jstring value)
{
    // The value travels as text, just as getModelParamValue returns text, so no number is parsed
    // or formatted on this side.
    forward(env, __LINE__, &CapeOpenThermo::setModelParam, h, m, p, parameter, value);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllowedModelParamValues)(JNIEnv* env, jclass, jobject h, jint m, jint p,
                                                                jstring parameter)
{
    return forward(env, __LINE__, &CapeOpenThermo::getAllowedModelParamValues, h, m, p, parameter);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getAllBinaryParameterTypes)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    return forward(env, __LINE__, &CapeOpenThermo::getAllBinaryParameterTypes, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jobjectArray, getUsedBinaryParamaterTypes)(JNIEnv* env, jclass, jobject h, jint m, jint p)
{
    // The Java name and the member name are spelled differently. The symbol must follow the Java
    // declaration and the member pointer the C++ class, so aligning one with the other breaks the
    // link or the build.
    return forward(env, __LINE__, &CapeOpenThermo::getUsedBinaryParameterTypes, h, m, p);
}

CAPEOPENTHERMO_NATIVE(jstring, getBinaryParameterTypeUnitOfMeasure)(JNIEnv* env, jclass, jobject h, jint m, jint p,
                                                                    jstring type)
{
    return forward(env, __LINE__, &CapeOpenThermo::getBinaryParameterTypeUnitOfMeasure, h, m, p, type);
}

CAPEOPENTHERMO_NATIVE(jboolean, isBinaryParameterTypeSymmetric)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring type)
{
    // This native and the next two have identical signatures and differ in the member name alone,
    // so a copied line with the old name would compile and answer the wrong question.
    return forward(env, __LINE__, &CapeOpenThermo::isBinaryParameterTypeSymmetric, h, m, p, type);
}

CAPEOPENTHERMO_NATIVE(jboolean, isBinaryParameterTypeDiagonal)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring type)
{
    return forward(env, __LINE__, &CapeOpenThermo::isBinaryParameterTypeDiagonal, h, m, p, type);
}

CAPEOPENTHERMO_NATIVE(jboolean, isBinaryParameterTypeRequired)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring type)
{
    return forward(env, __LINE__, &CapeOpenThermo::isBinaryParameterTypeRequired, h, m, p, type);
}

CAPEOPENTHERMO_NATIVE(jstring, getBinaryParameter)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b,
                                                   jstring c)
{
    // The three strings correspond by position to the first three of setBinaryParameter; a change
    // of order in one has to be made in the other.
    return forward(env, __LINE__, &CapeOpenThermo::getBinaryParameter, h, m, p, a, b, c);
}

CAPEOPENTHERMO_NATIVE(void, setBinaryParameter)(JNIEnv* env, jclass, jobject h, jint m, jint p, jstring a, jstring b,
                                                jstring c, jstring value)
{
    // Passes six arguments: the two numbers, the three strings that getBinaryParameter also takes,
    // and the value last. All four strings have one type, so a misplaced value would not be
    // noticed by the compiler.
    forward(env, __LINE__, &CapeOpenThermo::setBinaryParameter, h, m, p, a, b, c, value);
}

#undef CAPEOPENTHERMO_NATIVE

}  // namespace tqjni::capeopenthermojni
