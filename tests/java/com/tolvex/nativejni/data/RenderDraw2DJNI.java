package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A native 2D render carrier behind a handle. */
public final class RenderDraw2DJNI {
    private RenderDraw2DJNI() {}

    public static native void initWS(CPointer handle, int type, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getBoundingBox(CPointer handle, float[] box);

    public static native void setSnapCoord(CPointer handle, double[][] coords);

    public static native void setFeatureData(CPointer handle, int type, int[] ids, double[] values);
}
