// Natives of tqtest.bridge.SolutionFixture: the blocks, static parts and initialisation of
// solutions, filled and read past the bridge.
#include "tqutil/exception.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjutil.h"

#include "tqsolver/solution.h"

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace solutionfixture {

namespace {

constexpr vnbase::JniSite site(int line) { return {"solutionfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

Solution& solutionOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Solution>(env, handle); }

SolutionStatic& partOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<SolutionStatic>(env, handle); }

}  // namespace

#define SOLUTIONFIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_SolutionFixture_##name

SOLUTIONFIXTURE_NATIVE(void, putBlocks)(JNIEnv* env, jclass, jobject solution, jint count)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto& blocks = solutionOf(env, solution).blocks;
        for (jint i = 0; i < count; ++i) blocks.push_back(std::make_shared<SolutionBlockData>(true));
    });
}

SOLUTIONFIXTURE_NATIVE(jlong, blockAddress)(JNIEnv* env, jclass, jobject solution, jint index)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        const auto& block = solutionOf(env, solution).blocks.at(static_cast<std::size_t>(index));
        return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(block.get()));
    });
}

SOLUTIONFIXTURE_NATIVE(jlongArray, staticState)(JNIEnv* env, jclass, jobject part)
{
    return vnbase::jniEntry<jlongArray>(env, site(__LINE__), [&] {
        const SolutionStatic& held = partOf(env, part);
        return toJavaNew(env, std::vector<long long>{static_cast<long long>(held.entries.size()), held.first, held.second});
    });
}

SOLUTIONFIXTURE_NATIVE(jstring, nestedLockFailure)(JNIEnv* env, jclass, jobject part)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        vnthread::Mutex& mutex = partOf(env, part).mutex;
        const vnthread::LockGuard outer(mutex);
        try {
            const vnthread::LockGuard inner(mutex);
        } catch (const vnbase::Exception& e) {
            return toJavaNew(env, e.getMessage(0));
        }
        return toJavaNew(env, std::string());
    });
}

// Null for an empty slot.
SOLUTIONFIXTURE_NATIVE(jobjectArray, initSlots)(JNIEnv* env, jclass, jobject solution)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] {
        const MultiTree<Array<int, 1>, 1>& slots = solutionOf(env, solution).lastInit.slots;
        const vnbase::ObjectArraySites sites{"solutionfixture", __LINE__, __LINE__, "Out_of_memory_test"};
        const auto count = static_cast<jsize>(slots.size());
        return vnbase::newObjectArray(env, env->FindClass("[I"), count, sites, [&](jsize i) -> jobject {
            const auto& slot = slots.leaf(static_cast<std::size_t>(i));
            return slot ? toJavaNew(env, *slot) : nullptr;
        });
    });
}

SOLUTIONFIXTURE_NATIVE(jintArray, initFlags)(JNIEnv* env, jclass, jobject solution)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return toJavaNew(env, solutionOf(env, solution).lastInit.flags); });
}

}  // namespace solutionfixture
