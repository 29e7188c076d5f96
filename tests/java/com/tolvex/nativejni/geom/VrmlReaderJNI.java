package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A VRML import in steps on a native reader, which reads its file when created. */
public final class VrmlReaderJNI {
    private VrmlReaderJNI() {}

    public static native void createVrmlReader(CPointer result, String path);

    public static native void cleanupVrmlReader(CPointer reader);

    public static native void convertToGeoms(CPointer reader, CPointer options, Object runnable, CPointer run);

    public static native int getNofGeoms(CPointer reader);

    public static native void getGeoms(CPointer reader, CPointer[] geoms);
}
