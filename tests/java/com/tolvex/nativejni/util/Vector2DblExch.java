package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** A table of double rows of any lengths, moved row by row between Java arrays and native memory. */
public final class Vector2DblExch {
    private Vector2DblExch() {}

    public static native void initWSDims(CPointer handle, int[] lengths);

    /** Binds the handle to the mesh's own "p" table, which stays the mesh's: cleanupWS only unbinds. */
    public static native void initWSMesh(CPointer handle, CPointer mesh, String name);

    public static native void setArr(CPointer handle, int i, double[] values);

    public static native double[] getArr(CPointer handle, int i);

    public static native int getSize(CPointer handle, int i);

    public static native double getAdr(CPointer handle, int i);

    public static native void toProp(CPointer handle, CPointer prop, String name, boolean exact);

    public static native void cleanupWS(CPointer handle);
}
