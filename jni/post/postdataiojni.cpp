// Natives of com.tolvex.nativejni.post.PostDataIO: export of data sets to a file.
#include "frame/postentry.h"

#include "tqpost/postdataio.h"

#include <jni.h>

namespace tqjni::postdataiojni {

namespace {
constexpr tqjni::post::Source postDataIOSource{"postdataiojni"};
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_post_PostDataIO_export(JNIEnv* env, jclass, jobjectArray sets,
                                                                                   jstring file, jobject options)
{
    postDataIOSource.forward(env, __LINE__, &PostDataIO::exportData, sets, file, options);
}

}  // namespace tqjni::postdataiojni
