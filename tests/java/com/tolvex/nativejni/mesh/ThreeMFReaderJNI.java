package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A 3MF reader behind a handle, fed the objects of a package, which MeshImporterJNI converts. */
public final class ThreeMFReaderJNI {
    private ThreeMFReaderJNI() {}

    public static native void createThreeMFReader(CPointer reader);

    public static native void addMesh(CPointer reader, int id, double[][] vertices, int[][] triangles, int[] entities);

    public static native void addBuildItem(CPointer reader, int id, double[][] transform);

    public static native void addComponent(CPointer reader, int id, int objectId, double[][] transform);

    public static native void cleanUp(CPointer reader);
}
