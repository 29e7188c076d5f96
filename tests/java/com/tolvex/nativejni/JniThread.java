package com.tolvex.nativejni;

/** A native thread identity that a Java thread attaches itself to. */
public final class JniThread {
    private JniThread() {}

    public static native void createNative(CPointer handle, String name);

    public static native void attachThread(CPointer handle);

    public static native void detachThread(CPointer handle);

    public static native boolean isInterrupted(CPointer handle);

    public static native void interrupt(CPointer handle);

    public static native void cleanupNative(CPointer handle);
}
