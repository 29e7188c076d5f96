package tqtest;

/** Natives of the converter test library; each runs one conversion and checks what it left behind. */
final class ConverterNatives {
    static {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqconverterjni");
    }

    private ConverterNatives() {}

    static native int lastCallCount();

    static native void leaveBehind(int what, int[] a);

    // Strings.
    static native int[] readString(String s, int form);

    static native String writeString(int[] units, int form);

    static native String[] readStrings(String[] a, int form, String[] before);

    static native String[][] readStringTable(String[][] a, String[][] before);

    static native String[] readPairs(String[] a);

    // Java arrays to native containers and back.
    static native int[] intsRoundTrip(int[] a, int before, boolean viaArray);

    static native double[] doublesRoundTrip(double[] a, int before, boolean viaArray);

    static native float[] floatsRoundTrip(float[] a, int before);

    static native long[] longsRoundTrip(long[] a, int before);

    static native byte[] bytesRoundTrip(byte[] a, int before);

    static native char[] charsRoundTrip(char[] a, int before);

    static native int[] shortsRead(short[] a, int before);

    static native int[] booleansRead(boolean[] a, int before);

    static native int[][] intMatrixRoundTrip(int[][] a, int e1, int e2, int fill);

    static native double[][] doubleMatrixRoundTrip(double[][] a, int e1, int e2, double fill);

    static native double[][][] doubleCubeRoundTrip(double[][][] a);

    static native int[][][] intCubeRoundTrip(int[][][] a);

    static native double[] doubleStorageOf(Object[] a, int dims);

    static native int[] intStorageOf(Object[] a, int dims);

    static native double[][] doubleMatrixFromStorage(int e1, int e2, double[] storage);

    static native int[][] intMatrixFromStorage(int e1, int e2, int[] storage);

    static native double[][][] doubleCubeFromStorage(int e1, int e2, int e3, double[] storage);

    static native int[][] intRowsRoundTrip(int[][] a);

    static native double[][] doubleRowsRoundTrip(double[][] a);

    static native float[][] floatRowsRoundTrip(float[][] a);

    static native int[][] sharedIntRows(int[][] a);

    static native double[][] sharedDoubleRows(double[][] a);

    static native int[][] arrayRows(int[][] a);

    static native int[][][] arrayMatrices(int[][][] a);

    static native String[] stringsRoundTrip(String[] a, boolean wide);

    static native String[][] stringTableRoundTrip(String[][] a, boolean wide);

    static native String[] classSignatures();

    static native void missingRows(int n);

    static native void missingTable(int n);

    static native Object[] nestedNullArray(int depth, int length, String signature);

    static native String[][] textListsOfBytes(byte[][][] lists);

    // Native values into existing Java arrays.
    static native void complexInto(double re, double im, double[] target);

    static native void intsInto(int[] values, boolean viaArray, int[] target);

    static native void doublesInto(double[] values, boolean viaArray, double[] target);

    static native void doubleMatrixInto(double[][] values, boolean viaArray, double[][] target);

    static native void floatRowsInto(float[][] values, float[][] target);

    static native void intRowsInto(int[][] values, int[][] target);

    static native void doubleCubeInto(double[][][] values, double[][][] target);

    static native int callsToWriteEmpty(int[] ints, double[] doubles, double[][] rows);

    // Pinned arrays and matrix readers.
    static native String readDoubleRows(double[][] m, int form, int nRows, int before);

    static native String readFloatRows(float[][] m, int nRows, int before);

    static native String readIntRows(int[][] m, int form, int nRows, int before);

    static native String readSlices(double[][][] m, int nSlices, int nRows, int before);

    static native void checkSize(double[][] m, int nRows);

    static native String toColumn(double[] a);

    static native void fillDoubles(double[] a, int mode, double value);

    static native void fillFloats(float[] a, int mode, float value);

    static native void fillInts(int[] a, int mode, int value);

    static native void fillBytes(byte[] a, int mode, byte value);

    static native String sumOptionalDoubles(double[] a);

    static native String sumOptionalInts(int[] a);

    // Numeric property values.
    static native int[] heldDims(int kind, long[] extents, int count, boolean indexed, int index);

    static native double[] heldValues(int kind, long[] extents, int count, boolean indexed, int index);

    static native boolean heldAddressIsData(int kind, long[] extents, int count, boolean indexed, int index);

    static native int heldCount(int kind, long[] extents, int count);
}
