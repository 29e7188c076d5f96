package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** A native render-ready post data object behind a handle. */
public final class RenderPostDataJNI {
    private RenderPostDataJNI() {}

    public static native void initWS(CPointer handle, int type, int[] dataTypes, int[] indices, int id);

    public static native void cleanupWS(CPointer handle);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);

    public static native void clear(CPointer handle);

    public static native int getType(CPointer handle);

    public static native int[] getDataTypes(CPointer handle);

    public static native int getObjectID(CPointer handle);

    public static native void setObjectID(CPointer handle, int id);

    public static native void setProperty(CPointer handle, String key, String value);

    public static native String getProperty(CPointer handle, String key);

    public static native int getSDim(CPointer handle);

    public static native int getGroups(CPointer handle);

    public static native float[][] getVertices(CPointer handle, int group);

    public static native float[][] getNormals(CPointer handle, int group);

    public static native int[][] getElementIndices(CPointer handle, int group);

    public static native int[][] getBoundaryIndices(CPointer handle, int group);

    public static native int[] getVertexElements(CPointer handle, int group);

    public static native float[] getData(CPointer handle, int dataType, int group);

    public static native double[] getDataMinMax(CPointer handle, int dataType, int group);

    public static native float[] getBoundingBox(CPointer handle);

    public static native void fill(CPointer handle, CPointer carrier);

    public static native void scaleData(CPointer handle, int[] indices, double factor);

    public static native void deform(CPointer handle);

    public static native double[][] findLineTriangleIntersections(CPointer handle, double[] a, double[] b,
            int dataType1, int dataType2);

    public static native double[][] findLineSphereIntersections(CPointer handle, double[] a, double[] b, double s);

    public static native double[][] findLineIsosurfaceIntersections(CPointer handle, double[] a, double[] b,
            double[] c);

    public static native void findPlaneIntersections(CPointer handle, CPointer target, double[] a, double[] b);
}
