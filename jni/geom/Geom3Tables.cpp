// Entries of com.tolvex.nativejni.geom.Geom3 that read the topology and the parameter-space
// tables of a 3D object: its face count, face parameter boxes and edge domains, the kernel part's
// tables of parameter vertices, parameter edges and faces, and its parameter curves.
#include "geom/geom3entries.h"

#include "tqgeom/geom3.h"
#include "frame/geomframe.h"
#include "tqutil/jniarrayutil.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::geom3tables {

using geomframe::geom3Class;

inline std::shared_ptr<Tolvex3Part> kernelPartOf(JNIEnv* env, jobject handle)
{
    return tolvex3part_cast(geomframe::geometryOf(env, handle, geom3Class));
}

// A new Java table of what read(part, table) fills into an empty table of the kernel part.
template <typename T, typename Read>
jobjectArray kernelTable(JNIEnv* env, int line, jobject handle, Read read)
{
    return geom3Class.entry<jobjectArray>(env, line, [&] {
        const std::shared_ptr<Tolvex3Part> part = kernelPartOf(env, handle);
        Array<T, 2> table;
        std::invoke(read, *part, table);
        return toJavaNew(env, table);
    });
}

// The domain number of each edge, an isolated edge's negative number raised to 0.
inline Array<int, 1> edgeDomains(const Geom3& geom)
{
    std::vector<std::pair<bool, int>> pairs;
    geom.getEdgIsolDom(pairs, false);
    Array<int, 1> domains(pairs.size());
    for (std::size_t e = 0; e < pairs.size(); ++e) domains(e) = pairs[e].second;
    return domains;
}

}  // namespace tqjni::geom3tables

using tqjni::geom3tables::geom3Class;

GEOM3_NATIVE(jint, getNumFac)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jint>(env, __LINE__,
                                  [&] { return tqjni::geom3entries::geom3Of(env, geom)->getNumFac(); });
}

GEOM3_NATIVE(jobjectArray, getFacParBox)(JNIEnv* env, jclass, jobject geom, jint face)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        Array<double, 2> box;
        g->getFacParBox(box, face);
        return toJavaNew(env, box);
    });
}

GEOM3_NATIVE(jintArray, getEdgDom)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jintArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        return toJavaNew(env, tqjni::geom3tables::edgeDomains(*g));
    });
}

GEOM3_NATIVE(jobjectArray, getParVtxInt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<int>(env, __LINE__, geom, &Tolvex3Part::getParVtxInt);
}

GEOM3_NATIVE(jobjectArray, getParVtxDbl)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<double>(env, __LINE__, geom, &Tolvex3Part::getParVtxDbl);
}

GEOM3_NATIVE(jobjectArray, getParEdgInt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<int>(env, __LINE__, geom, &Tolvex3Part::getParEdgInt);
}

GEOM3_NATIVE(jobjectArray, getParEdgDbl)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<double>(env, __LINE__, geom, &Tolvex3Part::getParEdgDbl);
}

GEOM3_NATIVE(jobjectArray, getFacInt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<int>(env, __LINE__, geom,
                                                [](const Tolvex3Part& p, Array<int, 2>& t) { p.getFacInt(t, true); });
}

GEOM3_NATIVE(jobjectArray, getFacDbl)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3tables::kernelTable<double>(env, __LINE__, geom, &Tolvex3Part::getFacDbl);
}

GEOM3_NATIVE(jobjectArray, getParCurveTypes)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex3Part> part = tqjni::geom3tables::kernelPartOf(env, geom);
        std::vector<std::string> types;
        part->getMfdPreTypes(types);
        jobjectArray out = nullptr;
        vnbase::cppVStr2jVStr(env, types, out);
        return out;
    });
}

// The handles must number the curves; each handle's workspace then shares its curve.
GEOM3_NATIVE(void, getParCurves)(JNIEnv* env, jclass, jobject geom, jobjectArray handles)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex3Part> part = tqjni::geom3tables::kernelPartOf(env, geom);
        std::vector<std::shared_ptr<TolvexCurve2>> curves;
        part->getMfdPre(curves);
        toJavaExisting(env, curves, handles);
    });
}
