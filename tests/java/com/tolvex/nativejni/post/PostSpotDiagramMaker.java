package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** A maker of spot diagrams over a post data set, with its annotation tables. */
public final class PostSpotDiagramMaker {
    private PostSpotDiagramMaker() {}

    public static native void initWS(CPointer maker, CPointer data, int[] i, int n, int m, double w, double x,
            double y, double z, boolean f, boolean g);

    public static native void initWS(CPointer maker, CPointer data, double w, double x, double y, double z,
            boolean f, boolean g);

    public static native double[][] getAnnotationAverage(CPointer maker, int[] i, int n);

    public static native double[][] getAnnotationMinMax(CPointer maker, int n, int m);

    public static native double[][] getAnnotationSpotSizeRMS(CPointer maker, int n);

    public static native double[][] getAnnotationSpotSizeMax(CPointer maker, int n);

    public static native double[][] getAnnotationLocalCoords(CPointer maker, int n);

    public static native void updatePostDataCoords(CPointer maker, CPointer data);

    public static native void cleanupWS(CPointer maker);
}
