package com.tolvex.nativejni.util;

/** Spreadsheets read and written through the spreadsheet library "tqexcel.dll". */
public final class ExcelUtil {
    static {
        System.loadLibrary("tqutil");
    }

    private ExcelUtil() {}

    public static native int close2();

    public static native int getNumCols2();

    public static native int getNumRows2();

    public static native String getRow2(int row);

    public static native int openRead2(String path);

    public static native int openWrite2(String path, boolean flag);

    public static native int queryFeatureVersion2(String feature);

    public static native String queryFeatureType2(String feature);

    public static native int setCell2(String text);

    public static native int setSheet2(String sheet);

    public static native int setSize2(int first, int second);

    public static native int writeChar2(String text);

    public static native int writeChars2(String text);

    public static native int writeChars3(String[] texts);

    public static native String getLastError2();
}
