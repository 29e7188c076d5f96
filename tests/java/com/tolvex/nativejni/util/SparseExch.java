package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** One sparse matrix owned by its handle: built from triplets or opened from a property value. */
public final class SparseExch {
    private SparseExch() {}

    public static native void initWSDim(CPointer handle, int m, int n, int nnz, boolean real);

    public static native void initWSProp(CPointer handle, CPointer prop, String name);

    public static native void toProp(CPointer handle, CPointer prop, String name);

    public static native boolean isReal(CPointer handle);

    public static native long getM(CPointer handle);

    public static native long getN(CPointer handle);

    public static native long getNnz(CPointer handle);

    public static native void getIdx(CPointer handle, int[][] idx);

    public static native void getIdxBlock(CPointer handle, int[][] idx, int a, int b);

    public static native void getReal(CPointer handle, double[] out);

    public static native void getRealBlock(CPointer handle, double[] out, int a, int b);

    public static native void getImag(CPointer handle, double[] out);

    public static native void getImagBlock(CPointer handle, double[] out, int a, int b);

    public static native void addSparseMatrixVals(CPointer handle, int[] rows, int[] cols, double[] vals, boolean real);

    public static native double getColPtr(CPointer handle);

    public static native double getRow(CPointer handle);

    public static native double getAdr(CPointer handle);

    public static native void cleanupSparseExch(CPointer handle);
}
