// Natives of com.tolvex.nativejni.solver.OptimRunnable: the parametric optimisation solver,
// under the shared guard, with the two sets in Java order.
#include "tqutil/prop.h"
#include "frame/xmeshentry.h"

#include "tqsolver/drivers.h"

#include <jni.h>

namespace tqjni::optimrunnable {

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_solver_OptimRunnable_paramOptimSolver(JNIEnv* env, jclass,
                                                                                                jobject options,
                                                                                                jobject second)
{
    tqjni::xmesh::entry<void>(env, {"OptimRunnable", __LINE__, tqjni::xmesh::keys::paramOptimSolver},
                              tqjni::xmesh::Guard::shared, [&](const tqjni::xmesh::Frame& frame) {
                                  vnbase::Prop& first = frame.object<vnbase::Prop>(options);
                                  ::paramOptimSolver(first, frame.object<vnbase::Prop>(second));
                              });
}

}  // namespace tqjni::optimrunnable
