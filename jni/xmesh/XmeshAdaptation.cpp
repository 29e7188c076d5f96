// Natives of com.tolvex.nativejni.xmesh.Xmesh: the deformed mesh, mesh size fields and refinement
// vectors, and the undefined-value reports of the model. The adaptation entries hand the model a
// fresh run and call it unlocked.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"
#include "xmesh/xmeshnative.h"

#include "tqmesh/mesh.h"
#include "tqmesh/meshbase.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <memory>
#include <utility>

namespace tqjni::xmeshadaptation {

using tqjni::xmesh::CallRun;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;
using vnbase::Prop;

// The model gives a mesh base; the mesh handle then holds its Mesh, its previous one released.
// An empty base fails with "TOLVEX_assertion_failure" and the handle keeps its mesh.
XMESH_NATIVE(void, getDeformedMesh)(JNIEnv* env, jclass, jobject model, jobject props, jobject mesh)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // A reference to the handle's own shared pointer, not a copy, so the assignment at the end
        // reaches the Java side's handle.
        std::shared_ptr<Prop>& propPointer = frame.pointer<Prop>(props);
        std::shared_ptr<Mesh>& meshPointer = frame.pointer<Mesh>(mesh);
        // Made after the handles are read and kept in a local, so the run outlives the model's
        // call; the other entries that use a run keep the same order.
        CallRun run;
        std::shared_ptr<vnmesh::MeshBase> deformed = xmesh.getDeformedMesh(run.run(), propPointer);
        // The exception carries the site given to the entry, not the line of this throw. Testing
        // before the dereference below also keeps the handle's pointer untouched on failure.
        if (!deformed) throw vnbase::Exception(frame.site.file, frame.site.line, "TOLVEX_assertion_failure");
        // Only this handle's share of the old mesh is dropped; a mesh that other shared pointers
        // still hold lives on.
        meshPointer = deformed->getMesh();
    });
}

XMESH_NATIVE(void, getMeshSizeField)(JNIEnv* env, jclass, jobject model, jobject field, jobject props)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // The field goes to the model as a shared pointer, which may be empty, while props is
        // dereferenced and so must hold a set.
        std::shared_ptr<Prop>& fieldPointer = frame.pointer<Prop>(field);
        Prop& propSet = frame.object<Prop>(props);
        CallRun run;
        xmesh.getMeshSizeField(run.run(), fieldPointer, propSet);
    });
}

// The result handle comes last here but first in getMeshSizeField. All handles are plain jobject,
// so the compiler does not notice two of them swapped; keep the order equal to the Java
// declaration.
XMESH_NATIVE(void, getMeshSizeFieldFromErrorSol)(JNIEnv* env, jclass, jobject model, jobject first, jobject second,
                                                 jobject field)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& firstSet = frame.object<Prop>(first);
        Prop& secondSet = frame.object<Prop>(second);
        std::shared_ptr<Prop>& fieldPointer = frame.pointer<Prop>(field);
        CallRun run;
        xmesh.getMeshSizeFieldFromErrorSol(run.run(), firstSet, secondSet, fieldPointer);
    });
}

// Size and vector travel as shared pointers, whereas the mesh must exist and is handed over as
// const.
XMESH_NATIVE(jint, getMeshRefinementVectorFromSizeSol)(JNIEnv* env, jclass, jobject model, jobject mesh, jobject size,
                                                       jobject vector)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const Mesh& meshObject = frame.object<Mesh>(mesh);
        std::shared_ptr<Prop>& sizePointer = frame.pointer<Prop>(size);
        std::shared_ptr<Prop>& vectorPointer = frame.pointer<Prop>(vector);
        CallRun run;
        // The model's own return value goes back to Java; the vector is reachable only through its
        // handle.
        return xmesh.getMeshRefinementVectorFromSizeSol(run.run(), meshObject, sizePointer, vectorPointer);
    });
}

// The mesh is the last handle here, but directly follows the model in the size variant above.
XMESH_NATIVE(void, getMeshRefinementVectorFromErrorSol)(JNIEnv* env, jclass, jobject model, jobject error,
                                                        jobject vector, jobject mesh)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& errorSet = frame.object<Prop>(error);
        std::shared_ptr<Prop>& vectorPointer = frame.pointer<Prop>(vector);
        const Mesh& meshObject = frame.object<Mesh>(mesh);
        CallRun run;
        xmesh.getMeshRefinementVectorFromErrorSol(run.run(), errorSet, vectorPointer, meshObject);
    });
}

// Nothing is returned, so the coordinates can reach Java only through the coords handle. No run is
// made for this call.
XMESH_NATIVE(void, getUndefValuesCoords)(JNIEnv* env, jclass, jobject model, jobject coords)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.getUndefValuesCoord(frame.pointer<Prop>(coords));
    });
}

// Takes the exclusive guard although the model is used as const; getUndefValuesCoords takes the
// shared one.
XMESH_NATIVE(void, getUndefValuesCoordVecSize)(JNIEnv* env, jclass, jobject model, jobject sizes)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.getUndefValuesCoordVecSize(frame.pointer<Prop>(sizes));
    });
}

// The result is nested, one String[] per row, which the jobjectArray return type does not show.
XMESH_NATIVE(jobjectArray, getUndefValuesNames)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return tqjni::javaOf(env, frame.object<Xmesh>(model).getUndefValuesNames(), vnbase::cppVStrStr2jVStrStr);
    });
}

// A flat list of texts, unlike the nested names above, so the two converters are not
// interchangeable.
XMESH_NATIVE(jobjectArray, getUndefValuesMeshList)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        return tqjni::javaOf(env, frame.object<Xmesh>(model).getUndefValuesMeshList(), vnbase::cppVStr2jVStr);
    });
}

}  // namespace tqjni::xmeshadaptation
