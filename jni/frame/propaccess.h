#pragma once

// What the entries of com.tolvex.nativejni.util.Prop share: their frame's site, the property set
// behind a handle and the name in the one-byte-per-unit reading.
#include "frame/javaconvert.h"
#include "tqutil/jnientry.h"
#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni {

constexpr vnbase::JniSite propSite(int line)
{
    return {"Prop", line, {"Out_of_memory_property_processing", "Internal_error_property_processing"}};
}

// The set behind a property-set handle; a handle without workspace, or whose workspace holds
// no set, fails with "Internal_error_JNI".
inline vnbase::Prop& propOf(JNIEnv* env, jobject handle)
{
    const std::shared_ptr<vnbase::Prop>& prop = vnbase::getWorkspace<vnbase::Prop>(env, handle);
    if (!prop) throw vnbase::Exception("Prop", __LINE__, "Internal_error_JNI");
    return *prop;
}

// Runs read(set, name) in the frame of a Prop entry, the handle resolved before the name.
template <typename Result, typename Read>
Result withProp(JNIEnv* env, int line, jobject handle, jstring name, Read&& read)
{
    return vnbase::jniEntry<Result>(env, propSite(line), [&]() -> Result {
        vnbase::Prop& prop = propOf(env, handle);
        return read(prop, narrowText(env, name));
    });
}

}  // namespace tqjni

#define PROP_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_Prop_##name
