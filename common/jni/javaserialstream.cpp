#include "tqutil/javaserialstream.h"

#include "tqutil/exception.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace {

constexpr const char* javaserialstreamSource = "javaserialstream";
constexpr const char* loaderClass = "com/tolvex/nativejni/VnLoad";
constexpr const char* callbackError = "Internal_error_callback";

// A method of the loader class, looked up once per process; concurrent first uses store the
// same id.
class LoaderMethod {
public:
    constexpr LoaderMethod(const char* name, const char* signature) : name_(name), signature_(signature) {}

    jmethodID get(JNIEnv* env, jclass loader)
    {
        jmethodID id = id_.load(std::memory_order_acquire);
        if (id) return id;
        id = env->GetMethodID(loader, name_, signature_);
        if (!id) {
            env->ExceptionClear();
            throw vnbase::Exception(javaserialstreamSource, __LINE__, callbackError);
        }
        id_.store(id, std::memory_order_release);
        return id;
    }

private:
    const char* name_;
    const char* signature_;
    std::atomic<jmethodID> id_{nullptr};
};

LoaderMethod writeMethod("write", "([B)I");
LoaderMethod readMethod("read", "()I");
LoaderMethod bufferMethod("getBuffer", "()[B");
LoaderMethod errorMethod("getError", "()Ljava/lang/String;");

// The loader class as a local reference for the scope.
struct LoaderClass {
    explicit LoaderClass(JNIEnv* env) : guard(env, vnbase::findClass(env, loaderClass))
    {
        if (!guard.ref) {
            env->ExceptionClear();
            throw vnbase::Exception(javaserialstreamSource, __LINE__, callbackError);
        }
    }
    jclass get() const { return static_cast<jclass>(guard.ref); }
    vnbase::LocalRefGuard guard;
};

// A Java exception thrown by the loader stays pending; the entry frame raises it.
void requireNoJavaException(JNIEnv* env)
{
    if (env->ExceptionCheck()) throw vnbase::Exception(javaserialstreamSource, __LINE__, callbackError);
}

// After the loader reported a failure: its error text as the key.
[[noreturn]] void throwLoaderError(JNIEnv* env, jclass loader, jobject object)
{
    jmethodID getError = errorMethod.get(env, loader);
    vnbase::LocalRefGuard text(env, env->CallObjectMethod(object, getError));
    requireNoJavaException(env);
    if (!text.ref) throw vnbase::Exception(javaserialstreamSource, __LINE__, callbackError);
    std::string key;
    vnbase::jStr2CppStr(env, static_cast<jstring>(text.ref), key);
    throw vnbase::Exception(javaserialstreamSource, __LINE__, key);
}

}  // namespace

OSerialBinaryJavaStream::OSerialBinaryJavaStream(JNIEnv* env, jobject& loader)
    : env_(env), loader_(loader), buffer_(bufferSize, 0)
{
}

OSerialBinaryJavaStream::~OSerialBinaryJavaStream()
{
    if (count_ == 0 || env_->ExceptionCheck()) return;
    try {
        flushBuffer();
    } catch (...) {
    }
}

void OSerialBinaryJavaStream::writeBytes(const unsigned char* data, unsigned long n)
{
    while (n > 0) {
        if (count_ == bufferSize) flushBuffer();
        const std::size_t take = std::min<std::size_t>(n, bufferSize - count_);
        std::memcpy(buffer_.data() + count_, data, take);
        count_ += take;
        data += take;
        n -= take;
    }
}

void OSerialBinaryJavaStream::flushBuffer()
{
    LoaderClass loader(env_);
    jmethodID write = writeMethod.get(env_, loader.get());
    const auto length = static_cast<jsize>(count_);
    vnbase::LocalRefGuard bytes(env_, env_->NewByteArray(length));
    if (!bytes.ref) throw vnbase::Exception(javaserialstreamSource, __LINE__, vnbase::JNI_exception);
    env_->SetByteArrayRegion(static_cast<jbyteArray>(bytes.ref), 0, length,
                             reinterpret_cast<const jbyte*>(buffer_.data()));
    const jint taken = env_->CallIntMethod(loader_, write, bytes.ref);
    requireNoJavaException(env_);
    if (taken == 0) throwLoaderError(env_, loader.get(), loader_);
    count_ = 0;
}

void OSerialBinaryJavaStream::close() { flushBuffer(); }

ISerialBinaryJavaStream::ISerialBinaryJavaStream(JNIEnv* env, jobject& loader) : env_(env), loader_(loader) {}

void ISerialBinaryJavaStream::readBytes(char* data, unsigned long n)
{
    while (n > 0) {
        if (position_ == buffer_.size()) fillBuffer();
        const std::size_t take = std::min<std::size_t>(n, buffer_.size() - position_);
        std::memcpy(data, buffer_.data() + position_, take);
        position_ += take;
        data += take;
        n -= take;
    }
}

// A result below -1 is a failure like 0; a piece shorter than the count read announced is the
// loader's fault.
void ISerialBinaryJavaStream::fillBuffer()
{
    LoaderClass loader(env_);
    jmethodID read = readMethod.get(env_, loader.get());
    const jint n = env_->CallIntMethod(loader_, read);
    requireNoJavaException(env_);
    if (n == -1) throw vnbase::Exception(javaserialstreamSource, __LINE__, "End_of_file_reached");
    if (n <= 0) throwLoaderError(env_, loader.get(), loader_);
    jmethodID getBuffer = bufferMethod.get(env_, loader.get());
    vnbase::LocalRefGuard piece(env_, env_->CallObjectMethod(loader_, getBuffer));
    requireNoJavaException(env_);
    if (!piece.ref || env_->GetArrayLength(static_cast<jbyteArray>(piece.ref)) < n)
        throw vnbase::Exception(javaserialstreamSource, __LINE__, callbackError);
    buffer_.resize(static_cast<std::size_t>(n));
    env_->GetByteArrayRegion(static_cast<jbyteArray>(piece.ref), 0, n, reinterpret_cast<jbyte*>(buffer_.data()));
    position_ = 0;
}
