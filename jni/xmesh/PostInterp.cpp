// Natives of com.tolvex.nativejni.xmesh.PostInterp: an interpolator of post data on an extended-
// mesh model behind a handle (a heap std::shared_ptr<PostInterp>). The evaluations hold the model
// lock on the interpolator's model around their call.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"
#include "frame/xmeshentry.h"

#include "tqarray/array.h"
#include "tqsolver/fullsol.h"
#include "tqxmesh/postinterp.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace tqjni::postinterp {

using tqjni::xmesh::CallRun;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::underModelLock;
using vnbase::Prop;

namespace {

constexpr tqjni::xmesh::EntryClass postInterpShared{"PostInterp", Guard::shared};
constexpr tqjni::xmesh::EntryClass postInterpUnguarded{"PostInterp", Guard::none};

using PostInterpTexts = std::vector<std::string>;

PostInterpTexts postInterpTextsOf(JNIEnv* env, jobjectArray texts)
{
    return tqjni::nativeOf(env, texts, vnbase::jVStr2CppVStr);
}

// The Java rows of a point matrix, pinned for the call.
struct PostInterpRows {
    std::vector<std::shared_ptr<jdoubleArrayRH>> holders;
    std::vector<double*> pointers;
};

// Pins the rows of points, refusing before any element is read: a null array with rows other
// than 0, or a row count other than its length, with "Illegal_number_of_rows"; rows of unequal
// lengths, a negative column count, or with rows, more columns than the rows hold, with
// "Irregular_number_of_columns".
void pinPostInterpRows(const Frame& frame, jobjectArray points, int rows, int columns, PostInterpRows& pinned)
{
    if (!points && rows != 0) throw vnbase::Exception(frame.site.file, frame.site.line, "Illegal_number_of_rows");
    if (columns < 0) throw vnbase::Exception(frame.site.file, frame.site.line, "Irregular_number_of_columns");
    int found = 0;
    jdM2vdAH(frame.env, points, rows, pinned.holders, 0, pinned.pointers, found);
    if (rows > 0 && columns > found)
        throw vnbase::Exception(frame.site.file, frame.site.line, "Irregular_number_of_columns");
}

// The rows by columns matrix of the leading columns of each row, column-major; a size beyond what
// can be stored fails with std::bad_alloc.
Array<double, 2> postInterpMatrix(const std::vector<double*>& rowPointers, int rows, int columns)
{
    const std::size_t rowCount = static_cast<std::size_t>(rows);
    const std::size_t columnCount = static_cast<std::size_t>(columns);
    constexpr std::size_t elementLimit = (std::size_t{1} << 61) - 1;
    if (static_cast<double>(rows) * static_cast<double>(columns) > 0x1p64 || rowCount * columnCount >= elementLimit)
        throw std::bad_alloc();
    Array<double, 2> matrix(rowCount, columnCount);
    for (std::size_t i = 0; i < rowCount; ++i)
        for (std::size_t j = 0; j < columnCount; ++j) matrix(i, j) = rowPointers[i][j];
    return matrix;
}

}  // namespace

#define POSTINTERP_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_PostInterp_##name

// The handle then holds the interpolator the model returned; a handle that holds one keeps it and
// the call fails with "Internal_error_JNI". The matrix and the pinned rows end with the call.
POSTINTERP_NATIVE(void, createPostInterp)(JNIEnv* env, jclass, jobject interp, jobject model, jobject props,
                                          jobjectArray points, jint rows, jint columns)
{
    postInterpShared.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        PostInterpRows pinned;
        pinPostInterpRows(frame, points, rows, columns, pinned);
        const Array<double, 2> matrix = postInterpMatrix(pinned.pointers, rows, columns);
        tqjni::xmesh::create(env, interp, xmesh.createPostInterp(propPointer, matrix));
    });
}

POSTINTERP_NATIVE(void, setPoints)(JNIEnv* env, jclass, jobject interp, jobject post)
{
    postInterpUnguarded.entry<void>(env, __LINE__, [&](const Frame& frame) {
        PostInterp& interpolator = frame.object<PostInterp>(interp);
        interpolator.setPoints(frame.object<PostData>(post), 1, 5000);
    });
}

POSTINTERP_NATIVE(void, setVar)(JNIEnv* env, jclass, jobject interp, jstring name, jobject post)
{
    postInterpUnguarded.entry<void>(env, __LINE__, [&](const Frame& frame) {
        PostInterp& interpolator = frame.object<PostInterp>(interp);
        const PostData& data = frame.object<PostData>(post);
        interpolator.setVar(tqjni::narrowText(env, name), data);
    });
}

// The interpolator gets the run handle's cancel address, null for a fresh run, before the model
// is locked; it evaluates into a scratch solution made for the call.
POSTINTERP_NATIVE(void, eval)(JNIEnv* env, jclass, jobject interp, jobjectArray names, jobject props, jobject post,
                              jobject runnable, jobject runHandle)
{
    postInterpShared.entry<void>(env, __LINE__, [&](const Frame& frame) {
        PostInterp& interpolator = frame.object<PostInterp>(interp);
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        PostData& data = frame.object<PostData>(post);
        const PostInterpTexts nameList = postInterpTextsOf(env, names);
        CallRun run(env, runHandle, runnable, false);
        interpolator.setCancel(run.cancelAddress());
        FullSol scratch;
        underModelLock(interpolator.getModel(),
                       [&] { interpolator.eval(nameList, propPointer, scratch, data, run.run()); });
    });
}

namespace {

using PostInterpJacobian = void (PostInterp::*)(const std::vector<std::string>&, std::shared_ptr<Prop>&,
                                                std::shared_ptr<Prop>&);

// The interpolator's cancel address is cleared before the model is locked.
void evalPostInterpJacobian(JNIEnv* env, int line, PostInterpJacobian jacobian, jobject interp, jobjectArray names,
                            jobject first, jobject second)
{
    postInterpShared.entry<void>(env, line, [&](const Frame& frame) {
        PostInterp& interpolator = frame.object<PostInterp>(interp);
        std::shared_ptr<Prop>& firstPointer = frame.pointer<Prop>(first);
        std::shared_ptr<Prop>& secondPointer = frame.pointer<Prop>(second);
        const PostInterpTexts nameList = postInterpTextsOf(env, names);
        interpolator.setCancel(nullptr);
        underModelLock(interpolator.getModel(),
                       [&] { (interpolator.*jacobian)(nameList, firstPointer, secondPointer); });
    });
}

}  // namespace

POSTINTERP_NATIVE(void, evalJac)(JNIEnv* env, jclass, jobject interp, jobjectArray names, jobject first,
                                 jobject second)
{
    evalPostInterpJacobian(env, __LINE__, &PostInterp::evalJac, interp, names, first, second);
}

POSTINTERP_NATIVE(void, evalJac2)(JNIEnv* env, jclass, jobject interp, jobjectArray names, jobject first,
                                  jobject second)
{
    evalPostInterpJacobian(env, __LINE__, &PostInterp::evalJac2, interp, names, first, second);
}

POSTINTERP_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject interp)
{
    postInterpUnguarded.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<PostInterp>(env, interp); });
}

}  // namespace tqjni::postinterp
