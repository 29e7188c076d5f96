// Natives of tqtest.bridge.RunFixture: progress levels opened as a native operation opens them
// (attached to the run's runnable), with the reports that only native code makes.
#include "tqutil/jnientry.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line) { return {"runfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

// A level as a native operation holds it, bound to the runnable. A native operation reports
// within one call; the fixture reports over several, so the level is bound to a global reference
// that outlives it.
struct Level {
    Level(JNIEnv* e, jobject runnable) : env(e), runnable(e->NewGlobalRef(runnable)) {}
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level()
    {
        log.reset();
        env->DeleteGlobalRef(runnable);
    }

    JNIEnv* env;
    jobject runnable;
    std::unique_ptr<vnutil::RunLog> log;
};

vnutil::RunLog& levelOf(jlong level) { return *reinterpret_cast<Level*>(level)->log; }

}  // namespace

#define RUNFIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_RunFixture_##name

// A level opened on the run of the handle while runnable is bound to it, as native entries do.
RUNFIXTURE_NATIVE(jlong, openLevel)(JNIEnv* env, jclass, jobject runHandle, jobject runnable, jstring description,
                                    jboolean hidden)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        auto& run = vnbase::workspaceOf<vnutil::RunInfo>(env, runHandle);
        auto level = std::make_unique<Level>(env, runnable);
        run.setjRunnable(env, level->runnable);
        level->log = std::make_unique<vnutil::RunLog>(run, true, false);
        level->log->init(vnbase::jStr2CppUTF8Str(env, description), true);
        if (hidden) level->log->hideProgr();
        return reinterpret_cast<jlong>(level.release());
    });
}

RUNFIXTURE_NATIVE(void, setParam)(JNIEnv* env, jclass, jlong level, jstring name, jdouble value)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { levelOf(level).setParam(vnbase::jStr2CppUTF8Str(env, name), value); });
}

RUNFIXTURE_NATIVE(void, activateConvergence)(JNIEnv* env, jclass, jlong level)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { levelOf(level).activateConv(); });
}

RUNFIXTURE_NATIVE(void, addConvergence)(JNIEnv* env, jclass, jlong level, jdouble value)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { levelOf(level).addConvValue(value); });
}

RUNFIXTURE_NATIVE(void, addSolverPlotData)(JNIEnv* env, jclass, jlong level, jdouble x, jdouble value)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        levelOf(level).setSolverPlotTitles({"residual"});
        levelOf(level).addSolverPlotDataValue(x, {value});
    });
}

RUNFIXTURE_NATIVE(void, closeLevel)(JNIEnv*, jclass, jlong level) { delete reinterpret_cast<Level*>(level); }

RUNFIXTURE_NATIVE(jboolean, isCancelled)(JNIEnv* env, jclass, jobject runHandle)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        return vnbase::workspaceOf<vnutil::RunInfo>(env, runHandle).isCancelled();
    });
}
