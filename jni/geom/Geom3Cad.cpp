// Entries of com.tolvex.nativejni.geom.Geom3 that reach what a 3D part knows of the CAD body it
// came from: name attributes, scale factor, body and entity IDs, selection data and CAD groups.
#include "geom/geom3entries.h"

#include "tqgeom/geom3part.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtual.h"
#include "frame/geomframe.h"
#include "geom/geomtables.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::geom3cad {

using geomframe::geom3Class;

// The part behind the handle; assemblies, virtual geometry and other dimensions are refused
// with "Geom3Part object expected".
inline std::shared_ptr<Geom3Part> partOf(JNIEnv* env, jobject handle)
{
    return geom3part_cast(geomframe::geometryOf(env, handle, geom3Class));
}

// The part behind the handle or, for virtual geometry, the real part it presents.
inline std::shared_ptr<Geom3Part> presentedPartOf(JNIEnv* env, jobject handle)
{
    std::shared_ptr<Geom> geom = geom3entries::geom3Of(env, handle);
    if (geom->isVirtualGeom()) geom = geom3real_cast(geom3virtual_cast(*geom).geomRealPtr());
    return geom3part_cast(geom);
}

inline jstring textToJava(JNIEnv* env, const std::string& text)
{
    jstring out = nullptr;
    vnbase::cppStr2jStr(env, text, out);
    return out;
}

}  // namespace tqjni::geom3cad

using tqjni::geom3cad::geom3Class;

GEOM3_NATIVE(jobjectArray, getNameAttributes)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        std::vector<std::vector<std::string>> names;
        tqjni::geom3cad::partOf(env, geom)->getNameAttributes(names);
        return toJavaNew(env, names);
    });
}

GEOM3_NATIVE(jstring, getNameAttribute)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jstring>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3Part> part = tqjni::geom3cad::presentedPartOf(env, geom);
        return tqjni::geom3cad::textToJava(env, part->getNameAttribute());
    });
}

GEOM3_NATIVE(jdouble, getScaleFactor)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jdouble>(env, __LINE__,
                                     [&] { return tqjni::geom3cad::presentedPartOf(env, geom)->getScaleFactorVal(); });
}

GEOM3_NATIVE(jstring, getBodyID)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jstring>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3Part> part = tqjni::geom3cad::partOf(env, geom);
        return tqjni::geom3cad::textToJava(env, part->getBodyID());
    });
}

GEOM3_NATIVE(jobjectArray, getEntityIDs)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        std::vector<std::vector<int>> ids;
        tqjni::geom3cad::partOf(env, geom)->getEntityIDs(ids);
        return toJavaNew(env, ids);
    });
}

// The part writes its selection data for the key into the property set.
GEOM3_NATIVE(void, getCadSelectionData)(JNIEnv* env, jclass, jobject geom, jstring key, jobject props)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3Part> part = tqjni::geom3cad::partOf(env, geom);
        std::string text = tqjni::geomtables::textOf(env, key);
        vnbase::Prop& selection = tqjni::geomframe::propsOf(env, props, geom3Class);
        part->getCadSelectionData(text, selection);
    });
}

GEOM3_NATIVE(void, removeCadGroups)(JNIEnv* env, jclass, jobject geom)
{
    geom3Class.entry<void>(env, __LINE__, [&] { tqjni::geom3cad::partOf(env, geom)->removeCadGroups(); });
}
