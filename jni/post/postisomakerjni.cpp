// Natives of com.tolvex.nativejni.post.PostIsoMaker: a maker of iso-surfaces and filled iso regions
// over a share of a data set, behind its handle.
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqpost/postisomaker.h"
#include "tqutil/prop.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::postisomakerjni {

namespace {

constexpr tqjni::post::Source isoMakerSource{"postisomakerjni", tqjni::post::keys::post};

using IsoMake = void (PostIsoMaker::*)(std::shared_ptr<PostData>, int, const std::vector<int>&, bool, vnbase::Prop&,
                                       vnutil::RunInfo&) const;

// make on the maker of h: the data set of d, then the maker, the indices and the property set are
// read in this order, then the run is chosen.
void makeIsoOn(JNIEnv* env, int line, IsoMake make, jobject h, jobject d, jint n, jintArray i, jboolean f, jobject p,
               jobject runnable, jobject q)
{
    tqjni::post::entry<void>(env, isoMakerSource.site(line), [&](const tqjni::post::Frame& frame) {
        const std::shared_ptr<PostData> data = tqjni::post::shareOf(frame, d);
        const PostIsoMaker& maker = frame.object<PostIsoMaker>(h);
        const auto indices = tqjni::fromJava<std::vector<int>>(env, i);
        vnbase::Prop& options = frame.object<vnbase::Prop>(p);
        auto run = tqjni::post::runOf(env, runnable, q);
        (maker.*make)(data, n, indices, f != JNI_FALSE, options, run.run());
    });
}

}  // namespace

#define POST_ISO_MAKER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostIsoMaker_##name

POST_ISO_MAKER_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h, jobject d)
{
    isoMakerSource.makeOver<PostIsoMaker>(env, __LINE__, h, d);
}

POST_ISO_MAKER_NATIVE(void, makeIso)(JNIEnv* env, jclass, jobject h, jobject d, jint n, jintArray i, jboolean f, jobject p,
                                     jobject runnable, jobject q)
{
    makeIsoOn(env, __LINE__, &PostIsoMaker::makeIso, h, d, n, i, f, p, runnable, q);
}

POST_ISO_MAKER_NATIVE(void, makeIsoFilled)(JNIEnv* env, jclass, jobject h, jobject d, jint n, jintArray i, jboolean f,
                                           jobject p, jobject runnable, jobject q)
{
    makeIsoOn(env, __LINE__, &PostIsoMaker::makeIsoFilled, h, d, n, i, f, p, runnable, q);
}

POST_ISO_MAKER_NATIVE(void, clear)(JNIEnv* env, jclass, jobject h)
{
    isoMakerSource.forward(env, __LINE__, &PostIsoMaker::clear, h);
}

POST_ISO_MAKER_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    isoMakerSource.cleanup<PostIsoMaker>(env, __LINE__, h);
}

#undef POST_ISO_MAKER_NATIVE

}  // namespace tqjni::postisomakerjni
