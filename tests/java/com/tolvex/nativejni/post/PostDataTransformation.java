package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Post data sets computed from others into the result set of the first handle. */
public final class PostDataTransformation {
    private PostDataTransformation() {}

    public static native void boundaryGrid(CPointer data, CPointer s, int n, int m, boolean f);

    public static native void extrude(CPointer data, CPointer[] sets, double[] u, int n, boolean f);

    public static native void grid(CPointer data, double[] u, double[] v, int n, int[] i, double[][] a);

    public static native void histogram(CPointer data, CPointer s, int n, double[] u, boolean f);

    public static native void histogram2D(CPointer data, CPointer s, int n, double[][] a, boolean f);

    public static native void interpolate(CPointer data, CPointer s, Object runnable, CPointer run);

    public static native void mirror(CPointer data, CPointer s, CPointer t, double[] u, double[] v, int[] i, int[] j,
            boolean f, boolean g);

    public static native void mirrorField(CPointer data, double[] u, int n, int[] i, int[] j, boolean f);

    public static native void mirrorProjection(CPointer data, double[] u, double[] v);

    public static native void revolve(CPointer data, CPointer[] sets, double x, double y, double[] u, double[] v,
            double[][] a, boolean f);

    public static native void revolveCaps(CPointer data, CPointer s, CPointer t, double x, double y, double[] u,
            double[] v, double[][] a);

    public static native void sector(CPointer data, CPointer[] sets, int n, int m, boolean f, double[] u, double[][] a,
            int[] i, int[] j);

    public static native void sectorField(CPointer data, int n, boolean f, double[] u, double[][] a, int m, int[] i,
            int[] j);
}
