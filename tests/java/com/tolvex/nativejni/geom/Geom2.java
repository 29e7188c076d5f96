package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A native 2D geometry object behind a handle. */
public class Geom2 extends Geom {
    Geom2() {}

    // Creation.
    public static native void createGeom2(CPointer result, int c);

    public static native void createAssembly2(CPointer result, int c);

    public static native void createVirtual(CPointer result, int c);

    public static native void createGeom2Part23(CPointer result, int a, boolean b, double[][] a1, int[][] a2,
            int[][] a3, int[][] a4, int[][] a5, Object a6, double[][] a7, double[][] a8, double[][] a9, int[][] a10,
            int[][] a11, int[][] a12, int[][] a13);

    public static native void createGeom2Part32(CPointer result, int a, boolean b, double[][] a1, int[][] a2,
            double[][] a3, int[][] a4, CPointer[] curves, CPointer options);

    public static native void createGeom2Part31(CPointer result, int a, boolean b, double[][] a1, int[] a2,
            int[][] a3, double[][] a4, int[] a5, int[][] a6, CPointer[] curves, double t);

    public static native void createNativeRect(CPointer result, int c, String s, double d1, double d2, double d3,
            double d4);

    public static native void createNativeEllip(CPointer result, int c, String s, double d1, double d2, double d3,
            double d4, double d5);

    public static native void createNativeCircularArc(CPointer result, boolean b1, boolean b2, double d1, double d2,
            double d3, double d4, double d5);

    public static native void createInterpolationCurve(CPointer result, CPointer options);

    // Edges, editing, partitioning and the virtual flag.
    public static native void edgeDeriv(CPointer geom, int[] edges, double[] params, int order, double[][][] out);

    public static native void getEdgMfd(CPointer geom, int[] mfd);

    public static native void embed(CPointer geom, CPointer result, CPointer options);

    public static native void calcTangent(CPointer geom, CPointer other, double[] point, CPointer options,
            CPointer output);

    public static native void edgeProject(CPointer geom, int edge, double[][][] points, double[] params,
            double[] dists);

    public static native void getCopyMapping(CPointer geom, CPointer options, CPointer output,
            boolean useMeshGeometry);

    public static native void editObject(CPointer geom, CPointer options, CPointer output);

    public static native void generateDrawEditRep(CPointer geom, CPointer updateData, int feature, int index);

    public static native void removeVertices(CPointer geom, double tol);

    public static native void generateRenderDrawEdit(CPointer geom, CPointer renderData);

    public static native boolean isVirtual(CPointer geom);

    public static native void partitionEdges(CPointer geom, int[] edges, CPointer options);

    public static native Geom2[] createPartitioningCurvesFromVtx(CPointer[] geoms, int[][] selection,
            CPointer[] geoms2, int[][] pairs, CPointer options);

    public static native Geom2[] createPartitioningCurvesFromEdg(CPointer[] geoms, int[][] selection,
            CPointer[] geoms2, int[][] selection2, CPointer options);

    public static native void getCircularEdgeData(CPointer geom, int edge, CPointer output);

    // Virtual geometry.
    public static native void virtualize(CPointer geom, CPointer options, CPointer output);

    public static native Geom2[] getGeomReal(CPointer geom);

    public static native void initVirtual(CPointer geom, CPointer real);
}
