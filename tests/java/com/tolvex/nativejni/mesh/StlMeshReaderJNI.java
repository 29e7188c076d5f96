package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A reader of a mesh file behind a handle, which MeshImporterJNI converts. */
public final class StlMeshReaderJNI {
    private StlMeshReaderJNI() {}

    public static native void createStlMeshReader(CPointer reader, String path);

    public static native void cleanupStlMeshReader(CPointer reader);

    public static native String[] getSelLabels(CPointer reader);
}
