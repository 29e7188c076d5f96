package com.tolvex.nativejni;

/** A carrier of one persistent object between handle classes. */
public final class SerializableProxy {
    private SerializableProxy() {}

    public static native void initSerializableProxy(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
