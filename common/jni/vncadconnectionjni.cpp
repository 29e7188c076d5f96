// Natives of com.tolvex.nativejni.util.CadConnectionJNI: CAD connections behind handles.
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vncadconnection.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace vnbase::vncadconnectionjni {

namespace {

using WideList = std::vector<std::wstring>;

constexpr const char* source = "vncadconnectionjni";

constexpr vnbase::JniSite site(int line)
{
    return {source, line, {"Out_of_memory_geometry_processing", "Internal_error_geometry_processing"}};
}

VnCadConnection& connection(JNIEnv* env, jobject handle)
{
    return *vnbase::getWorkspace<VnCadConnection>(env, handle);
}

std::wstring wide(JNIEnv* env, jstring text)
{
    std::wstring out;
    toCpp(env, text, out);
    return out;
}

WideList wideList(JNIEnv* env, jobjectArray texts)
{
    WideList out;
    toCpp(env, texts, out);
    return out;
}

// A String[] of what the operation appends to an empty list.
template <typename Fill>
jobjectArray filledList(JNIEnv* env, Fill&& fill)
{
    WideList list;
    fill(list);
    return toJavaNew(env, list);
}

// The five arrays of a parameter-information result: four field lists and the message, if any.
jobjectArray parameterArrays(JNIEnv* env, const WideList (&fields)[4], const std::wstring& message)
{
    const WideList messages = message.empty() ? WideList{} : WideList{message};
    jobjectArray arrays[5] = {};
    for (int i = 0; i < 5; ++i)
        vnbase::cppVWStr2jVStr(env, i < 4 ? fields[i] : messages, arrays[i]);
    jclass arrayClass = env->FindClass("[Ljava/lang/String;");
    if (arrayClass == nullptr)
        throw vnbase::Exception(source, 280, vnbase::JNI_exception);
    const vnbase::LocalRefGuard classGuard{env, arrayClass};
    jobjectArray result = env->NewObjectArray(5, arrayClass, nullptr);
    if (result == nullptr)
        throw vnbase::Exception(source, 283, vnbase::JNI_exception);
    for (int i = 0; i < 5; ++i) {
        env->SetObjectArrayElement(result, i, arrays[i]);
        env->DeleteLocalRef(arrays[i]);
    }
    return result;
}

}  // namespace

#define CAD_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_CadConnectionJNI_##name

CAD_NATIVE(void, createCadConnection)(JNIEnv* env, jclass, jobject handle, jstring library)
{
    vnbase::jniEntry<void>(env, site(41), [&] {
        std::string name;
        toCpp(env, library, name);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<VnCadConnection>(name));
    });
}

CAD_NATIVE(void, cleanupCadConnection)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(51), [&] { vnbase::cleanupWorkspace<VnCadConnection>(env, handle); });
}

CAD_NATIVE(jstring, getInterfaceName)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(62),
                                     [&] { return toJavaNew(env, connection(env, handle).getInterfaceName()); });
}

CAD_NATIVE(jint, queryFeatureVersion)(JNIEnv* env, jclass, jobject handle, jstring feature)
{
    return vnbase::jniEntry<jint>(env, site(80), [&] {
        VnCadConnection& cad = connection(env, handle);
        std::wstring name;
        vnbase::jStr2CppWStr(env, feature, name);
        return cad.queryFeatureVersion(name);
    });
}

CAD_NATIVE(jstring, queryFeatureType)(JNIEnv* env, jclass, jobject handle, jstring feature)
{
    return vnbase::jniEntry<jstring>(env, site(94), [&] {
        VnCadConnection& cad = connection(env, handle);
        std::wstring name;
        vnbase::jStr2CppWStr(env, feature, name);
        return toJavaNew(env, cad.queryFeatureType(name));
    });
}

CAD_NATIVE(jobjectArray, getConfigurationProperties)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(110), [&] {
        VnCadConnection& cad = connection(env, handle);
        return filledList(env, [&](WideList& list) { cad.getConfigurationProperties(list); });
    });
}

CAD_NATIVE(jboolean, selectDocument)(JNIEnv* env, jclass, jobject handle, jobjectArray documents)
{
    return vnbase::jniEntry<jboolean>(env, site(124), [&]() -> jboolean {
        VnCadConnection& cad = connection(env, handle);
        return cad.selectDocument(wideList(env, documents));
    });
}

CAD_NATIVE(jobjectArray, getActiveDocument)(JNIEnv* env, jclass, jboolean flag, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(140), [&] {
        VnCadConnection& cad = connection(env, handle);
        return filledList(env, [&](WideList& list) { cad.getActiveDocument(flag != JNI_FALSE, list); });
    });
}

CAD_NATIVE(jboolean, setEquations)(JNIEnv* env, jclass, jobject handle, jobjectArray names, jobjectArray values)
{
    return vnbase::jniEntry<jboolean>(env, site(157), [&]() -> jboolean {
        VnCadConnection& cad = connection(env, handle);
        const WideList nameList = wideList(env, names);
        return cad.setEquations(nameList, wideList(env, values));
    });
}

CAD_NATIVE(jstring, getGeomUnit)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    return vnbase::jniEntry<jstring>(env, site(169),
                                     [&] { return toJavaNew(env, connection(env, handle).getGeomUnit(kind)); });
}

CAD_NATIVE(void, setCompat)(JNIEnv* env, jclass, jobject handle, jint value)
{
    vnbase::jniEntry<void>(env, site(181), [&] { connection(env, handle).setCompat(value); });
}

CAD_NATIVE(void, setObjectTypeFilter)(JNIEnv* env, jclass, jobject handle, jint value)
{
    vnbase::jniEntry<void>(env, site(192), [&] { connection(env, handle).setObjectTypeFilter(value); });
}

CAD_NATIVE(void, setAssocFlags)(JNIEnv* env, jclass, jobject handle, jint value)
{
    vnbase::jniEntry<void>(env, site(203), [&] { connection(env, handle).setAssocFlags(value); });
}

CAD_NATIVE(void, setMaterialProps)(JNIEnv* env, jclass, jobject handle, jint value)
{
    vnbase::jniEntry<void>(env, site(214), [&] { connection(env, handle).setMaterialProps(value); });
}

CAD_NATIVE(jboolean, usesCadIdsFile)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(225),
                                      [&]() -> jboolean { return connection(env, handle).usesCadIdsFile(); });
}

CAD_NATIVE(jobjectArray, exportModel)(JNIEnv* env, jclass, jobject handle, jstring target, jboolean flag)
{
    return vnbase::jniEntry<jobjectArray>(env, site(243), [&] {
        VnCadConnection& cad = connection(env, handle);
        const std::wstring to = wide(env, target);
        return filledList(env, [&](WideList& list) { cad.exportModel(list, to, flag != JNI_FALSE); });
    });
}

CAD_NATIVE(jobjectArray, getParameterInfo)(JNIEnv* env, jclass, jobject handle, jobjectArray names)
{
    return vnbase::jniEntry<jobjectArray>(env, site(292), [&]() -> jobjectArray {
        VnCadConnection& cad = connection(env, handle);
        const WideList requested = wideList(env, names);
        WideList fields[4];
        std::wstring message;
        if (!cad.getParameterInfo(requested, fields[0], fields[1], fields[2], fields[3], message))
            return nullptr;
        return parameterArrays(env, fields, message);
    });
}

CAD_NATIVE(void, terminate)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(348), [&] { connection(env, handle).terminate(); });
}

CAD_NATIVE(jboolean, openModel)(JNIEnv* env, jclass, jobject handle, jstring model)
{
    return vnbase::jniEntry<jboolean>(env, site(362), [&]() -> jboolean {
        VnCadConnection& cad = connection(env, handle);
        return cad.openModel(wide(env, model));
    });
}

CAD_NATIVE(jboolean, saveModel)(JNIEnv* env, jclass, jobject handle, jstring model)
{
    return vnbase::jniEntry<jboolean>(env, site(377), [&]() -> jboolean {
        VnCadConnection& cad = connection(env, handle);
        return cad.saveModel(wide(env, model));
    });
}

CAD_NATIVE(jboolean, close)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(389), [&]() -> jboolean { return connection(env, handle).close(); });
}

CAD_NATIVE(jboolean, quit)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(401), [&]() -> jboolean { return connection(env, handle).quit(); });
}

CAD_NATIVE(jboolean, setTempDir)(JNIEnv* env, jclass, jobject handle, jstring directory)
{
    return vnbase::jniEntry<jboolean>(env, site(415), [&]() -> jboolean {
        VnCadConnection& cad = connection(env, handle);
        return cad.setTempDir(wide(env, directory));
    });
}

CAD_NATIVE(jstring, getLastError)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(304),
                                     [&] { return toJavaNew(env, connection(env, handle).getLastError()); });
}

CAD_NATIVE(jobjectArray, getLastErrorDetails)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(320), [&] {
        VnCadConnection& cad = connection(env, handle);
        return filledList(env, [&](WideList& list) { cad.getLastErrorDetails(list); });
    });
}

CAD_NATIVE(jobjectArray, getLastWarnings)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(336), [&] {
        VnCadConnection& cad = connection(env, handle);
        return filledList(env, [&](WideList& list) { cad.getLastWarnings(list); });
    });
}

}  // namespace vnbase::vncadconnectionjni
