package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A DXF import in steps on a native reader, which parses its file when created. */
public final class DxfReaderJNI {
    private DxfReaderJNI() {}

    public static native void createDxfReader(CPointer result, String filename);

    public static native void cleanupDxfReader(CPointer reader);

    public static native void convertToGeoms(CPointer reader, CPointer options, Object runnable, CPointer run);

    public static native void getLayers(CPointer reader, CPointer output);

    public static native int getNofGeoms(CPointer reader);

    public static native void getGeoms(CPointer reader, CPointer[] geoms);

    public static native void getWarnings(CPointer reader, CPointer output);
}
