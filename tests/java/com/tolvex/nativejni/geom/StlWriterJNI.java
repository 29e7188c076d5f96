package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** Writes meshes or 3D render objects as one STL file, a solid per handle named by the names. */
public final class StlWriterJNI {
    private StlWriterJNI() {}

    public static native void writeMeshToStl(String path, CPointer[] meshes, String[] names, CPointer options);

    public static native void writeGeomToStl(String path, CPointer[] objects, String[] names, CPointer options);
}
