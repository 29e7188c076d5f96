package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Read access to a vector of dense double arrays held in a property value, numbered from 0. */
public final class VArrayExch {
    private VArrayExch() {}

    public static native void create(CPointer handle, CPointer prop, String name);

    public static native int getLen(CPointer handle);

    public static native double[] getVal(CPointer handle, int i);

    public static native int[] getDim(CPointer handle, int i);

    public static native double getAdr(CPointer handle, int i);

    public static native void cleanupVArrayExch(CPointer handle);
}
