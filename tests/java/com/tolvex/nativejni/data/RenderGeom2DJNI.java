package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** The native render data of a 2D geometry behind a handle. */
public final class RenderGeom2DJNI {
    private RenderGeom2DJNI() {}

    public static native void initWSId(CPointer handle, int id);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getBoundingBox(CPointer handle, float[] box);
}
