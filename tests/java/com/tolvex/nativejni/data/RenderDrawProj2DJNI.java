package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A native projection of 3D render data into a work plane behind a handle. */
public final class RenderDrawProj2DJNI {
    private RenderDrawProj2DJNI() {}

    public static native void initWS(CPointer handle, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getBoundingBox(CPointer handle, float[] box);
}
