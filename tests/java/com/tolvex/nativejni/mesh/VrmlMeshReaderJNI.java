package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A reader of a mesh file behind a handle, which MeshImporterJNI converts. */
public final class VrmlMeshReaderJNI {
    private VrmlMeshReaderJNI() {}

    public static native void createVrmlMeshReader(CPointer reader, String path);

    public static native void cleanupVrmlMeshReader(CPointer reader);
}
