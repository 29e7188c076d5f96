package com.tolvex.nativejni;

/** A persistent object written as a stream of blocks. */
public final class InPlaceBlockSerialization {
    private InPlaceBlockSerialization() {}

    public static native void createWS(CPointer handle, CPointer object);

    public static native void init(CPointer handle);

    public static native byte[] getBlock(CPointer handle, int maxLength);

    public static native void cleanupWS(CPointer handle);
}
