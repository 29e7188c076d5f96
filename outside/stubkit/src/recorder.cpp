#include "stubkit/recorder.h"

#include "tqutil/exception.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

namespace tqstub {

namespace {

enum class FailKind { vnbase, badAlloc, standard, other };

std::optional<FailKind> findKind(const std::string& kind)
{
    if (kind == "vnbase") return FailKind::vnbase;
    if (kind == "bad_alloc") return FailKind::badAlloc;
    if (kind == "std") return FailKind::standard;
    if (kind == "other") return FailKind::other;
    return std::nullopt;
}

FailKind parseKind(const std::string& kind)
{
    if (auto found = findKind(kind)) return *found;
    throw std::invalid_argument("unknown failure kind \"" + kind + "\"");
}

[[noreturn]] void fail(const std::string& op, FailKind kind)
{
    switch (kind) {
    case FailKind::vnbase:
        throw vnbase::Exception("stubkit", __LINE__, "Stub_failure", "Operation", op);
    case FailKind::badAlloc:
        throw std::bad_alloc();
    case FailKind::standard:
        throw std::runtime_error(op);
    case FailKind::other:
        break;
    }
    throw 1;
}

// "#n", the form of every token.
std::string numberToken(int n)
{
    std::string token = "#";
    token += std::to_string(n);
    return token;
}

// The environment of the calling thread, when a Java VM runs in this process and the thread is
// attached to it. The VM is found by symbol, so the recorder does not link the VM library.
JNIEnv* currentEnv()
{
    using GetVMs = jint (*)(JavaVM**, jsize, jsize*);
    static const auto getVMs = reinterpret_cast<GetVMs>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs"));
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (!getVMs || getVMs(&vm, 1, &count) != JNI_OK || count < 1) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

class Recorder {
public:
    static Recorder& instance()
    {
        static Recorder recorder;
        return recorder;
    }

    void append(const std::string& op, const std::string& arguments)
    {
        std::optional<FailKind> armed;
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(op + "(" + arguments + ")");
            armed = takeFailure(op);
        }
        if (armed) fail(op, *armed);
    }

    std::vector<std::string> calls()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
        results_.clear();
        failures_.clear();
    }

    void setResult(const std::string& op, const std::string& value)
    {
        std::lock_guard lock(mutex_);
        results_[op] = value;
    }

    std::optional<std::string> result(const std::string& op)
    {
        std::lock_guard lock(mutex_);
        auto found = results_.find(op);
        if (found == results_.end()) return std::nullopt;
        return found->second;
    }

    void failOn(const std::string& op, const std::string& kind)
    {
        FailKind parsed = parseKind(kind);
        std::lock_guard lock(mutex_);
        failures_[op] = parsed;
    }

    std::string pointerToken(const void* pointer)
    {
        if (!pointer) return "null";
        std::lock_guard lock(mutex_);
        auto [position, added] = pointerTokens_.try_emplace(pointer, nextToken_);
        if (added) ++nextToken_;
        return numberToken(position->second);
    }

    // Keeps a global reference per Java object seen, so that a token is never reused.
    std::string objectToken(jobject object)
    {
        JNIEnv* env = object ? currentEnv() : nullptr;
        if (!env) return pointerToken(object);
        std::lock_guard lock(mutex_);
        for (const auto& [reference, token] : objectTokens_) {
            if (env->IsSameObject(reference, object)) return numberToken(token);
        }
        objectTokens_.emplace_back(env->NewGlobalRef(object), nextToken_);
        return numberToken(nextToken_++);
    }

private:
    Recorder() { armFromEnvironment(); }

    // TQSTUB_FAIL="op:kind,op:kind"; an operation name may itself hold colons. Entries of an
    // unknown kind are ignored.
    void armFromEnvironment()
    {
        const char* text = std::getenv("TQSTUB_FAIL");
        if (!text) return;
        std::string specs(text);
        std::size_t begin = 0;
        while (begin <= specs.size()) {
            std::size_t end = specs.find(',', begin);
            if (end == std::string::npos) end = specs.size();
            std::string spec = specs.substr(begin, end - begin);
            std::size_t colon = spec.rfind(':');
            if (colon != std::string::npos && colon > 0) {
                if (auto kind = findKind(spec.substr(colon + 1))) environmentFailures_[spec.substr(0, colon)] = *kind;
            }
            begin = end + 1;
        }
    }

    std::optional<FailKind> takeFailure(const std::string& op)
    {
        for (auto* table : {&failures_, &environmentFailures_}) {
            auto found = table->find(op);
            if (found != table->end()) {
                FailKind kind = found->second;
                table->erase(found);
                return kind;
            }
        }
        return std::nullopt;
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::map<std::string, std::string> results_;
    std::map<std::string, FailKind> failures_;
    std::map<std::string, FailKind> environmentFailures_;
    std::map<const void*, int> pointerTokens_;
    std::vector<std::pair<jobject, int>> objectTokens_;
    int nextToken_ = 1;
};

}  // namespace

namespace detail {

void appendWide(std::string& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c >= 0 && c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
}

std::string objectToken(jobject object) { return Recorder::instance().objectToken(object); }

std::string pointerToken(const void* pointer) { return Recorder::instance().pointerToken(pointer); }

void append(const std::string& op, const std::string& arguments) { Recorder::instance().append(op, arguments); }

}  // namespace detail

std::vector<std::string> calls() { return Recorder::instance().calls(); }

void clear() { Recorder::instance().clear(); }

void setResult(const std::string& op, const std::string& value) { Recorder::instance().setResult(op, value); }

std::optional<std::string> result(const std::string& op) { return Recorder::instance().result(op); }

void failOn(const std::string& op, const std::string& kind) { Recorder::instance().failOn(op, kind); }

}  // namespace tqstub
