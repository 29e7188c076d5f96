package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** Native render meshes of a mesh behind a handle. */
public final class RenderMeshCollectionJNI {
    private RenderMeshCollectionJNI() {}

    public static native void initWS(CPointer handle, int sdim);

    public static native void initWSDefault(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native int getSDim(CPointer handle);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);
}
