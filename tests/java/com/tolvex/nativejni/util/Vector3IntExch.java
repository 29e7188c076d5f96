package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** A table of blocks of int rows, each row named by the pair (block, row). */
public final class Vector3IntExch {
    private Vector3IntExch() {}

    public static native void initWSDims(CPointer handle, int[][] lengths);

    public static native void initWSProp(CPointer handle, CPointer prop, String name);

    public static native void setArr(CPointer handle, int[] ij, int[] values);

    public static native int[] getArr(CPointer handle, int[] ij);

    public static native int getSize(CPointer handle, int[] ij);

    public static native void toProp(CPointer handle, CPointer prop, String name);

    public static native void cleanupWS(CPointer handle);
}
