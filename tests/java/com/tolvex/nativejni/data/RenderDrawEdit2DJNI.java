package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** The native render data of a 2D sketch behind a handle. */
public final class RenderDrawEdit2DJNI {
    private RenderDrawEdit2DJNI() {}

    public static native void initWS(CPointer handle, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void connectNative(CPointer handle);

    public static native void copyFrom(CPointer target, CPointer source);

    public static native int getNEdges(CPointer handle);

    public static native boolean isEdgeModified(CPointer handle, int edge);

    public static native double[][] getEdgeData(CPointer handle, int edge);

    public static native int getEdgeDegree(CPointer handle, int edge);

    public static native int getNVertices(CPointer handle);

    public static native boolean isVertexModified(CPointer handle, int vertex);

    public static native double[] getVertexData(CPointer handle, int vertex);
}
