#pragma once

// The export entry of the mesh-file writers: a property-set handle, then a mesh handle, unwrapped
// in the frame of the writer class's source file, before the writer runs.
#include "frame/meshentry.h"

#include <jni.h>

#include <memory>
#include <type_traits>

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

// Writes the mesh with a local W made from (the property set, the mesh's shared pointer or the
// mesh, as W takes it) and its write(); W is destroyed, closing its file, on every path out.
template <typename W>
void exportWithWriter(const Source& at, int line, JNIEnv* env, jobject props, jobject mesh)
{
    exportMesh(at, line, env, props, mesh, [](const vnbase::Prop& options, std::shared_ptr<Mesh>& shared) {
        if constexpr (std::is_constructible_v<W, const vnbase::Prop&, std::shared_ptr<Mesh>&>) {
            W writer(options, shared);
            writer.write();
        } else {
            W writer(options, *shared);
            writer.write();
        }
    });
}

}  // namespace tqjni::mesh
