package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** An STL import in steps on a native reader, which reads its file when created. */
public final class StlReaderJNI {
    private StlReaderJNI() {}

    public static native void createStlReader(CPointer result, String path);

    public static native void cleanupStlReader(CPointer reader);

    public static native void convertToGeoms(CPointer reader, CPointer options, Object runnable, CPointer run);

    public static native int getNofGeoms(CPointer reader);

    public static native void getGeoms(CPointer reader, CPointer[] geoms);
}
