// Natives of com.tolvex.nativejni.util.ExternalCall: functions of a user's shared library called
// by name with numbers, strings and arrays as arguments, and what they wrote into the arrays
// copied back.
//
// Memory-corruption policy: every array, row and pointer table handed to the function carries
// one guard element past its end, made of one fixed guard byte. A function that overwrote a
// guard or changed a string argument has corrupted memory that the process can no longer trust:
// the entry then writes "Memory corruption detected in external function." to standard error
// and aborts the process at once, without a Java exception and without running destructors.
#include "tqutil/externalcall.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::externalcall {

namespace {

constexpr const char* source = "externalcalljni";
constexpr const char* callFailure = "Error_in_external_function";

constexpr vnbase::JniSite site(int line) { return {source, line, {"Out_of_memory_array_processing", callFailure}}; }

constexpr unsigned char guardByte = 0xA5;

// The guard byte repeated to the width of T.
template <typename T>
constexpr T guardValue()
{
    std::array<unsigned char, sizeof(T)> bytes{};
    bytes.fill(guardByte);
    return std::bit_cast<T>(bytes);
}

// An entry of a pointer table as the function receives it.
using Word = std::uint64_t;
constexpr Word guardWord = guardValue<Word>();

[[noreturn]] void stopProcess()
{
    std::fputs("Memory corruption detected in external function.\n", stderr);
    std::abort();
}

// A converted argument, owned by the call until the entry returns: the address the function
// receives, and the copy back of what it wrote.
class Argument {
public:
    virtual ~Argument() = default;
    virtual void* address() = 0;
    // Copies back into object, fetched anew; stops the process at once on a damaged array guard.
    // False when the call corrupted memory in a way that stops the process after this position.
    virtual bool copyBack(JNIEnv* env, jobject object) = 0;
};

// A primitive array; a null array gives a buffer holding only the guard and no copy back.
template <typename T>
class PrimitiveBuffer : public Argument {
public:
    using JArray = typename vnbase::jniarray::Primitive<T>::JArray;

    PrimitiveBuffer(JNIEnv* env, jobject array)
    {
        toCpp(env, static_cast<JArray>(array), values_);
        values_.push_back(guardValue<T>());
    }
    void* address() override { return values_.data(); }
    const T* values() const { return values_.data(); }
    std::size_t size() const { return values_.size(); }
    bool copyBack(JNIEnv* env, jobject array) override
    {
        if (array) writeBack(env, static_cast<JArray>(array), values_.data(), values_.size());
        return true;
    }

    // Copies the elements at values into the Java array after testing the guard at its length.
    static void writeBack(JNIEnv* env, JArray array, const T* values, std::size_t capacity)
    {
        const jsize length = env->GetArrayLength(array);
        if (static_cast<std::size_t>(length) >= capacity || values[length] != guardValue<T>()) stopProcess();
        vnbase::jniarray::Primitive<T>::write(env, array, length, values);
    }

private:
    std::vector<T> values_;
};

// A table of row addresses over the rows of a T[][]; the rows are read back through the table
// as the function left it.
template <typename T>
class RowTable : public Argument {
public:
    using JArray = typename PrimitiveBuffer<T>::JArray;

    RowTable(JNIEnv* env, jobject object)
    {
        const auto rows = static_cast<jobjectArray>(object);
        const jsize n = vnbase::jniarray::lengthOf(env, rows);
        rows_.reserve(static_cast<std::size_t>(n));
        table_.reserve(static_cast<std::size_t>(n) + 1);
        for (jsize k = 0; k < n; ++k) {
            vnbase::LocalRefGuard row(env, env->GetObjectArrayElement(rows, k));
            rows_.push_back(std::make_unique<PrimitiveBuffer<T>>(env, row.ref));
            table_.push_back(reinterpret_cast<Word>(rows_.back()->address()));
        }
        table_.push_back(guardWord);
    }
    void* address() override { return table_.data(); }
    bool copyBack(JNIEnv* env, jobject object) override
    {
        const auto rows = static_cast<jobjectArray>(object);
        if (!rows) return true;
        const jsize n = env->GetArrayLength(rows);
        if (static_cast<std::size_t>(n) >= table_.size() || table_[n] != guardWord) stopProcess();
        for (jsize k = 0; k < n; ++k) {
            vnbase::LocalRefGuard row(env, env->GetObjectArrayElement(rows, k));
            if (!row.ref) continue;
            // A row the function replaced by its own has the capacity it gave it.
            const auto* values = reinterpret_cast<const T*>(table_[k]);
            const PrimitiveBuffer<T>& own = *rows_[k];
            const std::size_t capacity = values == own.values() ? own.size() : SIZE_MAX;
            PrimitiveBuffer<T>::writeBack(env, static_cast<JArray>(row.ref), values, capacity);
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<PrimitiveBuffer<T>>> rows_;
    std::vector<Word> table_;
};

// A String as an 8-bit (std::string) or wide (std::wstring) zero-terminated copy.
template <typename Text>
class StringBuffer : public Argument {
public:
    StringBuffer(JNIEnv* env, jobject text) { toCpp(env, static_cast<jstring>(text), text_); }
    void* address() override { return text_.data(); }
    // A string argument is input only: any change of its characters counts as corruption.
    bool copyBack(JNIEnv* env, jobject text) override
    {
        Text again;
        toCpp(env, static_cast<jstring>(text), again);
        return again.size() <= text_.size() && Text::traits_type::compare(text_.data(), again.data(), again.size()) == 0;
    }

private:
    Text text_;
};

// A table of string addresses over a String[], a null element a null entry. After the call an
// entry the function cleared sets its element to null, and a text that differs from the element
// replaces it.
template <typename Text>
class StringTable : public Argument {
public:
    StringTable(JNIEnv* env, jobject object)
    {
        const auto array = static_cast<jobjectArray>(object);
        const jsize n = vnbase::jniarray::lengthOf(env, array);
        texts_.resize(static_cast<std::size_t>(n));
        table_.assign(static_cast<std::size_t>(n) + 1, 0);
        table_[n] = guardWord;
        for (jsize j = 0; j < n; ++j) {
            vnbase::LocalRefGuard element(env, env->GetObjectArrayElement(array, j));
            if (!element.ref) continue;
            toCpp(env, static_cast<jstring>(element.ref), texts_[j]);
            table_[j] = reinterpret_cast<Word>(texts_[j].data());
        }
    }
    void* address() override { return table_.data(); }
    bool copyBack(JNIEnv* env, jobject object) override
    {
        const auto array = static_cast<jobjectArray>(object);
        if (!array) return true;
        const jsize n = env->GetArrayLength(array);
        if (static_cast<std::size_t>(n) >= table_.size() || table_[n] != guardWord) return false;
        for (jsize j = 0; j < n; ++j) copyElement(env, array, j);
        return true;
    }

private:
    using Char = typename Text::value_type;

    void copyElement(JNIEnv* env, jobjectArray array, jsize j) const
    {
        const auto* entry = reinterpret_cast<const Char*>(table_[j]);
        if (!entry) {
            env->SetObjectArrayElement(array, j, nullptr);
            return;
        }
        vnbase::LocalRefGuard element(env, env->GetObjectArrayElement(array, j));
        const Text written(entry);
        if (element.ref) {
            Text before;
            toCpp(env, static_cast<jstring>(element.ref), before);
            if (before == written) return;
        }
        vnbase::LocalRefGuard replacement(env, toJavaNew(env, written));
        if (!replacement.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
        env->SetObjectArrayElement(array, j, replacement.ref);
    }

    std::vector<Text> texts_;
    std::vector<Word> table_;
};

using Factory = std::unique_ptr<Argument> (*)(JNIEnv*, jobject);

template <typename A>
std::unique_ptr<Argument> make(JNIEnv* env, jobject object)
{
    return std::make_unique<A>(env, object);
}

// A kind code that passes a Java object, the Java class that object must have, and how it is
// converted with 8-bit and with wide strings.
struct ObjectKind {
    int code;
    const char* javaClass;
    Factory narrow;
    Factory wide;
};

template <typename T>
constexpr ObjectKind arrayKind(int code, const char* javaClass)
{
    return {code, javaClass, make<PrimitiveBuffer<T>>, make<PrimitiveBuffer<T>>};
}

template <typename T>
constexpr ObjectKind rowsKind(int code, const char* javaClass)
{
    return {code, javaClass, make<RowTable<T>>, make<RowTable<T>>};
}

constexpr int longKind = 1;
constexpr int doubleKind = vnbase::ExternalCall::doubleArgument;
constexpr int firstObjectKind = 4;

constexpr ObjectKind objectKinds[] = {
    {4, "java/lang/String", make<StringBuffer<std::string>>, make<StringBuffer<std::wstring>>},
    arrayKind<unsigned char>(6, "[Z"),
    arrayKind<signed char>(7, "[B"),
    arrayKind<short>(8, "[S"),
    arrayKind<int>(9, "[I"),
    rowsKind<int>(10, "[[I"),
    arrayKind<long long>(11, "[J"),
    {12, "[Ljava/lang/String;", make<StringTable<std::string>>, make<StringTable<std::wstring>>},
    arrayKind<float>(13, "[F"),
    arrayKind<double>(15, "[D"),
    rowsKind<double>(16, "[[D"),
};

// Unsupported kind codes (5, 14, 17 and above) have none.
const ObjectKind* objectKind(int code)
{
    const auto* found = std::find_if(std::begin(objectKinds), std::end(objectKinds),
                                     [code](const ObjectKind& kind) { return kind.code == code; });
    return found == std::end(objectKinds) ? nullptr : found;
}

bool isInstance(JNIEnv* env, jobject object, const char* javaClass)
{
    vnbase::LocalRefGuard type(env, env->FindClass(javaClass));
    if (!type.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    return env->IsInstanceOf(object, static_cast<jclass>(type.ref));
}

// What Java asked for: the function, its kind codes and values, and the argument objects.
struct Call {
    std::string function;
    bool wide;
    std::vector<int> kinds;
    std::vector<long long> longs;
    std::vector<double> doubles;
    jobjectArray objects;
    jsize count;
};

jobject objectAt(JNIEnv* env, const Call& call, jsize i) { return env->GetObjectArrayElement(call.objects, i); }

// Refuses, before anything is converted, every argument that cannot be passed as its kind says:
// an unsupported kind, a value missing from its values array, an object of another Java type.
void checkArguments(JNIEnv* env, const Call& call)
{
    if (call.kinds.size() != static_cast<std::size_t>(call.count)) throw vnbase::Exception(source, 91, callFailure);
    for (jsize i = 0; i < call.count; ++i) {
        const int kind = call.kinds[i];
        const auto position = static_cast<std::size_t>(i);
        if ((kind == longKind && position >= call.longs.size()) ||
            (kind == doubleKind && position >= call.doubles.size()))
            throw vnbase::Exception(source, __LINE__, callFailure, "Position", i);
        if (kind < firstObjectKind) continue;
        const ObjectKind* objectKindOfCode = objectKind(kind);
        if (!objectKindOfCode) throw vnbase::Exception(source, 226, callFailure);
        vnbase::LocalRefGuard object(env, objectAt(env, call, i));
        if (object.ref && !isInstance(env, object.ref, objectKindOfCode->javaClass))
            throw vnbase::Exception(source, __LINE__, callFailure, "Position", i);
    }
}

using Arguments = std::vector<std::unique_ptr<Argument>>;

// The word of each argument; the converted objects are kept in arguments.
std::vector<void*> convertArguments(JNIEnv* env, const Call& call, Arguments& arguments)
{
    std::vector<void*> words(static_cast<std::size_t>(call.count), nullptr);
    arguments.resize(words.size());
    for (jsize i = 0; i < call.count; ++i) {
        const int kind = call.kinds[i];
        if (kind == longKind) words[i] = reinterpret_cast<void*>(static_cast<std::intptr_t>(call.longs[i]));
        if (kind < firstObjectKind) continue;
        const ObjectKind& objectKindOfCode = *objectKind(kind);
        vnbase::LocalRefGuard object(env, objectAt(env, call, i));
        arguments[i] = (call.wide ? objectKindOfCode.wide : objectKindOfCode.narrow)(env, object.ref);
        words[i] = arguments[i]->address();
    }
    return words;
}

void copyBack(JNIEnv* env, const Call& call, const Arguments& arguments)
{
    for (jsize i = 0; i < call.count; ++i) {
        if (!arguments[i]) continue;
        vnbase::LocalRefGuard object(env, objectAt(env, call, i));
        if (!arguments[i]->copyBack(env, object.ref)) stopProcess();
    }
}

}  // namespace

#define EXTERNAL_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_ExternalCall_##name

EXTERNAL_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject handle, jstring path)
{
    vnbase::jniEntry<void>(env, site(41), [&] {
        std::wstring library;
        toCpp(env, path, library);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<vnbase::ExternalCall>(library));
    });
}

EXTERNAL_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(55), [&] { vnbase::cleanupWorkspace<vnbase::ExternalCall>(env, handle); });
}

// A refused call (closed handle, kind codes that do not fit the arguments) calls nothing and
// changes no Java array.
EXTERNAL_NATIVE(jlong, externalMethodCall)
(JNIEnv* env, jclass, jobject handle, jstring function, jboolean wide, jintArray kinds, jlongArray longs,
 jdoubleArray doubles, jobjectArray objects)
{
    return vnbase::jniEntry<jlong>(env, site(413), [&]() -> jlong {
        const std::shared_ptr<vnbase::ExternalCall> library = vnbase::getWorkspace<vnbase::ExternalCall>(env, handle);
        if (!library) throw vnbase::Exception(source, __LINE__, callFailure);
        Call call{{}, wide == JNI_TRUE, {}, {}, {}, objects, vnbase::jniarray::lengthOf(env, objects)};
        toCpp(env, function, call.function);
        toCpp(env, kinds, call.kinds);
        toCpp(env, longs, call.longs);
        toCpp(env, doubles, call.doubles);
        checkArguments(env, call);
        Arguments arguments;
        const std::vector<void*> words = convertArguments(env, call, arguments);
        const long result = library->invoke(call.function, call.kinds, call.doubles, words);
        copyBack(env, call, arguments);
        return static_cast<jlong>(result);
    });
}

EXTERNAL_NATIVE(void, close)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(431), [&] { vnbase::getWorkspace<vnbase::ExternalCall>(env, handle).reset(); });
}

}  // namespace tqjni::externalcall
