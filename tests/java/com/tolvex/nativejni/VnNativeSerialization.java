package com.tolvex.nativejni;

/** A persistent object serialized whole, read by byte ranges. */
public final class VnNativeSerialization {
    private VnNativeSerialization() {}

    public static native void createSerialization(CPointer handle, CPointer object);

    public static native int getSize(CPointer handle);

    public static native byte[] getBlock(CPointer handle, int offset, int length);

    public static native void cleanupWS(CPointer handle);
}
