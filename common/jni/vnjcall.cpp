#include "tqutil/vnjcall.h"

#include "tqutil/exception.h"
#include "tqutil/stringutil.h"
#include "tqutil/vmdata.h"

#include <omp.h>

#include <mutex>
#include <string>
#include <vector>

namespace vnbase {

namespace {

constexpr const char* vnjcallSource = "vnjcall";

// The exclusive mark and who took it last; the holder stays recorded after release.
struct ExclusiveMark {
    std::mutex mutex;
    bool held = false;
    std::string holderFile;
    int holderLine = 0;
};

ExclusiveMark& exclusiveMark()
{
    static ExclusiveMark mark;
    return mark;
}

// Each thread sees only the environments of its own guards.
thread_local std::vector<JNIEnv*> environmentStack;

std::mutex vmMutex;
std::shared_ptr<vnutil::VMData> javaVM;

}  // namespace

VnJCall::VnJCall(JNIEnv* env, bool exclusive, const char* file, int line)
    : impl_(std::make_shared<detail::VnJCallImpl>())
{
    if (exclusive) {
        ExclusiveMark& mark = exclusiveMark();
        std::lock_guard lock(mark.mutex);
        if (mark.held) {
            throw Exception(vnjcallSource, 56, "Only_one_thread_allowed",
                            Exception::Params{{"Filename", mark.holderFile},
                                              {"Line", vnutil::toString(mark.holderLine)},
                                              {"Filename", file},
                                              {"Line", vnutil::toString(line)}});
        }
        mark.held = true;
        mark.holderFile = file;
        mark.holderLine = line;
        impl_->exclusive = true;
    }
    environmentStack.push_back(env);
}

VnJCall::~VnJCall()
{
    if (impl_->exclusive) {
        ExclusiveMark& mark = exclusiveMark();
        std::lock_guard lock(mark.mutex);
        mark.held = false;
    }
    if (!environmentStack.empty()) environmentStack.pop_back();
}

JNIEnv* VnJCall::getEnv()
{
    if (omp_in_parallel()) throw Exception(vnjcallSource, 70, "Internal_callback_error");
    if (environmentStack.empty()) throw Exception(vnjcallSource, 73, "Internal_callback_error");
    if (!environmentStack.back()) throw Exception(vnjcallSource, 78, "Internal_callback_error");
    return environmentStack.back();
}

void VnJCall::setJavaVM(JNIEnv* env)
{
    std::lock_guard lock(vmMutex);
    if (!javaVM) javaVM = std::make_shared<vnutil::VMData>(env);
}

std::shared_ptr<vnutil::VMData> VnJCall::getVM()
{
    std::lock_guard lock(vmMutex);
    return javaVM;
}

}  // namespace vnbase
