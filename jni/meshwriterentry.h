#pragma once

// The export entry of the mesh-file writers: a property-set handle, then a mesh handle, unwrapped
// in the frame of the writer class's source file, before the writer runs.
#include "meshentry.h"

#include <jni.h>

#include <memory>

namespace tqjni::mesh {

// Calls write(the property set, the mesh workspace's shared pointer) in the frame at line.
template <typename Write>
void exportMesh(const Source& at, int line, JNIEnv* env, jobject props, jobject mesh, Write&& write)
{
    at.entry<void>(env, line, [&] {
        const vnbase::Prop& options = at.object<vnbase::Prop>(env, props);
        at.object<Mesh>(env, mesh);
        write(options, vnbase::getWorkspace<Mesh>(env, mesh));
    });
}

}  // namespace tqjni::mesh
