package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A native 1D render carrier behind a handle. */
public final class RenderDraw1DJNI {
    private RenderDraw1DJNI() {}

    public static native void initWS(CPointer handle, int type, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getBoundingBox(CPointer handle, float[] box);

    public static native void setSnapCoord(CPointer handle, double[] coords);
}
