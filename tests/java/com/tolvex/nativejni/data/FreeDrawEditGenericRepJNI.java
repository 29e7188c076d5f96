package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A generic curve representation of a free-drawing feature behind a handle. */
public final class FreeDrawEditGenericRepJNI {
    private FreeDrawEditGenericRepJNI() {}

    public static native void create(CPointer handle);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);

    public static native void cleanupWS(CPointer handle);
}
