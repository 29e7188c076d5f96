package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Post data sets on meshes. */
public final class PostDataMesh {
    private PostDataMesh() {}

    public static native void getGridInterpolationData(CPointer data, CPointer mesh, CPointer result);

    public static native void copyToMesh(CPointer mesh, CPointer data, CPointer[] sets, int n);

    public static native void wireframe(CPointer data, CPointer s, CPointer t, int n, boolean f);
}
