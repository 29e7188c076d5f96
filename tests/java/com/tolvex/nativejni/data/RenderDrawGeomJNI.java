package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** What every native render carrier behind a handle answers. */
public final class RenderDrawGeomJNI {
    private RenderDrawGeomJNI() {}

    public static native void initWS(CPointer handle);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);

    public static native int getType(CPointer handle);

    public static native int getId(CPointer handle);

    public static native void setId(CPointer handle, int id);

    public static native String getLabel(CPointer handle);

    public static native void setLabel(CPointer handle, String label);

    public static native long getSizeInMemory(CPointer handle);

    public static native float[] getBoundingBox(CPointer handle);

    public static native double[] getBoundingBox(CPointer handle, int dim, int[] entities);

    // Render arrays; entity numbers from 1.
    public static native int getMLRenderVtxSize(CPointer handle);

    public static native int getMLRenderEdgSize(CPointer handle);

    public static native int getMLRenderTriSize(CPointer handle);

    public static native float[][] getMLRenderData(CPointer handle, int[][] indices);

    public static native float[][] getRenderVertices(CPointer handle, int dim, int[] entities);

    public static native int[][] getRenderElements(CPointer handle, int dim, int[] entities);

    public static native float[][] getRenderNormals(CPointer handle, int[] faces);

    // Picking; entity indices from 0, the doubles last.
    public static native int[] findEntitiesInBox(CPointer handle, double[] box, int dim, boolean inside, int[] entities);

    public static native boolean isInBox(CPointer handle, double[] box, int dim, boolean inside, int[] entities);

    public static native int[] findEntitiesInBall(CPointer handle, double[] centre, int dim, boolean inside,
            int[] entities, double radius);

    public static native boolean isInBall(CPointer handle, double[] centre, int dim, boolean inside, int[] entities,
            double radius);

    public static native int[] findEntitiesInDisk(CPointer handle, double[] centre, int dim, boolean inside,
            int[] entities, double outer, double inner, double start, double end);

    public static native boolean isInDisk(CPointer handle, double[] centre, int dim, boolean inside, int[] entities,
            double outer, double inner, double start, double end);

    public static native int[] findEntitiesInCylinder(CPointer handle, double[] point, double[] axis, double[] zero,
            int dim, boolean inside, int[] entities, double outer, double inner, double upper, double lower,
            double start, double end);

    public static native boolean isInCylinder(CPointer handle, double[] point, double[] axis, double[] zero, int dim,
            boolean inside, int[] entities, double outer, double inner, double upper, double lower, double start,
            double end);

    // Measures (entity numbers from 1) and intersections.
    public static native double getMeasure(CPointer handle, int dim, int[] entities);

    public static native double getBndMeasure(CPointer handle, int dim, int[] entities);

    public static native double[][] findLineIntersections(CPointer handle, double[] a, double[] b);

    public static native int findClosestPoint(CPointer handle, double[] point, int[] faces, double[] closest);

    public static native void findPlaneIntersections(CPointer handle, CPointer postData, double[] point,
            double[] normal);

    public static native void getRenderPlane(CPointer handle, CPointer proj, double[][] workPlane, boolean coincident,
            boolean intersection, boolean projection, boolean selected, int[] vertices, int[] edges);

    public static native float[] calcProjectedBox(CPointer handle, double[][] workPlane, boolean selected,
            int[] vertices, int[] edges);
}
