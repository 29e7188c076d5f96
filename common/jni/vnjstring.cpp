#include "tqutil/vnjstring.h"

#include "tqutil/vnjutil.h"

#include <vector>

namespace vnbase {

namespace {

constexpr const char* vnjstringSource = "vnjstring";

// Holds the UTF-16 units of a non-null Java string until the scope ends.
class StringUnits {
public:
    StringUnits(JNIEnv* env, jstring s, int failLine) : env_(env), s_(s), units_(env->GetStringChars(s, nullptr))
    {
        if (!units_) throw Exception(vnjstringSource, failLine, JNI_exception);
    }
    StringUnits(const StringUnits&) = delete;
    StringUnits& operator=(const StringUnits&) = delete;
    ~StringUnits() { env_->ReleaseStringChars(s_, units_); }

    const jchar* units() const { return units_; }

private:
    JNIEnv* env_;
    jstring s_;
    const jchar* units_;
};

void assignUnits(std::string& out, const jchar* units, jsize n)
{
    out.resize(n);
    for (jsize i = 0; i < n; ++i) out[i] = units[i] > 255 ? '_' : static_cast<char>(units[i]);
}

void assignUnits(std::wstring& out, const jchar* units, jsize n) { out.assign(units, units + n); }

void assignUnits(UString& out, const jchar* units, jsize n) { out.assign(units, n); }

template <typename Text>
void readUnits(JNIEnv* env, jstring s, Text& out, int failLine)
{
    if (!s) {
        out = Text();
        return;
    }
    StringUnits held(env, s, failLine);
    assignUnits(out, held.units(), env->GetStringLength(s));
}

jchar unitOf(char c) { return static_cast<unsigned char>(c); }
jchar unitOf(wchar_t c) { return static_cast<jchar>(c); }

template <typename Text>
jstring writeUnits(JNIEnv* env, const Text& text, int failLine)
{
    std::vector<jchar> units(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) units[i] = unitOf(text[i]);
    jstring s = env->NewString(units.data(), static_cast<jsize>(text.size()));
    if (!s) throw Exception(vnjstringSource, failLine, JNI_exception);
    return s;
}

// Appends the elements of a, each read into a fresh value; a null array clears out. A null
// element fails at nullLine, or is handed to read when nullLine is 0.
template <typename Element, typename Read>
void appendElements(JNIEnv* env, jobjectArray a, std::vector<Element>& out, int nullLine, Read read)
{
    if (!a) {
        out.clear();
        return;
    }
    const jsize n = env->GetArrayLength(a);
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard element(env, env->GetObjectArrayElement(a, i));
        if (!element.ref && nullLine != 0) throw Exception(vnjstringSource, nullLine, JNI_exception);
        Element value;
        read(env, element.ref, value);
        out.push_back(std::move(value));
    }
}

template <typename Text>
void readStringArray(JNIEnv* env, jobjectArray a, std::vector<Text>& out, int nullLine,
                     void (*read)(JNIEnv*, jstring, Text&))
{
    appendElements(env, a, out, nullLine,
                   [read](JNIEnv* e, jobject s, Text& t) { read(e, static_cast<jstring>(s), t); });
}

// A String[] through the registered loader's String class.
template <typename Text>
void writeStringArray(JNIEnv* env, const std::vector<Text>& v, jobjectArray& out, int classLine, int arrayLine,
                      jstring (*write)(JNIEnv*, const Text&))
{
    out = nullptr;
    out = newObjectArray(env, findClass(env, "java/lang/String"), static_cast<jsize>(v.size()),
                         {vnjstringSource, classLine, arrayLine, JNI_exception.c_str()},
                         [&](jsize i) { return write(env, v[i]); });
}

jstring writeUTF8(JNIEnv* env, const std::string& s) { return toJavaNewUTF(env, s); }
jstring writeNarrow(JNIEnv* env, const std::string& s) { return toJavaNew(env, s); }
jstring writeWide(JNIEnv* env, const std::wstring& s) { return toJavaNew(env, s); }
jstring writeUString(JNIEnv* env, const UString& s) { return toJavaNew(env, s); }

}  // namespace

void jStr2CppStr(JNIEnv* env, jstring s, std::string& out) { readUnits(env, s, out, 28); }

void jStr2CppUTF8Str(JNIEnv* env, jstring s, std::string& out)
{
    if (!s) {
        out.clear();
        return;
    }
    const char* bytes = env->GetStringUTFChars(s, nullptr);
    if (!bytes) throw Exception(vnjstringSource, 52, JNI_exception);
    try {
        out.assign(bytes, env->GetStringUTFLength(s));
    } catch (...) {
        env->ReleaseStringUTFChars(s, bytes);
        throw;
    }
    env->ReleaseStringUTFChars(s, bytes);
}

std::string jStr2CppUTF8Str(JNIEnv* env, jstring s)
{
    std::string out;
    jStr2CppUTF8Str(env, s, out);
    return out;
}

void jStr2CppWStr(JNIEnv* env, jstring s, std::wstring& out) { readUnits(env, s, out, 70); }

void jStr2CppUStr(JNIEnv* env, jstring s, UString& out) { readUnits(env, s, out, 97); }

void jVStr2CppVStr(JNIEnv* env, jobjectArray a, std::vector<std::string>& out)
{
    readStringArray(env, a, out, 132, jStr2CppStr);
}

void jVStr2CppVUStr(JNIEnv* env, jobjectArray a, std::vector<UString>& out)
{
    readStringArray(env, a, out, 151, jStr2CppUStr);
}

void jVStr2CppVWStr(JNIEnv* env, jobjectArray a, std::vector<std::wstring>& out)
{
    readStringArray(env, a, out, 172, jStr2CppWStr);
}

void jVStr2CppVUTF8Str(JNIEnv* env, jobjectArray a, std::vector<std::string>& out)
{
    readStringArray<std::string>(env, a, out, 191, jStr2CppUTF8Str);
}

void jVStrStr2CppVStrStr(JNIEnv* env, jobjectArray a, std::vector<std::vector<std::string>>& out)
{
    appendElements(env, a, out, 0, [](JNIEnv* e, jobject row, std::vector<std::string>& strings) {
        jVStr2CppVStr(e, static_cast<jobjectArray>(row), strings);
    });
}

void jVStr2CppVPStr(JNIEnv* env, jobjectArray a, std::vector<std::pair<std::string, std::string>>& out)
{
    if (!a) {
        out.clear();
        return;
    }
    const jsize n = env->GetArrayLength(a);
    if (n % 2 != 0) throw Exception(vnjstringSource, 227, "Odd_number_of_property_value_strings");
    for (jsize i = 0; i < n; i += 2) {
        LocalRefGuard name(env, env->GetObjectArrayElement(a, i));
        if (!name.ref) throw Exception(vnjstringSource, 233, JNI_exception);
        LocalRefGuard value(env, env->GetObjectArrayElement(a, i + 1));
        if (!value.ref) throw Exception(vnjstringSource, 238, JNI_exception);
        std::pair<std::string, std::string> pair;
        jStr2CppStr(env, static_cast<jstring>(name.ref), pair.first);
        jStr2CppStr(env, static_cast<jstring>(value.ref), pair.second);
        out.push_back(std::move(pair));
    }
}

void cppStr2jStr(JNIEnv* env, const std::string& s, jstring& out) { out = toJavaNew(env, s); }

void cppWStr2jStr(JNIEnv* env, const std::wstring& s, jstring& out) { out = toJavaNew(env, s); }

void cppUTF8Str2jStr(JNIEnv* env, const std::string& s, jstring& out) { out = toJavaNewUTF(env, s); }

void cppUStr2jStr(JNIEnv* env, const UString& s, jstring& out) { out = toJavaNew(env, s); }

void cppVStr2jVStr(JNIEnv* env, const std::vector<std::string>& v, jobjectArray& out)
{
    writeStringArray(env, v, out, 318, 321, writeNarrow);
}

void cppVStrStr2jVStrStr(JNIEnv* env, const std::vector<std::vector<std::string>>& v, jobjectArray& out)
{
    out = nullptr;
    out = newObjectArray(env, env->FindClass("[Ljava/lang/String;"), static_cast<jsize>(v.size()),
                         {vnjstringSource, 336, 339, JNI_exception.c_str()}, [&](jsize i) {
                             jobjectArray row = nullptr;
                             cppVStr2jVStr(env, v[i], row);
                             return row;
                         });
}

void cppVWStr2jVStr(JNIEnv* env, const std::vector<std::wstring>& v, jobjectArray& out)
{
    writeStringArray(env, v, out, 355, 358, writeWide);
}

void cppVUTF8Str2jVStr(JNIEnv* env, const std::vector<std::string>& v, jobjectArray& out)
{
    writeStringArray(env, v, out, 378, 381, writeUTF8);
}

jobjectArray cppVUTF8Str2jVStr(JNIEnv* env, const std::vector<std::string>& v)
{
    jobjectArray out = nullptr;
    cppVUTF8Str2jVStr(env, v, out);
    return out;
}

void cppVUStr2jVStr(JNIEnv* env, const std::vector<UString>& v, jobjectArray& out)
{
    writeStringArray(env, v, out, 395, 398, writeUString);
}

}  // namespace vnbase

void toCpp(JNIEnv* env, const jstring& s, std::string& out) { vnbase::jStr2CppStr(env, s, out); }

void toCpp(JNIEnv* env, const jstring& s, std::wstring& out) { vnbase::jStr2CppWStr(env, s, out); }

jstring toJavaNew(JNIEnv* env, const std::string& s) { return vnbase::writeUnits(env, s, 256); }

jstring toJavaNew(JNIEnv* env, const std::wstring& s) { return vnbase::writeUnits(env, s, 269); }

jstring toJavaNew(JNIEnv* env, const vnbase::UString& s)
{
    jstring out = env->NewString(s.getCodeUnits(), static_cast<jsize>(s.getCodeUnitCount()));
    if (!out) throw vnbase::Exception(vnbase::vnjstringSource, 282, vnbase::JNI_exception);
    return out;
}

jstring toJavaNewUTF(JNIEnv* env, const std::string& s)
{
    jstring out = env->NewStringUTF(s.c_str());
    if (!out) throw vnbase::Exception(vnbase::vnjstringSource, 289, vnbase::JNI_exception);
    return out;
}
