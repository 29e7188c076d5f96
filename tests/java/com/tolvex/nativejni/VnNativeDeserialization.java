package com.tolvex.nativejni;

/** The bytes of a serialized object collected by byte ranges, then turned into the object. */
public final class VnNativeDeserialization {
    private VnNativeDeserialization() {}

    public static native void createDeserialization(CPointer handle, int size);

    public static native void setBlock(CPointer handle, byte[] block, int offset);

    public static native void getSerializable(CPointer handle, CPointer target);

    public static native void cleanupWS(CPointer handle);
}
