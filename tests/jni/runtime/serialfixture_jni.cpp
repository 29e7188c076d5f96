// Natives of tqtest.bridge.SerialFixture: one Java loader stream of each direction, kept across
// calls of the test's thread so that the test sees when the stream calls its loader; and the
// persistent objects that the object classes of the system would put into handles.
#include "tqutil/initializeutil.h"
#include "tqutil/inplaceserializable.h"
#include "tqutil/javaserialstream.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/serializable.h"
#include "tqutil/vectorint.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line)
{
    return {"serialfixture", line, {"Out_of_memory_test", "Internal_error_test"}};
}

// The loader both streams call, a global reference while a stream is open.
jobject loader = nullptr;
std::unique_ptr<OSerialBinaryJavaStream> output;
std::unique_ptr<ISerialBinaryJavaStream> input;
unsigned char nextByte = 0;
// The object a test watches to see it released.
std::weak_ptr<vnbase::Serializable> watched;

// An in-place object of one buffer of ints, sized by its one parameter.
class InPlaceInts : public vnbase::InPlaceSerializable {
public:
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "InPlaceInts"; }
    void getBlockSerializationParameters(std::vector<int>& parameters) const override
    {
        parameters.push_back(static_cast<int>(values.size()));
    }
    void getBlockSerialization(InPlaceSerDataHolder& holder) const override
    {
        holder.addDataBlock(static_cast<long long>(values.size() * sizeof(int)), const_cast<int*>(values.data()));
    }
    void initDataFromParameters(const std::vector<int>& parameters) override
    {
        values.assign(static_cast<std::size_t>(parameters.at(0)), 0);
    }

    std::vector<int> values;
};

void holdLoader(JNIEnv* env, jobject object)
{
    if (!loader) loader = env->NewGlobalRef(object);
}

void dropLoader(JNIEnv* env)
{
    if (output || input || !loader) return;
    env->DeleteGlobalRef(loader);
    loader = nullptr;
}

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_SerialFixture_##name

FIXTURE_NATIVE(void, openOutput)(JNIEnv* env, jclass, jobject object)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        holdLoader(env, object);
        output = std::make_unique<OSerialBinaryJavaStream>(env, loader);
        nextByte = 0;
    });
}

// Writes the next n bytes of the sequence 0, 1, ..., 255, 0, ...
FIXTURE_NATIVE(void, write)(JNIEnv* env, jclass, jint n)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
        for (unsigned char& byte : bytes) byte = nextByte++;
        output->writeBytes(bytes.data(), bytes.size());
    });
}

FIXTURE_NATIVE(void, close)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { output->close(); });
}

FIXTURE_NATIVE(void, destroyOutput)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        output.reset();
        dropLoader(env);
    });
}

FIXTURE_NATIVE(void, openInput)(JNIEnv* env, jclass, jobject object)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        holdLoader(env, object);
        input = std::make_unique<ISerialBinaryJavaStream>(env, loader);
    });
}

FIXTURE_NATIVE(jbyteArray, read)(JNIEnv* env, jclass, jint n)
{
    return vnbase::jniEntry<jbyteArray>(env, site(__LINE__), [&]() -> jbyteArray {
        std::vector<char> bytes(static_cast<std::size_t>(n));
        input->readBytes(bytes.data(), bytes.size());
        jbyteArray out = env->NewByteArray(n);
        if (out) env->SetByteArrayRegion(out, 0, n, reinterpret_cast<const jbyte*>(bytes.data()));
        return out;
    });
}

FIXTURE_NATIVE(void, destroyInput)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        input.reset();
        dropLoader(env);
    });
}

FIXTURE_NATIVE(void, initializeUtil)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { vnutil::initializeUtil(); });
}

// The handle gets a persistent list of the ints, or no object for a null array.
FIXTURE_NATIVE(void, newVectorInt)(JNIEnv* env, jclass, jobject handle, jintArray values)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::shared_ptr<vnbase::Serializable> object;
        if (values) {
            auto ints = std::make_shared<std::vector<int>>();
            toCpp(env, values, *ints);
            object = std::make_shared<vnutil::VectorInt>(ints);
        }
        vnbase::storeNewWorkspace(env, handle, std::move(object));
    });
}

// The handle gets an in-place object holding the ints.
FIXTURE_NATIVE(void, newInPlaceInts)(JNIEnv* env, jclass, jobject handle, jintArray values)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto object = std::make_shared<InPlaceInts>();
        toCpp(env, values, object->values);
        vnbase::storeNewWorkspace(env, handle, std::shared_ptr<vnbase::Serializable>(std::move(object)));
    });
}

// The ints of the handle's list or in-place object; null when it holds neither.
FIXTURE_NATIVE(jintArray, ints)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&]() -> jintArray {
        const auto object = vnbase::getSerializable(env, handle);
        if (const auto* list = dynamic_cast<const vnutil::VectorInt*>(object.get()))
            return toJavaNew(env, *list->getVector());
        if (const auto* inPlace = dynamic_cast<const InPlaceInts*>(object.get()))
            return toJavaNew(env, inPlace->values);
        return nullptr;
    });
}

// Whether two handles hold the same object.
FIXTURE_NATIVE(jboolean, sameObject)(JNIEnv* env, jclass, jobject one, jobject other)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        const auto first = vnbase::getSerializable(env, one);
        return first == vnbase::getSerializable(env, other);
    });
}

FIXTURE_NATIVE(void, watch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { watched = vnbase::getSerializable(env, handle); });
}

FIXTURE_NATIVE(jboolean, watchedAlive)(JNIEnv*, jclass) { return !watched.expired(); }

FIXTURE_NATIVE(void, freeObject)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<vnbase::Serializable>(env, handle); });
}
