package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** Native 1D parts and assemblies. */
public class Geom1 extends Geom {
    Geom1() {}

    public static native void createGeom1s(CPointer result, int type, double[] coords);

    public static native void createGeom1(CPointer result, int type, double[] coords, int[][] upDown);

    public static native void createGeom1f(CPointer result, int type, double[] coords, int[][] upDown,
            double tolerance);

    public static native void createAssembly1(CPointer result, int type);
}
