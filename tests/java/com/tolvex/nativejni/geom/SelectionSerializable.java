package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A labelled entity selection behind a handle. */
public final class SelectionSerializable {
    private SelectionSerializable() {}

    public static native void initWS(CPointer handle);

    public static native void initWS1(CPointer handle, byte[] label, String tag, int dim, int[] entities);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);

    public static native void cleanupWS(CPointer handle);

    public static native byte[] getLabel(CPointer handle);

    public static native String getTag(CPointer handle);

    public static native int getDim(CPointer handle);

    public static native int[] getEntities(CPointer handle);

    public static native void setEntities(CPointer handle, int[] entities);
}
