#include "tqutil/thread.h"
#include "tqutil/vnjutil.h"

namespace vnthread::details {

void throwException(JNIEnv* env, const ThreadInterruptedException&)
{
    const std::shared_ptr<Thread> current = Thread::currentThread();
    if (!current) return;
    jclass interrupted = vnbase::findClass(env, "java/lang/InterruptedException");
    if (!interrupted) return;
    env->ThrowNew(interrupted, current->getName().c_str());
    env->DeleteLocalRef(interrupted);
}

}  // namespace vnthread::details
