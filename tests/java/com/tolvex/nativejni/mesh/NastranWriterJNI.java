package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** Writes one mesh as NASTRAN bulk data to the file named by the property set's "filename". */
public final class NastranWriterJNI {
    private NastranWriterJNI() {}

    public static native void export(CPointer props, CPointer mesh);
}
