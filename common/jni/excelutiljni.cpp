// Natives of com.tolvex.nativejni.util.ExcelUtil: each forwards to one entry point of the
// spreadsheet library, wide strings in and out.
#include "excelutil.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <string>
#include <vector>

namespace vnbase::excelutiljni {

namespace {

constexpr vnbase::JniSite site(int line)
{
    return {"excelutiljni", line, {"Out_of_memory_when_transferring_data", "Internal_error_exch_processing"}};
}

std::wstring wide(JNIEnv* env, jstring text)
{
    std::wstring out;
    toCpp(env, text, out);
    return out;
}

}  // namespace

#define EXCEL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_ExcelUtil_##name

EXCEL_NATIVE(jint, close2)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [] { return ExcelUtil::close(); });
}

EXCEL_NATIVE(jint, getNumCols2)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [] { return ExcelUtil::getNumCols(); });
}

EXCEL_NATIVE(jint, getNumRows2)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [] { return ExcelUtil::getNumRows(); });
}

EXCEL_NATIVE(jstring, getRow2)(JNIEnv* env, jclass, jint row)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] { return toJavaNew(env, ExcelUtil::getRow(row)); });
}

EXCEL_NATIVE(jint, openRead2)(JNIEnv* env, jclass, jstring path)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::openRead(wide(env, path)); });
}

EXCEL_NATIVE(jint, openWrite2)(JNIEnv* env, jclass, jstring path, jboolean flag)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return ExcelUtil::openWrite(wide(env, path), flag != JNI_FALSE); });
}

EXCEL_NATIVE(jint, queryFeatureVersion2)(JNIEnv* env, jclass, jstring feature)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return ExcelUtil::queryFeatureVersion(wide(env, feature)); });
}

EXCEL_NATIVE(jstring, queryFeatureType2)(JNIEnv* env, jclass, jstring feature)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__),
                                     [&] { return toJavaNew(env, ExcelUtil::queryFeatureType(wide(env, feature))); });
}

EXCEL_NATIVE(jint, setCell2)(JNIEnv* env, jclass, jstring text)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::setCell(wide(env, text)); });
}

EXCEL_NATIVE(jint, setSheet2)(JNIEnv* env, jclass, jstring sheet)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::setSheet(wide(env, sheet)); });
}

EXCEL_NATIVE(jint, setSize2)(JNIEnv* env, jclass, jint first, jint second)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::setSize(first, second); });
}

EXCEL_NATIVE(jint, writeChar2)(JNIEnv* env, jclass, jstring text)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::writeChar(wide(env, text)); });
}

EXCEL_NATIVE(jint, writeChars2)(JNIEnv* env, jclass, jstring text)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return ExcelUtil::writeChars(wide(env, text)); });
}

EXCEL_NATIVE(jint, writeChars3)(JNIEnv* env, jclass, jobjectArray texts)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        std::vector<std::wstring> converted;
        toCpp(env, texts, converted);
        return ExcelUtil::writeCharsArray(converted);
    });
}

EXCEL_NATIVE(jstring, getLastError2)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] { return toJavaNew(env, ExcelUtil::getLastError()); });
}

}  // namespace vnbase::excelutiljni
