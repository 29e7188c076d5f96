package com.tolvex.nativejni.util;

/** Registers the class loader through which native code finds the application's classes. */
public final class VnCallbackManager {
    static {
        System.loadLibrary("tqutil");
    }

    private VnCallbackManager() {}

    public static native void setCallbackLoader(ClassLoader loader);
}
