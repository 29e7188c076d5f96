package com.tolvex.nativejni;

/** A persistent object filled from a stream of blocks. */
public final class InPlaceBlockDeserialization {
    private InPlaceBlockDeserialization() {}

    public static native void createWS(CPointer handle, CPointer object);

    public static native void putBlock(CPointer handle, byte[] block);

    public static native void done(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
