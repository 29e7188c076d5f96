package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A native 3D geometry object behind a handle. */
public class Geom3 extends Geom {
    Geom3() {}

    // Creation from kernel arrays.
    public static native void createGeom3(CPointer result, int d);

    public static native void createAssembly3(CPointer result, int d);

    public static native void createVirtual(CPointer result, int d);

    public static native void createGeom3Part55(CPointer result, int a, boolean b, double[][] r1, int[][] n1,
            double[][] r2, int[][] n2, double[][] r3, int[][] n3, double[][] r4, int[][] n4, double[][] r5,
            int[][] n5, CPointer[] curves3, CPointer[] surfaces, CPointer[] curves2, CPointer options);

    public static native void createGeom3Part32(CPointer result, int a, boolean b, double[][] r1, int[][] n1,
            double[][] r2, int[][] n2, double[][] r3, int[][] n3, double[][] r4, int[][] n4, double[][] r5,
            int[][] n5, CPointer[] manifolds, CPointer[] curves2, CPointer options);

    public static native void createGeom3Part31(CPointer result, int a, boolean b, double[][] a1, int[] a2,
            int[][] a3, double[][] a4, int[][] a5, int[][] a6, int[][] a7, int[][] a8, CPointer[] curves2,
            CPointer[] manifolds, double t);

    // Primitives, sweeps and curves.
    public static native void createNativeBlock(CPointer result, int c, String s, double d1, double d2, double d3);

    public static native void createNativeSphere(CPointer result, int c, String s);

    public static native void createNativeTorus(CPointer result, int c, String s, double d1, double d2, double d3);

    public static native void createNativeCone(CPointer result, int c, String s, CPointer profile, double d1,
            double d2);

    public static native void createNativeCone2(CPointer result, int c, double d1, double d2, double d3);

    public static native void createNativeHelix(CPointer part, CPointer options);

    public static native void createNativeSweep(CPointer result, CPointer g1, CPointer g2, CPointer g3, CPointer g4,
            CPointer options);

    public static native void createInterpolationCurve(CPointer result, CPointer options);

    public static native double[] extractEdges(CPointer part, CPointer[] parts, int[][] edges, boolean flag,
            double value);

    // Operations on an existing 3D object.
    public static native void transform(CPointer geom, double[] position, double[] direction, double[][] matrix,
            double angle);

    public static native void extrude(CPointer geom, CPointer options);

    public static native void extrudeFaces(CPointer result, CPointer geom, CPointer options);

    public static native void revolve(CPointer geom, CPointer first, CPointer second);

    public static native void revolveFaces(CPointer result, CPointer geom, CPointer first, CPointer second);

    public static native void partitionEdges(CPointer geom, int[] edges, CPointer options);

    public static native void extractCrossSection(CPointer geom, CPointer result, CPointer options);

    public static native Geom3[] makeManifoldBodies(CPointer geom);

    public static native void virtualize(CPointer geom, CPointer options, CPointer output);

    public static native void initVirtual(CPointer virtualGeom, CPointer realGeom);
}
