package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** The native render data of a 2D sketch behind a handle. */
public final class RenderDrawEdit2DJNI {
    private RenderDrawEdit2DJNI() {}

    public static native void initWS(CPointer handle, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
