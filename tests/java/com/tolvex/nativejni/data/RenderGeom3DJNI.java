package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** The native render data of a 3D geometry behind a handle. */
public final class RenderGeom3DJNI {
    private RenderGeom3DJNI() {}

    public static native void initWSId(CPointer handle, int id);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getUnmeshedFaces(CPointer handle, CPointer props);

    public static native void getUnmeshedEdges(CPointer handle, CPointer props);
}
