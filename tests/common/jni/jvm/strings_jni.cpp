// Natives of tqtest.ConverterNatives for the string converters: every form read and written.
#include "frame.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/ustring.h"
#include "tqutil/vnjstring.h"

#include <string>
#include <vector>

using converterjni::converting;

namespace {

int unitValue(char c) { return static_cast<unsigned char>(c); }
int unitValue(wchar_t c) { return static_cast<int>(c); }

template <typename Text>
jintArray unitsOf(JNIEnv* env, const Text& text)
{
    std::vector<int> units;
    for (std::size_t i = 0; i < text.size(); ++i) units.push_back(unitValue(text[i]));
    return toJavaNew(env, units);
}

jintArray unitsOf(JNIEnv* env, const vnbase::UString& text)
{
    const unsigned short* units = text.getCodeUnits();
    return toJavaNew(env, std::vector<int>(units, units + text.getCodeUnitCount()));
}

template <typename Text>
Text textOf(JNIEnv* env, jintArray units)
{
    std::vector<int> values;
    toCpp(env, units, values);
    Text text;
    for (int v : values) text.push_back(static_cast<typename Text::value_type>(v));
    return text;
}

vnbase::UString ustringOf(JNIEnv* env, jintArray units)
{
    const auto values = textOf<std::vector<unsigned short>>(env, units);
    vnbase::UString text;
    text.assign(values.data(), values.size());
    return text;
}

template <typename Text, typename Read>
jintArray readWith(JNIEnv* env, jstring s, Read read)
{
    Text text;
    read(env, s, text);
    return unitsOf(env, text);
}

template <typename Text>
jobjectArray readStringsWith(JNIEnv* env, jobjectArray a, jobjectArray before,
                             void (*read)(JNIEnv*, jobjectArray, std::vector<Text>&),
                             void (*write)(JNIEnv*, const std::vector<Text>&, jobjectArray&))
{
    std::vector<Text> strings;
    read(env, before, strings);
    read(env, a, strings);
    jobjectArray out = nullptr;
    write(env, strings, out);
    return out;
}

}  // namespace

// Forms: 0 jStr2CppStr, 1 toCpp narrow, 2 jStr2CppWStr, 3 toCpp wide, 4 jStr2CppUTF8Str,
// 5 jStr2CppUTF8Str returning, 6 jStr2CppUStr.
CONVERTER_NATIVE(jintArray, readString)(JNIEnv* env, jclass, jstring s, jint form)
{
    return converting<jintArray>(env, [&](JNIEnv* env) -> jintArray {
        switch (form) {
        case 0: return readWith<std::string>(env, s, vnbase::jStr2CppStr);
        case 1: return readWith<std::string>(env, s, [](JNIEnv* e, jstring j, std::string& t) { toCpp(e, j, t); });
        case 2: return readWith<std::wstring>(env, s, vnbase::jStr2CppWStr);
        case 3: return readWith<std::wstring>(env, s, [](JNIEnv* e, jstring j, std::wstring& t) { toCpp(e, j, t); });
        case 4:
            return readWith<std::string>(
                env, s, [](JNIEnv* e, jstring j, std::string& t) { vnbase::jStr2CppUTF8Str(e, j, t); });
        case 5: return unitsOf(env, vnbase::jStr2CppUTF8Str(env, s));
        default: return readWith<vnbase::UString>(env, s, vnbase::jStr2CppUStr);
        }
    });
}

// Forms: 0 toJavaNew narrow, 1 cppStr2jStr, 2 toJavaNew wide, 3 cppWStr2jStr, 4 toJavaNewUTF,
// 5 cppUTF8Str2jStr, 6 toJavaNew UString, 7 cppUStr2jStr.
CONVERTER_NATIVE(jstring, writeString)(JNIEnv* env, jclass, jintArray units, jint form)
{
    return converting<jstring>(env, [&](JNIEnv* env) -> jstring {
        jstring out = nullptr;
        switch (form) {
        case 0: return toJavaNew(env, textOf<std::string>(env, units));
        case 1: vnbase::cppStr2jStr(env, textOf<std::string>(env, units), out); return out;
        case 2: return toJavaNew(env, textOf<std::wstring>(env, units));
        case 3: vnbase::cppWStr2jStr(env, textOf<std::wstring>(env, units), out); return out;
        case 4: return toJavaNewUTF(env, textOf<std::string>(env, units));
        case 5: vnbase::cppUTF8Str2jStr(env, textOf<std::string>(env, units), out); return out;
        case 6: return toJavaNew(env, ustringOf(env, units));
        default: vnbase::cppUStr2jStr(env, ustringOf(env, units), out); return out;
        }
    });
}

// Reads before, then a, into one vector with the form's String[] reader and writes it back with
// the form's writer. Forms: 0 narrow, 1 wide, 2 UTF-8, 3 UString, 4 UTF-8 with the returning writer.
CONVERTER_NATIVE(jobjectArray, readStrings)(JNIEnv* env, jclass, jobjectArray a, jint form, jobjectArray before)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) -> jobjectArray {
        switch (form) {
        case 0: return readStringsWith<std::string>(env, a, before, vnbase::jVStr2CppVStr, vnbase::cppVStr2jVStr);
        case 1: return readStringsWith<std::wstring>(env, a, before, vnbase::jVStr2CppVWStr, vnbase::cppVWStr2jVStr);
        case 2:
            return readStringsWith<std::string>(env, a, before, vnbase::jVStr2CppVUTF8Str,
                                                vnbase::cppVUTF8Str2jVStr);
        case 3: return readStringsWith<vnbase::UString>(env, a, before, vnbase::jVStr2CppVUStr, vnbase::cppVUStr2jVStr);
        default: {
            std::vector<std::string> strings;
            vnbase::jVStr2CppVUTF8Str(env, before, strings);
            vnbase::jVStr2CppVUTF8Str(env, a, strings);
            return vnbase::cppVUTF8Str2jVStr(env, strings);
        }
        }
    });
}

CONVERTER_NATIVE(jobjectArray, readStringTable)(JNIEnv* env, jclass, jobjectArray a, jobjectArray before)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        std::vector<std::vector<std::string>> table;
        vnbase::jVStrStr2CppVStrStr(env, before, table);
        vnbase::jVStrStr2CppVStrStr(env, a, table);
        jobjectArray out = nullptr;
        vnbase::cppVStrStr2jVStrStr(env, table, out);
        return out;
    });
}

// The pairs flattened again: name, value, name, value ...
CONVERTER_NATIVE(jobjectArray, readPairs)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        std::vector<std::pair<std::string, std::string>> pairs;
        vnbase::jVStr2CppVPStr(env, a, pairs);
        std::vector<std::string> flat;
        for (const auto& [name, value] : pairs) {
            flat.push_back(name);
            flat.push_back(value);
        }
        jobjectArray out = nullptr;
        vnbase::cppVStr2jVStr(env, flat, out);
        return out;
    });
}
