// Natives of tqtest.bridge.PostFixture: data sets filled and read past the bridge, the recorder's
// tokens of sets and their members, the life of a set, proxies holding another kind of object,
// handles of other kinds, the handle-array converter, and calls of the bridge's entries from
// native code.
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "stubkit/recorder.h"
#include "tqutil/runinfo.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqmesh/mesh.h"
#include "tqpost/postdata.h"
#include "tqpost/postaberrationmaker.h"
#include "tqpost/postflowmaker.h"
#include "tqpost/postisomaker.h"
#include "tqpost/postspotdiagrammaker.h"

#include <jni.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

extern "C" {
jint Java_com_tolvex_nativejni_post_PostData_getNElemsT(JNIEnv*, jclass, jobject);
jdouble Java_com_tolvex_nativejni_post_PostData_getElemVolume(JNIEnv*, jclass, jobject);
jboolean Java_com_tolvex_nativejni_post_PostData_isEqualMesh(JNIEnv*, jclass, jobject, jobject, jdouble);
jstring Java_com_tolvex_nativejni_post_PostData_getDescription(JNIEnv*, jclass, jobject);
jlong Java_com_tolvex_nativejni_post_PostData_getSizeInMemory(JNIEnv*, jclass, jobject);
void Java_com_tolvex_nativejni_post_PostData_setD__Lcom_tolvex_nativejni_CPointer_2_3_3D_3IZ(JNIEnv*, jclass, jobject,
                                                                                            jobjectArray, jintArray, jboolean);
void Java_com_tolvex_nativejni_post_PostData_setDConditional(JNIEnv*, jclass, jobject, jdouble, jint, jintArray, jintArray,
                                                             jboolean);
jint Java_com_tolvex_nativejni_post_PostData_addPoint(JNIEnv*, jclass, jobject, jdoubleArray, jdoubleArray, jint);
void Java_com_tolvex_nativejni_post_PostData_removeNaNInfElems(JNIEnv*, jclass, jobject, jboolean, jboolean);
void Java_com_tolvex_nativejni_post_PostData_pack(JNIEnv*, jclass, jobject, jboolean, jboolean, jboolean, jboolean, jintArray);
void Java_com_tolvex_nativejni_post_PostData_smoothData(JNIEnv*, jclass, jobject, jintArray, jintArray, jboolean, jdouble);
void Java_com_tolvex_nativejni_post_PostData_boundary(JNIEnv*, jclass, jobject, jobject, jboolean, jboolean, jboolean, jboolean);
void Java_com_tolvex_nativejni_post_PostData_concatSolNum(JNIEnv*, jclass, jobject, jdoubleArray, jint, jint, jboolean,
                                                          jobjectArray, jint, jint);
void Java_com_tolvex_nativejni_post_PostData_concat__Lcom_tolvex_nativejni_CPointer_2_3Lcom_tolvex_nativejni_CPointer_2Z(
    JNIEnv*, jclass, jobject, jobjectArray, jboolean);
void Java_com_tolvex_nativejni_post_PostData_dataProjection(JNIEnv*, jclass, jobject, jintArray, jintArray, jboolean);
jdoubleArray Java_com_tolvex_nativejni_post_PostData_autoFocusRays(JNIEnv*, jclass, jobject, jdoubleArray, jdoubleArray, jint);
jdoubleArray Java_com_tolvex_nativejni_post_PostDataNum_integrate(JNIEnv*, jclass, jobject, jintArray, jboolean);
jdoubleArray Java_com_tolvex_nativejni_post_PostDataNum_integrateSecondMoments(JNIEnv*, jclass, jobject, jintArray);
jdoubleArray Java_com_tolvex_nativejni_post_PostDataNum_getNormalToPointCloud(JNIEnv*, jclass, jobject, jintArray);
jdoubleArray Java_com_tolvex_nativejni_post_PostDataNum_postGaussIntegrate(JNIEnv*, jclass, jobject, jobject, jintArray, jint);
void Java_com_tolvex_nativejni_post_PostDataMesh_wireframe(JNIEnv*, jclass, jobject, jobject, jobject, jint, jboolean);
void Java_com_tolvex_nativejni_post_PostDataParticle_sphereLineIntersections(JNIEnv*, jclass, jobject, jobject, jdoubleArray,
                                                                             jdouble, jintArray, jboolean);
void Java_com_tolvex_nativejni_post_PostDataTransformation_mirror(JNIEnv*, jclass, jobject, jobject, jobject, jdoubleArray,
                                                                  jdoubleArray, jintArray, jintArray, jboolean, jboolean);
void Java_com_tolvex_nativejni_post_PostIsoMaker_makeIso(JNIEnv*, jclass, jobject, jobject, jint, jintArray, jboolean, jobject,
                                                         jobject, jobject);
void Java_com_tolvex_nativejni_post_PostIsoMaker_makeIsoFilled(JNIEnv*, jclass, jobject, jobject, jint, jintArray, jboolean,
                                                               jobject, jobject, jobject);
void Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3IIIDDDDZZ(
    JNIEnv*, jclass, jobject, jobject, jintArray, jint, jint, jdouble, jdouble, jdouble, jdouble, jboolean, jboolean);
void Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2DDDDZZ(
    JNIEnv*, jclass, jobject, jobject, jdouble, jdouble, jdouble, jdouble, jboolean, jboolean);
jobjectArray Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationAverage(JNIEnv*, jclass, jobject, jintArray, jint);
jobjectArray Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationMinMax(JNIEnv*, jclass, jobject, jint, jint);
jobjectArray Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationSpotSizeRMS(JNIEnv*, jclass, jobject, jint);
jobjectArray Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationSpotSizeMax(JNIEnv*, jclass, jobject, jint);
jobjectArray Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationLocalCoords(JNIEnv*, jclass, jobject, jint);
void Java_com_tolvex_nativejni_post_PostDataTransformation_sectorField(JNIEnv*, jclass, jobject, jint, jboolean, jdoubleArray,
                                                                       jobjectArray, jint, jintArray, jintArray);
}

namespace {

constexpr vnbase::JniSite site(int line) { return {"postfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

PostData& setOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<PostData>(env, handle); }

std::mutex watchedSetsMutex;
std::vector<std::weak_ptr<PostData>> watchedSets;

// A persistent object that is not a data set.
class NotPostData : public vnbase::Serializable {
public:
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "NotPostData"; }
};

template <typename T>
std::string tokenOf(const std::shared_ptr<T>& pointer)
{
    return tqstub::detail::pointerToken(pointer.get());
}

// Clears a pending Java exception and tells whether there was one.
double pendingCleared(JNIEnv* env)
{
    const bool pending = env->ExceptionCheck();
    env->ExceptionClear();
    return pending ? 1 : 0;
}

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_PostFixture_##name

FIXTURE_NATIVE(void, fill)(JNIEnv* env, jclass, jobject handle, jobjectArray p, jobjectArray t, jobjectArray d,
                           jintArray grouping, jintArray elind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        PostData& set = setOf(env, handle);
        toCpp(env, p, set.getP());
        toCpp(env, t, set.getT());
        toCpp(env, d, set.getD());
        toCpp(env, grouping, set.getGrouping());
        toCpp(env, elind, set.getElind());
    });
}

// numbers: parthstart, parthmax, parttend.
FIXTURE_NATIVE(void, fillParticles)(JNIEnv* env, jclass, jobject handle, jdoubleArray parttime, jobjectArray partvel,
                                    jdoubleArray numbers, jint partmaxsteps, jintArray partstill)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        PostData& set = setOf(env, handle);
        toCpp(env, parttime, set.parttime);
        toCpp(env, partvel, set.partvel);
        const auto values = tqjni::fromJava<std::vector<double>>(env, numbers);
        set.parthstart = values.at(0);
        set.parthmax = values.at(1);
        set.parttend = values.at(2);
        set.partmaxsteps = partmaxsteps;
        toCpp(env, partstill, set.partstill);
    });
}

// The recorder's tokens of the containers of P, T, D, grouping, E, N and elind, space-separated.
FIXTURE_NATIVE(jstring, memberTokens)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const PostData& set = setOf(env, handle);
        const std::string tokens = tokenOf(set.P) + " " + tokenOf(set.T) + " " + tokenOf(set.D) + " " +
                                   tokenOf(set.grouping) + " " + tokenOf(set.E) + " " + tokenOf(set.N) + " " +
                                   tokenOf(set.elind);
        return toJavaNew(env, tokens);
    });
}

// The recorder's token of the handle's set, "null" for an empty workspace.
FIXTURE_NATIVE(jstring, token)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__),
                                     [&] { return toJavaNew(env, tokenOf(vnbase::getWorkspace<PostData>(env, handle))); });
}

FIXTURE_NATIVE(jint, watch)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        const std::lock_guard lock(watchedSetsMutex);
        watchedSets.push_back(vnbase::getWorkspace<PostData>(env, handle));
        return static_cast<jint>(watchedSets.size() - 1);
    });
}

FIXTURE_NATIVE(jboolean, alive)(JNIEnv*, jclass, jint watched)
{
    const std::lock_guard lock(watchedSetsMutex);
    return !watchedSets.at(static_cast<std::size_t>(watched)).expired();
}

// Gives the proxy's workspace an object that is not a data set.
FIXTURE_NATIVE(void, putOther)(JNIEnv* env, jclass, jobject proxy)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::make_shared<NotPostData>(); });
}

// The tokens of the list that the array becomes; a failure appends "key@file" to the part made.
FIXTURE_NATIVE(jobjectArray, convert)(JNIEnv* env, jclass, jobjectArray handles)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] {
        std::vector<std::shared_ptr<PostData>> sets{std::make_shared<PostData>(0, 0)};
        std::string failure;
        try {
            toCpp(env, handles, sets);
        } catch (const vnbase::Exception& e) {
            failure = e.getMessage(0) + "@" + e.getFile(0);
        }
        std::vector<std::string> tokens;
        for (const auto& set : sets) tokens.push_back(tokenOf(set));
        if (!failure.empty()) tokens.push_back(failure);
        return toJavaNew(env, tokens);
    });
}

// Calls getNElemsT, getElemVolume, isEqualMesh (with other), getDescription and getSizeInMemory,
// each armed to fail with kind first: {result, 1 if it left a Java exception pending} each,
// isEqualMesh as 0 or 1 and getDescription as 1 for null.
FIXTURE_NATIVE(jdoubleArray, failedResults)(JNIEnv* env, jclass, jclass postData, jobject handle, jobject other,
                                            jstring kind)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&] {
        const auto failure = tqjni::fromJava<std::string>(env, kind);
        std::vector<double> out;
        auto add = [&](double result) {
            out.push_back(result);
            out.push_back(pendingCleared(env));
        };
        tqstub::failOn("PostData::getNElemsT", failure);
        add(Java_com_tolvex_nativejni_post_PostData_getNElemsT(env, postData, handle));
        tqstub::failOn("PostData::getElemVolume", failure);
        add(Java_com_tolvex_nativejni_post_PostData_getElemVolume(env, postData, handle));
        tqstub::failOn("PostData::isEqualMesh", failure);
        add(Java_com_tolvex_nativejni_post_PostData_isEqualMesh(env, postData, handle, other, 0.5));
        tqstub::failOn("PostData::getDescription", failure);
        add(Java_com_tolvex_nativejni_post_PostData_getDescription(env, postData, handle) == nullptr ? 1 : 0);
        tqstub::failOn("PostData::getSizeInMemory", failure);
        add(static_cast<double>(Java_com_tolvex_nativejni_post_PostData_getSizeInMemory(env, postData, handle)));
        return toJavaNew(env, out);
    });
}

// Calls every entry that takes a boolean with each of them set to the byte flag, on h (and s and
// l where the entry takes them), with no arrays.
FIXTURE_NATIVE(void, callWithFlag)(JNIEnv* env, jclass, jclass postData, jobject h, jobject s, jobjectArray l, jint flag)
{
    const auto f = static_cast<jboolean>(flag);
    Java_com_tolvex_nativejni_post_PostData_setD__Lcom_tolvex_nativejni_CPointer_2_3_3D_3IZ(env, postData, h, nullptr, nullptr, f);
    Java_com_tolvex_nativejni_post_PostData_setDConditional(env, postData, h, 0.5, 1, nullptr, nullptr, f);
    Java_com_tolvex_nativejni_post_PostData_removeNaNInfElems(env, postData, h, f, f);
    Java_com_tolvex_nativejni_post_PostData_pack(env, postData, h, f, f, f, f, nullptr);
    Java_com_tolvex_nativejni_post_PostData_smoothData(env, postData, h, nullptr, nullptr, f, 0.5);
    Java_com_tolvex_nativejni_post_PostData_boundary(env, postData, h, s, f, f, f, f);
    Java_com_tolvex_nativejni_post_PostData_concatSolNum(env, postData, h, nullptr, 1, 2, f, nullptr, 0, 3);
    Java_com_tolvex_nativejni_post_PostData_concat__Lcom_tolvex_nativejni_CPointer_2_3Lcom_tolvex_nativejni_CPointer_2Z(
        env, postData, h, l, f);
    Java_com_tolvex_nativejni_post_PostData_dataProjection(env, postData, h, nullptr, nullptr, f);
}

// Calls addPoint and autoFocusRays armed to fail with kind: {result, 1 if it left a Java exception
// pending} each, autoFocusRays 1 for null.
FIXTURE_NATIVE(jdoubleArray, failedForwards)(JNIEnv* env, jclass, jclass postData, jobject h, jstring kind)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&] {
        const auto failure = tqjni::fromJava<std::string>(env, kind);
        std::vector<double> out;
        tqstub::failOn("PostData::addPoint", failure);
        out.push_back(Java_com_tolvex_nativejni_post_PostData_addPoint(env, postData, h, nullptr, nullptr, 1));
        out.push_back(pendingCleared(env));
        tqstub::failOn("PostData::autoFocusRays", failure);
        out.push_back(Java_com_tolvex_nativejni_post_PostData_autoFocusRays(env, postData, h, nullptr, nullptr, 1) == nullptr ? 1 : 0);
        out.push_back(pendingCleared(env));
        return toJavaNew(env, out);
    });
}

namespace {

// Calls visit with the shared pointer of a handle of the kind "prop", "mesh", "carrier" or of a
// maker, "iso", "flow", "aberration" or "spot".
template <typename Visit>
void withObjectOf(JNIEnv* env, jobject handle, const std::string& kind, Visit&& visit)
{
    if (kind == "prop")
        visit(vnbase::getWorkspace<vnbase::Prop>(env, handle));
    else if (kind == "mesh")
        visit(vnbase::getWorkspace<Mesh>(env, handle));
    else if (kind == "carrier")
        visit(vnbase::getWorkspace<vndatacarrier::PostDataObject>(env, handle));
    else if (kind == "iso")
        visit(vnbase::getWorkspace<PostIsoMaker>(env, handle));
    else if (kind == "flow")
        visit(vnbase::getWorkspace<PostFlowMaker>(env, handle));
    else if (kind == "aberration")
        visit(vnbase::getWorkspace<PostAberrationMaker>(env, handle));
    else if (kind == "spot")
        visit(vnbase::getWorkspace<PostSpotDiagramMaker>(env, handle));
    else
        throw std::invalid_argument("no handle kind " + kind);
}

}  // namespace

// Gives the handle a new object of the kind, or an empty pointer of it.
FIXTURE_NATIVE(void, newObject)(JNIEnv* env, jclass, jobject handle, jstring kindName, jboolean empty)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const auto kind = tqjni::fromJava<std::string>(env, kindName);
        if (kind == "prop")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<vnbase::Prop>());
        else if (kind == "mesh")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<Mesh>(2));
        else if (kind == "carrier")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<vndatacarrier::PostDataObject>());
        else if (kind == "iso")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<PostIsoMaker>(nullptr));
        else if (kind == "flow")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<PostFlowMaker>(nullptr));
        else if (kind == "aberration")
            vnbase::storeNewWorkspace(env, handle, empty ? nullptr : std::make_shared<PostAberrationMaker>(nullptr));
        else if (kind == "spot")
            vnbase::storeNewWorkspace(env, handle,
                                      empty ? nullptr : std::make_shared<PostSpotDiagramMaker>(nullptr, 0, 0, 0, 0, false, false));
        else
            throw std::invalid_argument("no handle kind " + kind);
    });
}

FIXTURE_NATIVE(void, freeObject)(JNIEnv* env, jclass, jobject handle, jstring kindName)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const auto kind = tqjni::fromJava<std::string>(env, kindName);
        withObjectOf(env, handle, kind, [&](auto& pointer) {
            using Object = typename std::remove_reference_t<decltype(pointer)>::element_type;
            vnbase::cleanupWorkspace<Object>(env, handle);
        });
    });
}

// "token shares": the recorder's token of the object of a handle of the kind and the number of
// shared pointers that hold it; kind "run" gives the token of a run handle's run alone.
FIXTURE_NATIVE(jstring, objectOf)(JNIEnv* env, jclass, jobject handle, jstring kindName)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const auto kind = tqjni::fromJava<std::string>(env, kindName);
        if (kind == "run") return toJavaNew(env, tqstub::detail::pointerToken(&vnbase::workspaceOf<vnutil::RunInfo>(env, handle)));
        std::string text;
        withObjectOf(env, handle, kind, [&](auto& pointer) { text = tokenOf(pointer) + " " + std::to_string(pointer.use_count()); });
        return toJavaNew(env, text);
    });
}

namespace {

// Calls that return a Java array, each made with its operation armed to fail with one kind: {1 if
// it returned null, 1 if it left a Java exception pending} per call.
class FailedCalls {
public:
    FailedCalls(JNIEnv* env, jstring kind) : env_(env), kind_(tqjni::fromJava<std::string>(env, kind)) {}

    template <typename Call>
    void operator()(const char* op, Call call)
    {
        tqstub::failOn(op, kind_);
        results_.push_back(call() == nullptr ? 1 : 0);
        results_.push_back(pendingCleared(env_));
    }

    jdoubleArray results() const { return toJavaNew(env_, results_); }

private:
    JNIEnv* env_;
    std::string kind_;
    std::vector<double> results_;
};

}  // namespace

// Calls integrate, integrateSecondMoments, getNormalToPointCloud and postGaussIntegrate, each armed
// to fail with kind: {1 if it returned null, 1 if it left a Java exception pending} each.
FIXTURE_NATIVE(jdoubleArray, failedNumResults)(JNIEnv* env, jclass, jclass num, jobject h, jobject s, jstring kind)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&] {
        FailedCalls add(env, kind);
        add("PostDataNum::integrate", [&] { return Java_com_tolvex_nativejni_post_PostDataNum_integrate(env, num, h, nullptr, 1); });
        add("PostDataNum::integrateSecondMoments",
            [&] { return Java_com_tolvex_nativejni_post_PostDataNum_integrateSecondMoments(env, num, h, nullptr); });
        add("PostDataNum::getNormalToPointCloud",
            [&] { return Java_com_tolvex_nativejni_post_PostDataNum_getNormalToPointCloud(env, num, h, nullptr); });
        add("PostDataNum::postGaussIntegrate",
            [&] { return Java_com_tolvex_nativejni_post_PostDataNum_postGaussIntegrate(env, num, h, s, nullptr, 2); });
        return add.results();
    });
}

// Calls wireframe, sphereLineIntersections, mirror and sectorField with each boolean set to the
// byte flag, on h and s, with no arrays.
FIXTURE_NATIVE(void, callStaticWithFlag)(JNIEnv* env, jclass, jobject h, jobject s, jint flag)
{
    const auto f = static_cast<jboolean>(flag);
    Java_com_tolvex_nativejni_post_PostDataMesh_wireframe(env, nullptr, h, s, s, 1, f);
    Java_com_tolvex_nativejni_post_PostDataParticle_sphereLineIntersections(env, nullptr, h, s, nullptr, 0.5, nullptr, f);
    Java_com_tolvex_nativejni_post_PostDataTransformation_mirror(env, nullptr, h, s, s, nullptr, nullptr, nullptr, nullptr, f, f);
    Java_com_tolvex_nativejni_post_PostDataTransformation_sectorField(env, nullptr, h, 2, f, nullptr, nullptr, 3, nullptr, nullptr);
}

// Calls makeIso and makeIsoFilled on the maker with the boolean set to the byte flag and no run.
FIXTURE_NATIVE(void, makeIsoWithFlag)(JNIEnv* env, jclass, jobject maker, jobject data, jobject props, jint flag)
{
    const auto f = static_cast<jboolean>(flag);
    Java_com_tolvex_nativejni_post_PostIsoMaker_makeIso(env, nullptr, maker, data, 1, nullptr, f, props, nullptr, nullptr);
    Java_com_tolvex_nativejni_post_PostIsoMaker_makeIsoFilled(env, nullptr, maker, data, 1, nullptr, f, props, nullptr, nullptr);
}

// Makes the two spot-diagram makers, one by each initWS, with both booleans set to the byte flag.
FIXTURE_NATIVE(void, initSpotWithFlag)(JNIEnv* env, jclass, jobject first, jobject second, jobject data, jint flag)
{
    const auto f = static_cast<jboolean>(flag);
    Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3IIIDDDDZZ(
        env, nullptr, first, data, nullptr, 1, 2, 0.5, 0.5, 0.5, 0.5, f, f);
    Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2DDDDZZ(
        env, nullptr, second, data, 0.5, 0.5, 0.5, 0.5, f, f);
}

// Calls the five annotation queries, each armed to fail with kind: {1 if it returned null, 1 if it
// left a Java exception pending} each.
FIXTURE_NATIVE(jdoubleArray, failedAnnotations)(JNIEnv* env, jclass, jobject maker, jstring kind)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&] {
        FailedCalls add(env, kind);
        add("PostSpotDiagramMaker::getAnnotationAverage",
            [&] { return Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationAverage(env, nullptr, maker, nullptr, 1); });
        add("PostSpotDiagramMaker::getAnnotationMinMax",
            [&] { return Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationMinMax(env, nullptr, maker, 1, 2); });
        add("PostSpotDiagramMaker::getAnnotationSpotSizeRMS",
            [&] { return Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationSpotSizeRMS(env, nullptr, maker, 1); });
        add("PostSpotDiagramMaker::getAnnotationSpotSizeMax",
            [&] { return Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationSpotSizeMax(env, nullptr, maker, 1); });
        add("PostSpotDiagramMaker::getAnnotationLocalCoords",
            [&] { return Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_getAnnotationLocalCoords(env, nullptr, maker, 1); });
        return add.results();
    });
}
