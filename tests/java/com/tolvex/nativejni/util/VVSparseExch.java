package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Read access to a vector of vectors of sparse matrices held in a property value. */
public final class VVSparseExch {
    private VVSparseExch() {}

    public static native void initVVSparseExch(CPointer handle, CPointer prop, String name);

    public static native int getLen(CPointer handle);

    public static native int getVectorLen(CPointer handle, int i);

    public static native boolean isReal(CPointer handle, int i, int j);

    public static native long getM(CPointer handle, int i, int j);

    public static native long getN(CPointer handle, int i, int j);

    public static native long getNnz(CPointer handle, int i, int j);

    public static native void getIdx(CPointer handle, int[][] idx, int i, int j);

    public static native void getReal(CPointer handle, double[] out, int i, int j);

    public static native double getColPtr(CPointer handle, int i, int j);

    public static native double getRow(CPointer handle, int i, int j);

    public static native double getAdr(CPointer handle, int i, int j);

    public static native void cleanupVVSparseExch(CPointer handle);
}
