package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** Writes one mesh to the file named by the property set's "filename". */
public final class ThreeMFWriterJNI {
    private ThreeMFWriterJNI() {}

    public static native void export(CPointer props, CPointer mesh);
}
