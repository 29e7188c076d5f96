package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** A vector of dense matrices, numbered from 0, moved to and from Java arrays. */
public final class VMatrixExch {
    private VMatrixExch() {}

    public static native void initWSLen(CPointer handle, int count, int second);

    public static native void initWSProp(CPointer handle, CPointer prop, String name);

    public static native void toProp(CPointer handle, CPointer prop, String name);

    public static native int getLen(CPointer handle);

    public static native boolean isReal(CPointer handle, int i);

    public static native int[] getDim(CPointer handle, int i);

    public static native void setDim(CPointer handle, int[] dims, boolean real, int i);

    public static native void getVal(CPointer handle, double[] vals, int i);

    public static native void getValBlock(CPointer handle, double[] vals, int i, int start);

    public static native void setVal(CPointer handle, double[] vals, int i);

    public static native void setVal(CPointer handle, CPointer matrix, int i, int n);

    public static native double getAdr(CPointer handle, int i);

    public static native void cleanupWS(CPointer handle);
}
