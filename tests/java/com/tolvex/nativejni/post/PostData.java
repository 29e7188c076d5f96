package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** A native post data set behind a handle. */
public final class PostData {
    private PostData() {}

    // The workspace.
    public static native void initWS(CPointer data, int a, int b);

    public static native void initWSCopy(CPointer data, CPointer source);

    public static native void initProxy(CPointer data, CPointer proxy);

    public static native void updateFromProxy(CPointer data, CPointer proxy);

    public static native void cleanupWS(CPointer data);

    public static native void cleanupWSPtr(CPointer data);

    public static native void clear(CPointer data);

    public static native void share(CPointer data, CPointer source);

    public static native String getDescription(CPointer data);

    public static native long getSizeInMemory(CPointer data);

    // Counts and single values.
    public static native int getSDim(CPointer data);

    public static native int getNPoints(CPointer data);

    public static native int getNPointsD(CPointer data);

    public static native int getNElemsT(CPointer data);

    public static native int getNRowsT(CPointer data);

    public static native int getNData(CPointer data);

    public static native int getNGroups(CPointer data);

    public static native double getElemVolume(CPointer data);

    public static native double getParthstart(CPointer data);

    public static native double getParthmax(CPointer data);

    public static native double getParttend(CPointer data);

    public static native int getPartmaxsteps(CPointer data);

    // Whole members.
    public static native double[][] getP(CPointer data);

    public static native int[][] getT(CPointer data);

    public static native double[][] getD(CPointer data, boolean transpose);

    public static native int[] getGrouping(CPointer data);

    public static native int[] getElind(CPointer data);

    public static native int[] getPartstill(CPointer data);

    public static native double[] getParttime(CPointer data);

    public static native double[][] getPartvel(CPointer data);

    // Slices.
    public static native double[][] getP(CPointer data, int start, int end);

    public static native int[][] getT(CPointer data, int start, int end);

    public static native double[][] getD3(CPointer data, int start, int end);

    public static native double[][] getD(CPointer data, int[] rows);

    public static native double[] getDColumn(CPointer data, int point);

    // Extremes, norms and comparison.
    public static native double getPMin(CPointer data, int coordinate);

    public static native double getPMax(CPointer data, int coordinate);

    public static native double getDataMaxNorm(CPointer data, int[] indices);

    public static native double[] getDMinMax(CPointer data, int row, boolean flag);

    public static native double[] getPMinMaxNoNaN(CPointer data, int[] indices);

    public static native boolean isEqualMesh(CPointer data, CPointer other, double tol);

    // Updates.
    public static native void setP(CPointer data, double[][] rows);

    public static native void setNPoints(CPointer data, int n);

    public static native void setT(CPointer data, int[][] rows);

    public static native void setD(CPointer data, double[][] rows);

    public static native void setD(CPointer data, double[][] rows, int[] indices, boolean flag);

    public static native void setDRow(CPointer data, double[] values, int row);

    public static native void setDRow2(CPointer data, int row, double value);

    public static native void setDConditional(CPointer data, double value, int n, int[] rows, int[] points, boolean flag);

    public static native void setNData(CPointer data, int n);

    public static native void setDataProj(CPointer data, double[] projection);

    public static native void setGrouping(CPointer data, int[] grouping);

    public static native int addPoint(CPointer data, double[] point, double[] values, int n);
}
