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

    // Filtering and restructuring.
    public static native void removeNaNInfElems(CPointer data, boolean elements, boolean points);

    public static native void removeOutsideBox(CPointer data, double[] box);

    public static native void filterElems(CPointer data, int n, double value);

    public static native void filterElemsThreshold(CPointer data, CPointer source, int n, int[] rows, double threshold);

    public static native void filterPoints(CPointer data, int[] points);

    public static native void filterPoints2(CPointer data, int n, int[] points);

    public static native void filterPointsRandom(CPointer data, int n, double fraction);

    public static native void filterPoints4(CPointer data, int n, double low, double high);

    public static native void filterPoints5(CPointer data, boolean[] keep);

    public static native void filterData(CPointer data, int n, int m, double value);

    public static native void filterDataRows(CPointer data, int[] rows);

    public static native void filterParticles(CPointer data, double value);

    public static native void sortByCoordinate(CPointer data, int n);

    public static native void sortByData(CPointer data, int n);

    public static native void decomposeEdgeChains(CPointer data);

    public static native void delaunay(CPointer data);

    public static native void createRibbon(CPointer data, int n, int m);

    public static native void generatePointPartition(CPointer data, CPointer source, int n, int[] rows);

    public static native void invertElements(CPointer data);

    public static native void invertInvertedElements(CPointer data);

    public static native void pack(CPointer data, boolean f1, boolean f2, boolean f3, boolean f4, int[] rows);

    public static native void smoothData(CPointer data, int[] rows, int[] points, boolean flag, double weight);

    public static native void splitByGroup(CPointer data, CPointer[] pieces);

    public static native void boundary(CPointer data, CPointer source, boolean f1, boolean f2, boolean f3, boolean f4);

    // Combination, copying and coordinate transforms.
    public static native void scaleElems(CPointer data, CPointer source, double factor);

    public static native void scalePoints(CPointer data, double factor);

    public static native void scalePoints2(CPointer data, double[] factors);

    public static native void scaleData(CPointer data, double factor);

    public static native void scaleData(CPointer data, int[] rows, double factor);

    public static native void shiftData(CPointer data, double shift);

    public static native void concatSolNum(CPointer data, double[] values, int n, int m, boolean flag, double[][] solutions,
            int unused, int k);

    public static native void concat(CPointer data, CPointer[] sets, boolean flag);

    public static native void concat(CPointer data, int n);

    public static native void embed(CPointer data, int n);

    public static native void affineTransform(CPointer data, double[][] matrix, double[] shift);

    public static native void affineTransformD(CPointer data, double[][] matrix, double[] shift, int[] rows, int[] targets);

    public static native void copyD(CPointer data, CPointer source);

    public static native void copyD(CPointer data, CPointer source, int[] rows);

    public static native void copyD(CPointer data, CPointer source, int[] rows, int[] targets);

    public static native void copyD(CPointer data, CPointer source, int n, int m, int k);

    public static native void copyD(CPointer data, CPointer[] sets, CPointer source, int n);

    public static native void copyNormalsToD(CPointer data, int n);

    public static native void copyPtoD(CPointer data, CPointer source, int[] rows);

    public static native void copyDtoP(CPointer data, CPointer source, int[] rows);

    public static native void copyP(CPointer data, CPointer source, int n, int m);

    public static native void copyT(CPointer data, CPointer source);

    public static native void transposeD(CPointer data, CPointer source);

    public static native double[] autoFocusRays(CPointer data, double[] first, double[] second, int n);

    public static native void cylProjection(CPointer data, double[] axis, double[] origin, double radius, double angle,
            double[][] frame);

    public static native void dataProjection(CPointer data, int[] rows, int[] targets, boolean flag);
}
