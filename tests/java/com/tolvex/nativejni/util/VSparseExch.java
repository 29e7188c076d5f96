package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Read access to a vector of sparse matrices held in a property value. */
public final class VSparseExch {
    private VSparseExch() {}

    public static native void create(CPointer handle, CPointer prop, String name);

    public static native int getLen(CPointer handle);

    public static native boolean isReal(CPointer handle, int i);

    public static native long getM(CPointer handle, int i);

    public static native long getN(CPointer handle, int i);

    public static native long getNnz(CPointer handle, int i);

    public static native void getIdx(CPointer handle, int[][] idx, int i);

    public static native void getReal(CPointer handle, double[] out, int i);

    public static native double getColPtr(CPointer handle, int i);

    public static native double getRow(CPointer handle, int i);

    public static native double getAdr(CPointer handle, int i);

    public static native void cleanupVSparseExch(CPointer handle);
}
