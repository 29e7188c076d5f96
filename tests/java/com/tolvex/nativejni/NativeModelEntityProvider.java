package com.tolvex.nativejni;

/** Gives an extended-mesh model a Java object through which it reaches model entities. */
public final class NativeModelEntityProvider {
    private NativeModelEntityProvider() {}

    public static native void create(CPointer handle, Object javaProvider);

    public static native void cleanupWS(CPointer handle);
}
