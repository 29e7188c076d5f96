package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A native render-ready post data object behind a handle. */
public final class RenderPostDataJNI {
    private RenderPostDataJNI() {}

    public static native void initWS(CPointer handle, int type, int[] dataTypes, int[] indices, int id);

    public static native void cleanupWS(CPointer handle);
}
