// Natives of com.tolvex.nativejni.xmesh.Solution: the solution handle (a heap
// std::shared_ptr<Solution>), shared with proxies, and the solution's case, type, flags, sizes,
// exchange sets, parameter names and units, t-list and tag list. No entry holds a guard.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "xmesh/solutionnative.h"
#include "frame/xmeshentry.h"

#include "tqsolver/solution.h"

#include <jni.h>

#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::solution {

using tqjni::nativeOf;
using tqjni::xmesh::Frame;
using vnbase::Prop;

namespace {

constexpr const char* source = "Solution";

// Each native runs its body through entry and passes its own __LINE__, so the macro has to stay at
// the call site. Inside a shared helper it would give the helper's line for all callers.
constexpr tqjni::xmesh::EntryClass solutionClass{source, tqjni::xmesh::Guard::none};

// A Java int as an index of the solver library, with its sign: -1 is the largest index.
std::size_t indexOf(jint value) { return static_cast<std::size_t>(value); }

// One part of every value of every t-list entry, the entries one after another; the t-list is
// read through a copy whose entries share their data with the solution's.
template <typename Part>
jdoubleArray tListParts(JNIEnv* env, const Solution& solution, Part part)
{
    const std::vector<Vector> tList = solution.getTList();
    // The values are flattened without marks between entries. Entries of 2 and 3 values give five
    // doubles, and Java cannot tell from the array where the second entry starts.
    std::vector<double> values;
    for (const Vector& entry : tList) {
        // Both callers' lambdas take a std::complex<double>, so the same loop serves the real and
        // the imaginary parts and keeps both arrays in the same order.
        for (std::size_t j = 0; j < entry.size(); ++j) values.push_back(part(entry.get(j)));
    }
    return toJavaNew(env, values);
}

}  // namespace

// The solution is made with the call's reference to the Java object before the handle is read; a
// handle that holds one keeps it, and the new solution dies.
SOLUTION_NATIVE(void, createSolution)(JNIEnv* env, jclass, jobject handle, jobject javaSolution)
{
    // In JNI, javaSolution is a local reference, valid only until this native returns and only on
    // the calling thread.
    solutionClass.entry<void>(env, __LINE__,
                        [&](const Frame&) { tqjni::xmesh::create(env, handle, std::make_shared<Solution>(javaSolution)); });
}

// Drops this handle's share only. The solution itself dies with its last std::shared_ptr, so a
// proxy that still shares it keeps it alive.
SOLUTION_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<Solution>(env, handle); });
}

SOLUTION_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::initProxy<Solution>(env, handle, proxy); });
}

SOLUTION_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    solutionClass.entry<void>(env, __LINE__,
                        [&](const Frame& frame) { tqjni::xmesh::updateFromProxy<Solution>(frame, handle, proxy); });
}

SOLUTION_NATIVE(jboolean, isInitialized)(JNIEnv* env, jclass, jobject handle)
{
    // The explicit jboolean return type converts inside the lambda. Without it the lambda would
    // return whatever type initialized() has, rather than the JNI type.
    return solutionClass.entry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        return frame.object<Solution>(handle).initialized();
    });
}

SOLUTION_NATIVE(void, setFinished)(JNIEnv* env, jclass, jobject handle, jboolean finished)
{
    // The flag is a plain member written directly, with no setter in between. Comparing with
    // JNI_FALSE makes each nonzero jboolean count as true, so 2 sets it just as 1 does.
    solutionClass.entry<void>(env, __LINE__,
                        [&](const Frame& frame) { frame.object<Solution>(handle).finished = finished != JNI_FALSE; });
}

// The three below work on the solution that the target already holds.
SOLUTION_NATIVE(void, getClearedSolution)(JNIEnv* env, jclass, jobject handle, jobject target)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        // The target is looked up after the source, so a failure on the source handle ends the
        // call before the target is touched.
        solution.getClearedSolution(frame.required<Solution>(target));
    });
}

SOLUTION_NATIVE(void, getSolutionMeta)(JNIEnv* env, jclass, jobject handle, jobject target)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        solution.getSolutionMeta(frame.required<Solution>(target));
    });
}

SOLUTION_NATIVE(void, copySolutionMetaTo)(JNIEnv* env, jclass, jobject handle, jobject target)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.copySolutionMetaTo(frame.required<Solution>(target));
    });
}

SOLUTION_NATIVE(jint, getMCase)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jint>(env, __LINE__, [&](const Frame& frame) { return frame.object<Solution>(handle).getMCase(); });
}

SOLUTION_NATIVE(void, setMCase)(JNIEnv* env, jclass, jobject handle, jint mcase)
{
    // The number is passed on unchanged; no range is checked on this side.
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) { frame.object<Solution>(handle).setMCase(mcase); });
}

SOLUTION_NATIVE(jboolean, isComplex)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        return frame.object<Solution>(handle).isComplex();
    });
}

SOLUTION_NATIVE(jint, getType)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jint>(env, __LINE__, [&](const Frame& frame) {
        // Java receives the type as a bare number, so the numeric values are part of the interface
        // with the Java class. Renumbering them changes what existing Java code reads.
        return static_cast<jint>(frame.object<Solution>(handle).getType());
    });
}

// getU is overloaded in Java, so JNI needs the argument signature after the double underscore. In
// it "_" stands for "/" and "_2" for ";", so each "Lcom_tolvex_nativejni_CPointer_2" is one
// CPointer argument. If the Java parameters change, this name must change too, or the method no
// longer links.
SOLUTION_NATIVE(void, getU__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass,
                                                                                             jobject handle, jobject full)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        // Works on the FullSol that the second handle already holds; this native creates none and
        // does not change which object the handle holds.
        solution.getU(frame.object<FullSol>(full));
    });
}

// The final "I" in the name is the extra int argument, the only difference from the overload
// above.
SOLUTION_NATIVE(void, getU__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2I)(JNIEnv* env, jclass,
                                                                                              jobject handle,
                                                                                              jobject full, jint number)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        // The last argument is fixed to false, so Java callers have no way to choose it.
        solution.getU(frame.object<FullSol>(full), number, false);
    });
}

SOLUTION_NATIVE(jlong, getNU)(JNIEnv* env, jclass, jobject handle, jint field)
{
    return solutionClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) {
        // Field 2 is passed as 2, while a negative field wraps: with a 64-bit size_t, -2 becomes
        // 18446744073709551614. A negative number therefore reaches the solution as a huge index.
        return static_cast<jlong>(frame.object<Solution>(handle).getNU(indexOf(field)));
    });
}

SOLUTION_NATIVE(jlong, getNGdofFull)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) {
        // Returned as jlong because a count above 2147483647 would not fit a jint.
        return static_cast<jlong>(frame.object<Solution>(handle).getNGdofFull());
    });
}

// The three below hand the property handle's own pointer, which the operation may replace.
SOLUTION_NATIVE(void, getSize)(JNIEnv* env, jclass, jobject handle, jobject props)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        // The handle's std::shared_ptr is passed itself, not a copy. With a local copy, a
        // replacement made by the operation would be lost when the call ends and Java would still
        // see the old properties.
        solution.getSize(frame.pointer<Prop>(props));
    });
}

// -1 on failure.
SOLUTION_NATIVE(jint, getSolSize)(JNIEnv* env, jclass, jobject handle)
{
    // The result travels through this captured variable instead of entry's return value, so the
    // failure value is set here. If the handle lookup or getSolSize throws, the assignment never
    // happens and -1 remains; a size of 4 overwrites it with 4.
    jint size = -1;
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) { size = frame.object<Solution>(handle).getSolSize(); });
    return size;
}

SOLUTION_NATIVE(void, getExch)(JNIEnv* env, jclass, jobject handle, jobject props)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        solution.getExch(frame.pointer<Prop>(props));
    });
}

SOLUTION_NATIVE(void, setExch)(JNIEnv* env, jclass, jobject handle, jobject props)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.setExch(frame.pointer<Prop>(props));
    });
}

SOLUTION_NATIVE(jobjectArray, getPName)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        const std::vector<std::string> names = frame.object<Solution>(handle).getPName();
        // Java gets a new array, so changing its elements does not rename anything in the
        // solution; that takes a call to setPName.
        return toJavaNew(env, names);
    });
}

SOLUTION_NATIVE(jobjectArray, getPUnit)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        const std::vector<std::string> units = frame.object<Solution>(handle).getPUnit();
        return toJavaNew(env, units);
    });
}

// The array is converted before the handle is read; a null array is an empty list.
SOLUTION_NATIVE(void, setPName)(JNIEnv* env, jclass, jobject handle, jobjectArray names)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const auto list = nativeOf(env, names, vnbase::jVStr2CppVStr);
        // Reached only once the whole array has been converted, so a conversion that throws leaves
        // the solution's names as they were.
        frame.object<Solution>(handle).setPNameDangerous(list);
    });
}

SOLUTION_NATIVE(void, setPUnit)(JNIEnv* env, jclass, jobject handle, jobjectArray units)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        // Same order as in setPName: the array first, then the handle, with a null array again
        // giving an empty list.
        const auto list = nativeOf(env, units, vnbase::jVStr2CppVStr);
        frame.object<Solution>(handle).setPUnitDangerous(list);
    });
}

SOLUTION_NATIVE(jlong, sizeTList)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) {
        // This is the solution's own count, not the length of the getTListRe array, which grows
        // with the number of values in each entry.
        return static_cast<jlong>(frame.object<Solution>(handle).sizeTList());
    });
}

SOLUTION_NATIVE(jdoubleArray, getTListRe)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        // Pairs by position with getTListIm: values 1+2i and 3 give 1, 3 here and 2, 0 there. Each
        // call reads the t-list anew, so the pairing holds only if the solution is unchanged
        // between the two calls.
        return tListParts(env, frame.object<Solution>(handle), [](std::complex<double> value) { return value.real(); });
    });
}

SOLUTION_NATIVE(jdoubleArray, getTListIm)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        return tListParts(env, frame.object<Solution>(handle), [](std::complex<double> value) { return value.imag(); });
    });
}

SOLUTION_NATIVE(jdoubleArray, getTagListRe)(JNIEnv* env, jclass, jobject handle, jint kind, jint index)
{
    return solutionClass.entry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        // The kind is passed as it came, but the index goes through indexOf, so -1 asks for the
        // largest index.
        const std::vector<std::complex<double>> tags = frame.object<Solution>(handle).getTag(kind, indexOf(index));
        std::vector<double> parts;
        // The final length is known here, unlike in tListParts, so one allocation is enough.
        parts.reserve(tags.size());
        // Imaginary parts are dropped: tags 5+1i and 6 give 5 and 6.
        for (const std::complex<double>& tag : tags) parts.push_back(tag.real());
        return toJavaNew(env, parts);
    });
}

SOLUTION_NATIVE(void, setTagListRe)(JNIEnv* env, jclass, jobject handle, jint kind, jint index, jdouble value)
{
    // Converts the index exactly as getTagListRe does, so the same kind and index name the same
    // place in both. It takes a single real value, although the getter returns a list.
    solutionClass.entry<void>(env, __LINE__,
                        [&](const Frame& frame) { frame.object<Solution>(handle).setTagRe(kind, indexOf(index), value); });
}

}  // namespace tqjni::solution
