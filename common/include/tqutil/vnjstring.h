#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/ustring.h"

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

// Java strings in four native forms, each with one rule per direction:
//   narrow std::string: one char per UTF-16 unit, a unit above 255 reads as '_';
//                       bytes go back to Java as Latin-1;
//   wide std::wstring:  one wchar_t per UTF-16 unit; goes back as the low 16 bits of each;
//   UTF-8 std::string:  the VM's modified UTF-8; goes back up to the first NUL;
//   vnbase::UString:    the UTF-16 units unchanged.
// A null String reads as an empty string. A String[] reader appends to its output and clears it
// for a null array. Every Java string or array made is a new local reference for the caller.
// Failures are vnbase::Exception "JNI_exception" unless said otherwise.
namespace vnbase {

TQUTIL_API void jStr2CppStr(JNIEnv* env, jstring s, std::string& out);
TQUTIL_API void jStr2CppWStr(JNIEnv* env, jstring s, std::wstring& out);
TQUTIL_API void jStr2CppUTF8Str(JNIEnv* env, jstring s, std::string& out);
TQUTIL_API std::string jStr2CppUTF8Str(JNIEnv* env, jstring s);
TQUTIL_API void jStr2CppUStr(JNIEnv* env, jstring s, UString& out);

// A null element fails, after the elements before it were appended.
TQUTIL_API void jVStr2CppVStr(JNIEnv* env, jobjectArray a, std::vector<std::string>& out);
TQUTIL_API void jVStr2CppVWStr(JNIEnv* env, jobjectArray a, std::vector<std::wstring>& out);
TQUTIL_API void jVStr2CppVUTF8Str(JNIEnv* env, jobjectArray a, std::vector<std::string>& out);
TQUTIL_API void jVStr2CppVUStr(JNIEnv* env, jobjectArray a, std::vector<UString>& out);
// One narrow vector per row; a null row gives an empty vector.
TQUTIL_API void jVStrStr2CppVStrStr(JNIEnv* env, jobjectArray a, std::vector<std::vector<std::string>>& out);
// Alternating names and values; an odd count fails with "Odd_number_of_property_value_strings".
TQUTIL_API void jVStr2CppVPStr(JNIEnv* env, jobjectArray a, std::vector<std::pair<std::string, std::string>>& out);

TQUTIL_API void cppStr2jStr(JNIEnv* env, const std::string& s, jstring& out);
TQUTIL_API void cppWStr2jStr(JNIEnv* env, const std::wstring& s, jstring& out);
TQUTIL_API void cppUTF8Str2jStr(JNIEnv* env, const std::string& s, jstring& out);
TQUTIL_API void cppUStr2jStr(JNIEnv* env, const UString& s, jstring& out);

// The output is null when a conversion fails.
TQUTIL_API void cppVStr2jVStr(JNIEnv* env, const std::vector<std::string>& v, jobjectArray& out);
TQUTIL_API void cppVWStr2jVStr(JNIEnv* env, const std::vector<std::wstring>& v, jobjectArray& out);
TQUTIL_API void cppVUTF8Str2jVStr(JNIEnv* env, const std::vector<std::string>& v, jobjectArray& out);
TQUTIL_API jobjectArray cppVUTF8Str2jVStr(JNIEnv* env, const std::vector<std::string>& v);
TQUTIL_API void cppVUStr2jVStr(JNIEnv* env, const std::vector<UString>& v, jobjectArray& out);
TQUTIL_API void cppVStrStr2jVStrStr(JNIEnv* env, const std::vector<std::vector<std::string>>& v, jobjectArray& out);

}  // namespace vnbase

// The single-string members of the overloaded array converters.
TQUTIL_API void toCpp(JNIEnv* env, const jstring& s, std::string& out);
TQUTIL_API void toCpp(JNIEnv* env, const jstring& s, std::wstring& out);
TQUTIL_API jstring toJavaNew(JNIEnv* env, const std::string& s);
TQUTIL_API jstring toJavaNew(JNIEnv* env, const std::wstring& s);
TQUTIL_API jstring toJavaNew(JNIEnv* env, const vnbase::UString& s);
TQUTIL_API jstring toJavaNewUTF(JNIEnv* env, const std::string& s);
