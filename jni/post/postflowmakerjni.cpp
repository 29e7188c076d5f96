// Natives of com.tolvex.nativejni.post.PostFlowMaker: a maker of streamlines over a data set, behind
// its handle.
#include "frame/postentry.h"

#include "tqpost/postflowmaker.h"
#include "tqutil/prop.h"

#include <jni.h>

#include <memory>

namespace tqjni::postflowmakerjni {

namespace {
constexpr tqjni::post::Source flowMakerSource{"postflowmakerjni", tqjni::post::keys::post};
}  // namespace

#define POST_FLOW_MAKER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostFlowMaker_##name

POST_FLOW_MAKER_NATIVE(void, initWS1)(JNIEnv* env, jclass, jobject h, jobject d)
{
    flowMakerSource.makeOver<PostFlowMaker>(env, __LINE__, h, d);
}

// The data sets of d and e are read, then the run is chosen.
POST_FLOW_MAKER_NATIVE(void, initWS2)(JNIEnv* env, jclass, jobject h, jobject d, jobject e, jobject runnable, jobject q)
{
    tqjni::post::entry<void>(env, flowMakerSource.site(__LINE__), [&](const tqjni::post::Frame& frame) {
        const std::shared_ptr<PostData> data = tqjni::post::shareOf(frame, d);
        const std::shared_ptr<PostData> field = tqjni::post::shareOf(frame, e);
        auto run = tqjni::post::runOf(env, runnable, q);
        tqjni::post::storeNew(env, h, [&] { return std::make_shared<PostFlowMaker>(data, field, run.run()); });
    });
}

// The data set of d, the property set and the maker are read in this order, then the run is chosen.
POST_FLOW_MAKER_NATIVE(void, makeFlow)(JNIEnv* env, jclass, jobject h, jobject p, jobject d, jobject runnable, jobject q)
{
    tqjni::post::entry<void>(env, flowMakerSource.site(__LINE__), [&](const tqjni::post::Frame& frame) {
        const std::shared_ptr<PostData> data = tqjni::post::shareOf(frame, d);
        vnbase::Prop& options = frame.object<vnbase::Prop>(p);
        PostFlowMaker& maker = frame.object<PostFlowMaker>(h);
        auto run = tqjni::post::runOf(env, runnable, q);
        maker.makeFlow(options, data, run.run());
    });
}

POST_FLOW_MAKER_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    flowMakerSource.cleanup<PostFlowMaker>(env, __LINE__, h);
}

#undef POST_FLOW_MAKER_NATIVE

}  // namespace tqjni::postflowmakerjni
