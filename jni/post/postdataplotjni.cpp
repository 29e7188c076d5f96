// Natives of com.tolvex.nativejni.post.PostDataPlot: render data of plots.
#include "frame/postentry.h"

#include "tqdatacarrier/postdataobject.h"
#include "tqpost/postdataplot.h"

#include <jni.h>

namespace tqjni::postdataplotjni {

namespace {
constexpr tqjni::post::Source postDataPlotSource{"postdataplotjni"};
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_post_PostDataPlot_generateCarrier(JNIEnv* env, jclass, jobject set,
                                                                                              jobject carrier, jdouble x)
{
    postDataPlotSource.forward(env, __LINE__, &PostDataPlot::generateRenderData, set, carrier, x);
}

}  // namespace tqjni::postdataplotjni
