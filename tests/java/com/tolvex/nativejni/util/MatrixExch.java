package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** One dense matrix value moved to and from Java arrays; positions count doubles from 1. */
public final class MatrixExch {
    private MatrixExch() {}

    public static native void initWSDim(CPointer handle, int[] dims, boolean real);

    public static native void initWSProp(CPointer handle, CPointer prop, String name);

    public static native void toProp(CPointer handle, CPointer prop, String name);

    public static native boolean isReal(CPointer handle);

    public static native int[] getDim(CPointer handle);

    public static native void getVal(CPointer handle, double[] vals);

    public static native void getValBlock(CPointer handle, double[] vals, int start);

    public static native void setVal(CPointer handle, double[] vals);

    public static native void setValBlock(CPointer handle, double[] vals, int start);

    public static native void copy(CPointer to, CPointer from, int n);

    public static native double getAdr(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
