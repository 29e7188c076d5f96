package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** Native point objects. */
public class Geom0 extends Geom {
    Geom0() {}

    public static native void createGeom0(CPointer result, int type, int points);

    public static native void createGeom0f(CPointer result, int type, int points, double tolerance);
}
