package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** The importer face of a mesh-file reader's handle: its conversion and its meshes. */
public final class MeshImporterJNI {
    private MeshImporterJNI() {}

    public static native void convertToMeshes(CPointer importer, CPointer a, CPointer b, Object runnable, CPointer run);

    public static native int getNofMeshes(CPointer importer);

    public static native void getMeshes(CPointer importer, CPointer[] meshes);
}
