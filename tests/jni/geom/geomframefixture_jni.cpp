// Natives of tqtest.bridge.GeomFrameFixture: entries built on the geometry entry frame that fail
// on request under a chosen class row, and the handle-array conversions of the frame.
#include "frame/geomframe.h"

#include "tqgeom/geomcurve2.h"
#include "tqgeom/geommfd.h"
#include "tqgeom/geomjni.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/serializable.h"
#include "stubkit/recorder.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace frame = tqjni::geomframe;

const frame::Source& sourceNamed(JNIEnv* env, jstring name)
{
    static const std::map<std::string, const frame::Source*> rows{
        {"Geom3", &frame::geom3Class},
        {"Geom3.getCopyMapping", &frame::geom3CopyMapping},
        {"selectionserializablejni", &frame::selectionClass},
        {"automaticvirtualprocessjni.setRenderGeom", &frame::virtualProcessMeshEntries},
        {"automaticvirtualprocessjni.getMaxRelSize", &frame::virtualProcessClass},
    };
    std::string text;
    vnbase::jStr2CppStr(env, name, text);
    return *rows.at(text);
}

// Throws by kind: "bad_alloc", "std" (a std::runtime_error "x"), "cancel", else an int.
[[noreturn]] void failAs(JNIEnv* env, jstring kind)
{
    std::string text;
    vnbase::jStr2CppStr(env, kind, text);
    if (text == "bad_alloc") throw std::bad_alloc();
    if (text == "std") throw std::runtime_error("x");
    if (text == "cancel") throw vnbase::CancelException("geomframefixture", __LINE__, "<CANCEL>Stopped");
    throw 1;
}

template <typename Result>
Result failUnder(JNIEnv* env, jstring row, jstring kind)
{
    return sourceNamed(env, row).entry<Result>(env, __LINE__, [&]() -> Result { failAs(env, kind); });
}

constexpr frame::Source fixtureClass{"geomframefixture"};

std::shared_ptr<Geom3> unitBlock()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
}

}  // namespace

#define GEOM_FRAME_FIXTURE_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_GeomFrameFixture_##name

GEOM_FRAME_FIXTURE_NATIVE(jint, failInt)(JNIEnv* env, jclass, jstring row, jstring kind)
{
    return failUnder<jint>(env, row, kind);
}

GEOM_FRAME_FIXTURE_NATIVE(jboolean, failBoolean)(JNIEnv* env, jclass, jstring row, jstring kind)
{
    return failUnder<jboolean>(env, row, kind);
}

GEOM_FRAME_FIXTURE_NATIVE(jdouble, failDouble)(JNIEnv* env, jclass, jstring row, jstring kind)
{
    return failUnder<jdouble>(env, row, kind);
}

GEOM_FRAME_FIXTURE_NATIVE(jobjectArray, failArray)(JNIEnv* env, jclass, jstring row, jstring kind)
{
    return failUnder<jobjectArray>(env, row, kind);
}

// Per element of the in form: whether it came as an empty pointer.
GEOM_FRAME_FIXTURE_NATIVE(jbooleanArray, emptyElements)(JNIEnv* env, jclass, jobjectArray handles)
{
    return fixtureClass.entry<jbooleanArray>(env, __LINE__, [&] {
        std::vector<std::shared_ptr<Geom>> geoms{unitBlock()};
        toCpp(env, handles, geoms);
        jbooleanArray out = env->NewBooleanArray(static_cast<jsize>(geoms.size()));
        for (std::size_t i = 0; i < geoms.size(); ++i) {
            const jboolean empty = !geoms[i];
            env->SetBooleanArrayRegion(out, static_cast<jsize>(i), 1, &empty);
        }
        return out;
    });
}

// Fills the first n handles with new unit blocks.
GEOM_FRAME_FIXTURE_NATIVE(void, fillBlocks)(JNIEnv* env, jclass, jobjectArray handles, jint n)
{
    fixtureClass.entry<void>(env, __LINE__, [&] {
        std::vector<std::shared_ptr<Geom>> blocks;
        for (jint k = 0; k < n; ++k) blocks.push_back(unitBlock());
        fillJavaHandles(env, blocks, handles);
    });
}

// A new array of n unit blocks (as Geom3 or const Geom3), or of the strings "0" .. "n-1".
GEOM_FRAME_FIXTURE_NATIVE(jobjectArray, newArray)(JNIEnv* env, jclass, jint n, jstring kind)
{
    return fixtureClass.entry<jobjectArray>(env, __LINE__, [&] {
        std::string text;
        vnbase::jStr2CppStr(env, kind, text);
        jobjectArray out = nullptr;
        if (text == "Geom3") {
            std::vector<std::shared_ptr<Geom3>> blocks;
            for (jint k = 0; k < n; ++k) blocks.push_back(unitBlock());
            toJavaNew(env, blocks, out);
        } else if (text == "const Geom3") {
            std::vector<std::shared_ptr<const Geom3>> blocks;
            for (jint k = 0; k < n; ++k) blocks.push_back(unitBlock());
            toJavaNew(env, blocks, out);
        } else {
            std::vector<std::string> texts;
            for (jint k = 0; k < n; ++k) texts.push_back(std::to_string(k));
            toJavaNew(env, texts, out);
        }
        return out;
    });
}

// Gives the fresh handle an empty holder of a 2D curve.
GEOM_FRAME_FIXTURE_NATIVE(void, newEmptyCurve)(JNIEnv* env, jclass, jobject handle)
{
    fixtureClass.entry<void>(env, __LINE__,
                             [&] { vnbase::storeNewWorkspace(env, handle, std::shared_ptr<TolvexCurve2>()); });
}

// The recorder's token of the manifold behind a manifold handle ("null" for none).
GEOM_FRAME_FIXTURE_NATIVE(jstring, manifoldToken)(JNIEnv* env, jclass, jobject handle)
{
    return fixtureClass.entry<jstring>(env, __LINE__, [&] {
        return env->NewStringUTF(tqstub::detail::pointerToken(vnbase::getWorkspace<GeomMfd>(env, handle).get()).c_str());
    });
}

// The end point of the 2D curve behind a manifold handle.
GEOM_FRAME_FIXTURE_NATIVE(jdoubleArray, manifoldEnd)(JNIEnv* env, jclass, jobject handle)
{
    return fixtureClass.entry<jdoubleArray>(env, __LINE__, [&] {
        const auto& curve = dynamic_cast<const GeomCurve2&>(*vnbase::getWorkspace<GeomMfd>(env, handle));
        std::vector<double> end(2);
        curve.evalDeriv(0, end.data(), nullptr, nullptr, nullptr, curve.getParMax(0));
        return toJavaNew(env, end);
    });
}

// The proxy shares the persistent object behind the handle.
GEOM_FRAME_FIXTURE_NATIVE(void, shareWithProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    fixtureClass.entry<void>(env, __LINE__, [&] {
        vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = vnbase::getSerializable(env, handle);
    });
}
