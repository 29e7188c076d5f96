// Natives of com.tolvex.nativejni.xmesh.Xmesh: post evaluation on the model, its temporary
// databases and constants, spline approximation and the decomposition of edges into chains. The
// evaluations bind the run before the model lock, which they hold around the call only.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/prop.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"
#include "xmesh/xmeshnative.h"

#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::xmeshpost {

using tqjni::xmesh::CallRun;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;
using tqjni::xmesh::underModelLock;
using vnbase::Prop;

namespace {

using PostEvalTexts = std::vector<std::string>;

PostEvalTexts postEvalTextsOf(JNIEnv* env, jobjectArray texts) { return tqjni::nativeOf(env, texts, vnbase::jVStr2CppVStr); }

// Calls evaluate(run) under the model lock, run being the run handle's run bound to the runnable,
// or a fresh one for a null handle or one without run; the run is bound before the lock is taken.
template <typename Evaluate>
void evaluateUnderLock(JNIEnv* env, const Xmesh& xmesh, jobject runnable, jobject runHandle, Evaluate&& evaluate)
{
    CallRun run(env, runHandle, runnable, false);
    underModelLock(xmesh, [&] { evaluate(run.run()); });
}

// The three result arrays of postMinMax and the vectors made with their lengths.
struct MinMaxResults {
    std::array<jdoubleArray, 3> arrays;
    std::array<std::size_t, 3> lengths{};
    std::array<std::vector<double>, 3> vectors;
};

// A null array fails with "Internal_error_JNI" before any length is read.
MinMaxResults minMaxResultsOf(const Frame& frame, std::array<jdoubleArray, 3> arrays)
{
    for (jdoubleArray array : arrays)
        if (!array) throw vnbase::Exception(frame.site.file, frame.site.line, "Internal_error_JNI");
    MinMaxResults results;
    results.arrays = arrays;
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        results.lengths[k] = static_cast<std::size_t>(frame.env->GetArrayLength(arrays[k]));
        results.vectors[k].assign(results.lengths[k], 0.0);
    }
    return results;
}

// Pins the arrays in order and copies each vector into its array from index 0, no further than
// the array's end; the pins end in reverse order, writing the values back.
void copyMinMaxResults(JNIEnv* env, const MinMaxResults& results)
{
    std::array<std::optional<jdoubleArrayRH>, 3> pinned;
    for (std::size_t k = 0; k < pinned.size(); ++k) pinned[k].emplace(env, results.arrays[k], nullptr, 0);
    for (std::size_t k = 0; k < pinned.size(); ++k) {
        const std::vector<double>& values = results.vectors[k];
        std::copy_n(values.begin(), std::min(values.size(), results.lengths[k]), pinned[k]->get());
    }
}

}  // namespace

XMESH_NATIVE(void, postEval)(JNIEnv* env, jclass, jobject model, jobjectArray names, jobject props, jobject post,
                             jobject runnable, jobject runHandle)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        const std::shared_ptr<PostData>& data = frame.required<PostData>(post);
        const PostEvalTexts nameList = postEvalTextsOf(env, names);
        evaluateUnderLock(env, xmesh, runnable, runHandle,
                          [&](vnutil::RunInfo& run) { xmesh.postEval(nameList, propPointer, data, run); });
    });
}

XMESH_NATIVE(void, postCoord)(JNIEnv* env, jclass, jobject model, jobject first, jobject second)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& firstPointer = frame.pointer<Prop>(first);
        std::shared_ptr<Prop>& secondPointer = frame.pointer<Prop>(second);
        underModelLock(xmesh, [&] { xmesh.postCoord(firstPointer, secondPointer); });
    });
}

XMESH_NATIVE(void, postParticlePlot)(JNIEnv* env, jclass, jobject model, jobject props, jobject post, jobject runnable,
                                     jobject runHandle)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        const std::shared_ptr<PostData>& data = frame.required<PostData>(post);
        evaluateUnderLock(env, xmesh, runnable, runHandle,
                          [&](vnutil::RunInfo& run) { xmesh.postParticlePlot(propPointer, data, run); });
    });
}

// The arrays receive the vectors' values while the model is still locked; a failed call leaves
// them untouched.
XMESH_NATIVE(void, postMinMax)(JNIEnv* env, jclass, jobject model, jobjectArray first, jobjectArray second,
                               jobject props, jdoubleArray minima, jdoubleArray maxima, jdoubleArray third,
                               jobject runnable, jobject runHandle)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        const PostEvalTexts firstList = postEvalTextsOf(env, first);
        const PostEvalTexts secondList = postEvalTextsOf(env, second);
        MinMaxResults results = minMaxResultsOf(frame, {minima, maxima, third});
        evaluateUnderLock(env, xmesh, runnable, runHandle, [&](vnutil::RunInfo& run) {
            xmesh.postMinMax(firstList, secondList, propPointer, results.vectors[0], results.vectors[1],
                             results.vectors[2], run);
            copyMinMaxResults(env, results);
        });
    });
}

namespace {

using XmeshPostSummation = void (Xmesh::*)(const PostEvalTexts&, std::shared_ptr<Prop>&, std::shared_ptr<Prop>&,
                                           vnutil::RunInfo&);

// postInt and postSum: the list, the two handles' own pointers in Java order, the run.
void sumPostOnModel(JNIEnv* env, int line, XmeshPostSummation summation, jobject model, jobjectArray names,
                    jobject first, jobject second, jobject runnable, jobject runHandle)
{
    modelEntry<void>(env, line, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& firstPointer = frame.pointer<Prop>(first);
        std::shared_ptr<Prop>& secondPointer = frame.pointer<Prop>(second);
        const PostEvalTexts nameList = postEvalTextsOf(env, names);
        evaluateUnderLock(env, xmesh, runnable, runHandle,
                          [&](vnutil::RunInfo& run) { (xmesh.*summation)(nameList, firstPointer, secondPointer, run); });
    });
}

}  // namespace

XMESH_NATIVE(void, postInt)(JNIEnv* env, jclass, jobject model, jobjectArray names, jobject first, jobject second,
                            jobject runnable, jobject runHandle)
{
    sumPostOnModel(env, __LINE__, &Xmesh::postInt, model, names, first, second, runnable, runHandle);
}

XMESH_NATIVE(void, postSum)(JNIEnv* env, jclass, jobject model, jobjectArray names, jobject first, jobject second,
                            jobject runnable, jobject runHandle)
{
    sumPostOnModel(env, __LINE__, &Xmesh::postSum, model, names, first, second, runnable, runHandle);
}

XMESH_NATIVE(jint, createTempDatabase)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::none,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).createTempDatabase(); });
}

XMESH_NATIVE(void, disposeTempDatabase)(JNIEnv* env, jclass, jobject model, jint number)
{
    modelEntry<void>(env, __LINE__, Guard::none,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).disposeTempDatabase(number); });
}

// The two strings reach the model first, the number last.
XMESH_NATIVE(void, setTempExpr)(JNIEnv* env, jclass, jobject model, jint number, jstring name, jstring value)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const std::string nameText = tqjni::narrowText(env, name);
        const std::string valueText = tqjni::narrowText(env, value);
        xmesh.xSetConst(nameText, valueText, number);
    });
}

XMESH_NATIVE(void, createSplineApproximation)(JNIEnv* env, jclass, jobject model, jobject first, jobject second)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& firstSet = frame.object<Prop>(first);
        Prop& secondSet = frame.object<Prop>(second);
        underModelLock(xmesh, [&] { xmesh.createSplineApproximation(firstSet, secondSet); });
    });
}

// Two rows, the first and the second members of the pairs in pair order; null arrays are empty lists.
XMESH_NATIVE(jobjectArray, decomposeEdgesToChainsN)(JNIEnv* env, jclass, jintArray first, jintArray second,
                                                    jboolean flag)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::none, [&](const Frame&) {
        const auto firstList = tqjni::fromJava<std::vector<int>>(env, first);
        const auto secondList = tqjni::fromJava<std::vector<int>>(env, second);
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> scratch;
        Xmesh::decomposeEdgesToChains(pairs, scratch, firstList, secondList, flag != JNI_FALSE);
        std::vector<std::vector<int>> rows(2);
        for (std::vector<int>& row : rows) row.reserve(pairs.size());
        for (const auto& [from, to] : pairs) {
            rows[0].push_back(from);
            rows[1].push_back(to);
        }
        return toJavaNew(env, rows);
    });
}

}  // namespace tqjni::xmeshpost
