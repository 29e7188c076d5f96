package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** The reduced-order-model data of a solution behind a handle, read item by item. */
public final class ROMData {
    private ROMData() {}

    public static native void createROMData(CPointer data);

    public static native boolean isReal(CPointer data, String name);

    public static native int getM(CPointer data, String name);

    public static native int getN(CPointer data, String name);

    /** The real part of the named vector. */
    public static native double[] getVector(CPointer data, String name);

    public static native double[] getVectorImag(CPointer data, String name);

    public static native void cleanupWS(CPointer data);
}
