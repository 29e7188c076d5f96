#include "tqutil/jniarrayutil.h"

#include <algorithm>
#include <string>

using vnbase::jniarray::newJava;
using vnbase::jniarray::read;
using vnbase::jniarray::write;

const char* getClassSignature(const unsigned char*) { return "Z"; }
const char* getClassSignature(const signed char*) { return "B"; }
const char* getClassSignature(const short*) { return "S"; }
const char* getClassSignature(const unsigned short*) { return "C"; }
const char* getClassSignature(const int*) { return "I"; }
const char* getClassSignature(const long long*) { return "J"; }
const char* getClassSignature(const float*) { return "F"; }
const char* getClassSignature(const double*) { return "D"; }
const char* getClassSignature(const std::string*) { return "java/lang/String"; }
const char* getClassSignature(const std::wstring*) { return "java/lang/String"; }

void newJavaObjectArray(JNIEnv* env, int depth, unsigned length, jobjectArray& result, const char* signature)
{
    namespace ja = vnbase::jniarray;
    const jsize n = ja::javaSize(length);
    const std::string name = ja::arrayClassName(static_cast<std::size_t>(std::max(depth, 0)), signature);
    result = vnbase::newNullObjectArray(env, env->FindClass(name.c_str()), n, {ja::source, 736, 740, ja::outOfMemory});
}

void toCpp(JNIEnv* env, const jintArray& a, std::vector<int>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jshortArray& a, std::vector<short>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jintArray& a, Array<int, 1>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jfloatArray& a, std::vector<float>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jdoubleArray& a, std::vector<double>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jdoubleArray& a, Array<double, 1>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jlongArray& a, std::vector<long long>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jcharArray& a, std::vector<unsigned short>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jbyteArray& a, std::vector<signed char>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jbooleanArray& a, std::vector<unsigned char>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, Array<int, 2>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, Array<int, 3>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, Array<double, 2>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, Array<double, 3>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<int>>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<double>>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<float>>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::string>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::wstring>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<std::string>>& out) { read(env, a, out); }
void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<std::wstring>>& out) { read(env, a, out); }

jintArray toJavaNew(JNIEnv* env, const std::vector<int>& v) { return newJava<jintArray>(env, v); }
jfloatArray toJavaNew(JNIEnv* env, const std::vector<float>& v) { return newJava<jfloatArray>(env, v); }
jdoubleArray toJavaNew(JNIEnv* env, const std::vector<double>& v) { return newJava<jdoubleArray>(env, v); }
jlongArray toJavaNew(JNIEnv* env, const std::vector<long long>& v) { return newJava<jlongArray>(env, v); }
jbyteArray toJavaNew(JNIEnv* env, const std::vector<signed char>& v) { return newJava<jbyteArray>(env, v); }
jcharArray toJavaNew(JNIEnv* env, const std::vector<unsigned short>& v) { return newJava<jcharArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::string>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::wstring>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::string>>& v)
{
    return newJava<jobjectArray>(env, v);
}
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::wstring>>& v)
{
    return newJava<jobjectArray>(env, v);
}
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<int>>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<float>>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<double>>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::vector<int>>>& v)
{
    return newJava<jobjectArray>(env, v);
}
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<std::vector<int>>>& v)
{
    return newJava<jobjectArray>(env, v);
}
jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<std::vector<double>>>& v)
{
    return newJava<jobjectArray>(env, v);
}
jobjectArray toJavaNew(JNIEnv* env, const std::vector<Array<int, 1>>& v) { return newJava<jobjectArray>(env, v); }
jobjectArray toJavaNew(JNIEnv* env, const std::vector<Array<int, 2>>& v) { return newJava<jobjectArray>(env, v); }
jintArray toJavaNew(JNIEnv* env, const Array<int, 1>& a) { return newJava<jintArray>(env, a); }
jdoubleArray toJavaNew(JNIEnv* env, const Array<double, 1>& a) { return newJava<jdoubleArray>(env, a); }
jobjectArray toJavaNew(JNIEnv* env, const Array<int, 2>& a) { return newJava<jobjectArray>(env, a); }
jobjectArray toJavaNew(JNIEnv* env, const Array<double, 2>& a) { return newJava<jobjectArray>(env, a); }
jobjectArray toJavaNew(JNIEnv* env, const Array<double, 3>& a) { return newJava<jobjectArray>(env, a); }

void toJavaExisting(JNIEnv* env, std::complex<double> value, jdoubleArray& target)
{
    const double parts[2] = {value.real(), value.imag()};
    vnbase::jniarray::writeRow(env, parts, 2, target);
}
void toJavaExisting(JNIEnv* env, const Array<int, 1>& a, jintArray& target) { write(env, a, target); }
void toJavaExisting(JNIEnv* env, const Array<double, 1>& a, jdoubleArray& target) { write(env, a, target); }
void toJavaExisting(JNIEnv* env, const std::vector<int>& v, jintArray& target) { write(env, v, target); }
void toJavaExisting(JNIEnv* env, const std::vector<double>& v, jdoubleArray& target) { write(env, v, target); }
void toJavaExisting(JNIEnv* env, const Array<double, 2>& a, jobjectArray& target) { write(env, a, target); }
void toJavaExisting(JNIEnv* env, const Array<double, 3>& a, jobjectArray& target) { write(env, a, target); }
void toJavaExisting(JNIEnv* env, const std::vector<std::vector<double>>& v, jobjectArray& target)
{
    write(env, v, target);
}
void toJavaExisting(JNIEnv* env, const std::vector<std::vector<float>>& v, jobjectArray& target)
{
    write(env, v, target);
}
void toJavaExisting(JNIEnv* env, const std::vector<std::vector<int>>& v, jobjectArray& target)
{
    write(env, v, target);
}
