package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Read access to one dense double array held in a property value. */
public final class ArrayExch {
    private ArrayExch() {}

    public static native void create(CPointer handle, CPointer prop, String name);

    public static native int[] getDim(CPointer handle);

    public static native double[] getVal(CPointer handle);

    public static native double getAdr(CPointer handle);

    public static native void cleanupArrayExch(CPointer handle);
}
