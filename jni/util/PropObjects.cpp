// Natives of com.tolvex.nativejni.util.Prop: objects in property sets. Storing gives the property
// one more shared pointer to the object behind a value handle; fetching re-points the workspace
// of a result handle at the stored object. No object is copied.
#include "frame/propaccess.h"

#include "tqutil/vnjarray.h"
#include "util/geomfwd.h"

#include "tqdatacarrier/fwd.h"
#include "tqmesh/fwd.h"
#include "tqpost/fwd.h"
#include "tqsolver/fwd.h"
#include "tqxmesh/fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace tqjni::propobjects {

using tqjni::withProp;

namespace {

using PropVector = std::vector<std::shared_ptr<vnbase::Prop>>;

// The result handle is resolved before the property is read; a failure leaves it as it was.
template <typename T>
void getObject(JNIEnv* env, int line, jobject handle, jstring name, jobject result)
{
    withProp<void>(env, line, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        std::shared_ptr<T>& workspace = vnbase::getWorkspace<T>(env, result);
        workspace = prop.get<std::shared_ptr<T>>(key);
    });
}

// Stores the value handle's object under the exact name, checked, or under the canonical name,
// unchecked.
enum class Store { exact, canonical };

void store(vnbase::Prop& prop, const std::string& key, const vnboost::any& value, Store how)
{
    if (how == Store::exact)
        prop.setany(key, value);
    else
        prop.initany(key, value);
}

template <typename T>
void putObject(JNIEnv* env, int line, jobject handle, jstring name, jobject value, Store how)
{
    withProp<void>(env, line, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        store(prop, key, vnboost::any(vnbase::getWorkspace<T>(env, value)), how);
    });
}

}  // namespace

// One row per object entry: the kind's pointee type.
#define PROP_OBJECT_GETTER(method, T)                                                            \
    PROP_NATIVE(void, method)(JNIEnv * env, jclass, jobject handle, jstring name, jobject result) \
    {                                                                                            \
        getObject<T>(env, __LINE__, handle, name, result);                                      \
    }
#define PROP_OBJECT_STORE(method, T, how)                                                        \
    PROP_NATIVE(void, method)(JNIEnv * env, jclass, jobject handle, jstring name, jobject value) \
    {                                                                                            \
        putObject<T>(env, __LINE__, handle, name, value, how);                                  \
    }

PROP_OBJECT_GETTER(getProp, vnbase::Prop)
PROP_OBJECT_GETTER(getSolution, Solution)
PROP_OBJECT_GETTER(getXmesh, Xmesh)
PROP_OBJECT_GETTER(getMesh, Mesh)
PROP_OBJECT_GETTER(getInterpolationMatrix, vnmesh::InterpolationMatrix)
PROP_OBJECT_GETTER(getAutomaticVirtualProcess, vngeom::AutomaticVirtualProcess)
PROP_OBJECT_GETTER(getMeshErrorLog, vnmesh::MeshErrorLog)

PROP_OBJECT_STORE(setProp, vnbase::Prop, Store::exact)
PROP_OBJECT_STORE(setSolution, Solution, Store::exact)
PROP_OBJECT_STORE(initProp, vnbase::Prop, Store::canonical)
PROP_OBJECT_STORE(initSolution, Solution, Store::canonical)
PROP_OBJECT_STORE(initXmesh, Xmesh, Store::canonical)
PROP_OBJECT_STORE(initMesh, Mesh, Store::canonical)
PROP_OBJECT_STORE(initInterpolationMatrix, vnmesh::InterpolationMatrix, Store::canonical)
PROP_OBJECT_STORE(initAutomaticVirtualProcess, vngeom::AutomaticVirtualProcess, Store::canonical)
PROP_OBJECT_STORE(initPostData, PostData, Store::canonical)
PROP_OBJECT_STORE(initRender, vndatacarrier::RenderDrawGeom, Store::canonical)
PROP_OBJECT_STORE(initGeomMesh, GeomMesh, Store::canonical)

// The handles are re-pointed in order; a handle without workspace stops the walk there.
PROP_NATIVE(void, getVectorProp)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray results)
{
    withProp<void>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        toJavaExisting(env, prop.get<PropVector>(key), results);
    });
}

PROP_NATIVE(jint, getVectorPropSize)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jint>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        return static_cast<jint>(prop.get<PropVector>(key).size());
    });
}

// A handle without workspace gives an empty element.
PROP_NATIVE(void, initVectorProp)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray values)
{
    withProp<void>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        PropVector sets;
        toCpp(env, values, sets);
        prop.initany(key, vnboost::any(sets));
    });
}

}  // namespace tqjni::propobjects
