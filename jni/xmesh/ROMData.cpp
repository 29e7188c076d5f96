// Natives of com.tolvex.nativejni.xmesh.ROMData: the reduced-order-model data of a solution behind
// a handle (a heap std::shared_ptr<ROMData>), made empty here or shared with the solution that
// keeps it, and read item by item. No entry holds a guard.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "frame/xmeshentry.h"

#include "tqsolver/romdata.h"

#include <jni.h>

#include <memory>
#include <string>
#include <utility>

namespace tqjni::romdata {

using tqjni::narrowText;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;

namespace {

constexpr const char* source = "ROMData";

// Every entry but createROMData: the keys of the data handle.
template <typename Result, typename Body>
Result romDataEntry(JNIEnv* env, int line, Body&& body)
{
    return tqjni::xmesh::entry<Result>(env, {source, line, tqjni::xmesh::keys::romData}, Guard::none,
                                       std::forward<Body>(body));
}

}  // namespace

#define ROMDATA_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_ROMData_##name

// A handle that holds data keeps it, and the new data dies.
ROMDATA_NATIVE(void, createROMData)(JNIEnv* env, jclass, jobject handle)
{
    tqjni::xmesh::entry<void>(env, {source, __LINE__, tqjni::xmesh::keys::createROMData}, Guard::none,
                              [&](const Frame&) { tqjni::xmesh::create(env, handle, std::make_shared<ROMData>()); });
}

// The three below read the handle before the name.
ROMDATA_NATIVE(jboolean, isReal)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return romDataEntry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        const ROMData& data = frame.object<ROMData>(handle);
        return data.isReal(narrowText(env, name));
    });
}

ROMDATA_NATIVE(jint, getM)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return romDataEntry<jint>(env, __LINE__, [&](const Frame& frame) {
        const ROMData& data = frame.object<ROMData>(handle);
        return data.getM(narrowText(env, name));
    });
}

ROMDATA_NATIVE(jint, getN)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return romDataEntry<jint>(env, __LINE__, [&](const Frame& frame) {
        const ROMData& data = frame.object<ROMData>(handle);
        return data.getN(narrowText(env, name));
    });
}

// The two below read the name before the handle; an empty vector gives an array of length 0.
ROMDATA_NATIVE(jdoubleArray, getVector)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return romDataEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        std::string item = narrowText(env, name);
        const ROMData& data = frame.object<ROMData>(handle);
        return toJavaNew(env, data.getVectorReal(std::move(item)));
    });
}

ROMDATA_NATIVE(jdoubleArray, getVectorImag)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return romDataEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        std::string item = narrowText(env, name);
        const ROMData& data = frame.object<ROMData>(handle);
        return toJavaNew(env, data.getVectorImag(std::move(item)));
    });
}

// Releases the handle's share of the data; an empty or null handle is no error.
ROMDATA_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    romDataEntry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<ROMData>(env, handle); });
}

}  // namespace tqjni::romdata
