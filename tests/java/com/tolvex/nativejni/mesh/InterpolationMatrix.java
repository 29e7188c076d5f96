package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A native interpolation matrix behind a handle: rows of doubles and, apart, rows of ints. */
public final class InterpolationMatrix {
    private InterpolationMatrix() {}

    public static native void initWS(CPointer matrix);

    public static native void cleanupWS(CPointer matrix);

    public static native void initProxy(CPointer matrix, CPointer proxy);

    public static native void updateFromProxy(CPointer matrix, CPointer proxy);

    public static native int getNRows(CPointer matrix);

    public static native int getNCols(CPointer matrix, int row);

    public static native int getIntegerNRows(CPointer matrix);

    public static native int getIntegerNCols(CPointer matrix, int row);

    public static native void getRow(CPointer matrix, int row, int n, double[] values);

    public static native void getIntegerRow(CPointer matrix, int row, int n, int[] values);

    public static native void scale(CPointer matrix, double factor);

    public static native void initFromIntArray(CPointer matrix, CPointer props, String key);
}
