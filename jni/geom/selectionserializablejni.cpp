// Entries of com.tolvex.nativejni.geom.SelectionSerializable: a handle holding a labelled entity
// selection, shared with proxies for serialization.
#include "frame/geomframe.h"

#include "tqgeom/selectionserializable.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::selectionserializablejni {

using geomframe::selectionClass;

// The label of a Java byte[]: every byte but one trailing zero byte; none for a null array.
inline std::string labelOf(JNIEnv* env, jbyteArray bytes)
{
    std::vector<signed char> raw;
    toCpp(env, bytes, raw);
    // The empty check must come first, since back() on an empty vector is undefined. Only one zero
    // goes: {65, 66, 0} gives "AB", while {65, 0, 0} keeps an embedded zero and gives a label of
    // two bytes.
    if (!raw.empty() && raw.back() == 0) raw.pop_back();
    return std::string(raw.begin(), raw.end());
}

// The label as a zero-terminated byte[]: a zero byte added unless it ends in one.
inline jbyteArray labelToJava(JNIEnv* env, const std::string& label)
{
    std::vector<signed char> raw(label.begin(), label.end());
    // "AB" becomes {65, 66, 0} and an empty label becomes {0}, so the result has at least one
    // byte. A label that itself ends in a zero byte gets no second one: set from {65, 0, 0}, it
    // comes back as {65, 0}.
    if (raw.empty() || raw.back() != 0) raw.push_back(0);
    return toJavaNew(env, raw);
}

// The entities as a C++ vector of their own, so later changes to the Java array don't reach a
// selection built from it.
inline std::vector<int> entitiesOf(JNIEnv* env, jintArray entities)
{
    std::vector<int> list;
    toCpp(env, entities, list);
    return list;
}

// The selection a handle must hold, by reference and without taking a share, so use it only within
// the call. The line passed on is the one in this helper, whichever entry asked.
inline SelectionSerializable& selectionOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<SelectionSerializable>(env, handle, selectionClass.file, __LINE__);
}

}  // namespace tqjni::selectionserializablejni

// The JVM binds natives by exported symbol, so each name here must match the Java method exactly.
// The entries stand outside the namespace and pull it in inside their bodies.
#define SELECTIONSERIALIZABLE_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_SelectionSerializable_##name

SELECTIONSERIALIZABLE_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    selectionClass.entry<void>(env, __LINE__, [&] {
        // The selection is built before the handle is touched; a handle that already has a
        // workspace is refused and keeps it.
        vnbase::storeNewWorkspace(env, handle, std::make_shared<SelectionSerializable>());
    });
}

SELECTIONSERIALIZABLE_NATIVE(void, initWS1)(JNIEnv* env, jclass, jobject handle, jbyteArray label, jstring tag, jint dim,
                                jintArray entities)
{
    using namespace tqjni::selectionserializablejni;
    selectionClass.entry<void>(env, __LINE__, [&] {
        std::string text = labelOf(env, label);
        std::string tagText;
        // Unlike the label, which travels as raw bytes, the tag is converted per UTF-16 unit:
        // U+00E9 becomes the single byte 0xE9, and U+03A9, being above 255, becomes '_'.
        vnbase::jStr2CppStr(env, tag, tagText);
        auto selection =
            std::make_shared<SelectionSerializable>(std::move(text), std::move(tagText), dim, entitiesOf(env, entities));
        // Storing comes last, so a failed conversion of label, tag or entities leaves the handle
        // as it was.
        vnbase::storeNewWorkspace(env, handle, std::move(selection));
    });
}

SELECTIONSERIALIZABLE_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::selectionserializablejni;
    // The proxy receives a share of the same selection, not a copy of it.
    selectionClass.entry<void>(env, __LINE__, [&] { tqjni::shareWithProxy<SelectionSerializable>(env, handle, proxy); });
}

// The handle shares the proxy's selection; an empty proxy or one holding another class is
// refused with "Internal_error_JNI" and the handle keeps its selection.
SELECTIONSERIALIZABLE_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::selectionserializablejni;
    selectionClass.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::updateFromProxy<SelectionSerializable>(env, handle, proxy, selectionClass);
    });
}

SELECTIONSERIALIZABLE_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    // Gives up this handle's share only; a proxy that shares the selection keeps it alive.
    selectionClass.entry<void>(env, __LINE__,
                               [&] { vnbase::cleanupWorkspace<SelectionSerializable>(env, handle); });
}

SELECTIONSERIALIZABLE_NATIVE(jbyteArray, getLabel)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    return selectionClass.entry<jbyteArray>(env, __LINE__,
                                            [&] { return labelToJava(env, selectionOf(env, handle).getLabel()); });
}

SELECTIONSERIALIZABLE_NATIVE(jstring, getTag)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    return selectionClass.entry<jstring>(env, __LINE__, [&] {
        jstring tag = nullptr;
        // The new Java string comes back through the third argument, which is why tag starts as
        // null.
        vnbase::cppStr2jStr(env, selectionOf(env, handle).getTag(), tag);
        return tag;
    });
}

SELECTIONSERIALIZABLE_NATIVE(jint, getDim)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    return selectionClass.entry<jint>(env, __LINE__, [&] { return selectionOf(env, handle).getDim(); });
}

SELECTIONSERIALIZABLE_NATIVE(jintArray, getEntities)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::selectionserializablejni;
    // Java gets a new array, so editing it changes nothing here until it is passed to setEntities.
    return selectionClass.entry<jintArray>(env, __LINE__,
                                           [&] { return toJavaNew(env, selectionOf(env, handle).getEntities()); });
}

SELECTIONSERIALIZABLE_NATIVE(void, setEntities)(JNIEnv* env, jclass, jobject handle, jintArray entities)
{
    using namespace tqjni::selectionserializablejni;
    // The handle is resolved before the array is converted. The selection is changed in place, so
    // other handles and proxies sharing it see the new entities too.
    selectionClass.entry<void>(env, __LINE__,
                               [&] { selectionOf(env, handle).setEntities(entitiesOf(env, entities)); });
}
