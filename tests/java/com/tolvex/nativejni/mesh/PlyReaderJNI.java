package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A reader of a mesh file behind a handle, which MeshImporterJNI converts. */
public final class PlyReaderJNI {
    private PlyReaderJNI() {}

    public static native void createPlyReader(CPointer reader, String path);

    public static native void cleanupPlyReader(CPointer reader);
}
