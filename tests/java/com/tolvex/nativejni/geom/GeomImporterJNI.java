package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** The options of a 3D geometry import and their defaults. */
public final class GeomImporterJNI {
    private GeomImporterJNI() {}

    public static native void getDefaults(CPointer options);
}
