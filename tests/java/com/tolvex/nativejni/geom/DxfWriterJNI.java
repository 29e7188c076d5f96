package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** Writes 2D geometry objects as one DXF file. */
public final class DxfWriterJNI {
    private DxfWriterJNI() {}

    public static native void writeDxf(CPointer[] geoms, String filename);
}
