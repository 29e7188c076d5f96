// tq_jvm_launcher [VM option...] <main class> [argument...]: runs the class's main in a JVM made here.
// VM options are the words before the class that begin with '-' (-Xss4m, -Dname=value, ...).
#include <jni.h>

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Launch {
    int argc;
    char** argv;
    int status = 1;
};

// Calls main with the remaining words; false when the class, the method or the arguments fail.
bool callMain(JNIEnv* env, const std::string& className, char** words, int count)
{
    jclass mainClass = env->FindClass(className.c_str());
    if (!mainClass) return false;
    jmethodID main = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    jclass stringClass = env->FindClass("java/lang/String");
    if (!main || !stringClass) return false;
    jobjectArray args = env->NewObjectArray(count, stringClass, nullptr);
    if (!args) return false;
    for (int i = 0; i < count; ++i) {
        jstring word = env->NewStringUTF(words[i]);
        if (!word) return false;
        env->SetObjectArrayElement(args, i, word);
        env->DeleteLocalRef(word);
    }
    env->CallStaticVoidMethod(mainClass, main, args);
    return !env->ExceptionCheck();
}

void* runJava(void* arg)
{
    Launch& launch = *static_cast<Launch*>(arg);
    std::vector<JavaVMOption> options;
    int next = 1;
    for (; next < launch.argc && launch.argv[next][0] == '-'; ++next) options.push_back({launch.argv[next], nullptr});
    if (next == launch.argc) {
        std::fputs("usage: tq_jvm_launcher [VM option...] <main class> [argument...]\n", stderr);
        return nullptr;
    }
    std::string className = launch.argv[next++];
    std::replace(className.begin(), className.end(), '.', '/');
    JavaVMInitArgs vmArgs{JNI_VERSION_10, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &vmArgs) != JNI_OK) {
        std::fputs("tq_jvm_launcher: the JVM could not be created\n", stderr);
        return nullptr;
    }
    auto* jni = static_cast<JNIEnv*>(env);
    launch.status = callMain(jni, className, launch.argv + next, launch.argc - next) ? 0 : 1;
    if (jni->ExceptionCheck()) jni->ExceptionDescribe();
    vm->DestroyJavaVM();
    return nullptr;
}

}  // namespace

// The JVM handles SIGSEGV itself (its null checks and safepoints), so the sanitizer leaves that signal alone.
extern "C" const char* __tsan_default_options() { return "handle_segv=0"; }

int main(int argc, char** argv)
{
    // The JVM's main thread is a thread of its own with a large stack, as the java launcher makes it.
    Launch launch{argc, argv};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 16u << 20);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, runJava, &launch);
    pthread_attr_destroy(&attributes);
    if (created != 0) return 1;
    pthread_join(thread, nullptr);
    return launch.status;
}
