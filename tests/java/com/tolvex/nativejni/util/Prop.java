package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Native property sets behind handles. */
public final class Prop {
    private Prop() {}

    // Handles, checks and queries.
    public static native void constructProp(CPointer handle);

    public static native void constructProp(CPointer handle, CPointer source);

    public static native void constructProp(CPointer handle, String[] namesAndValues);

    public static native void cleanupProp(CPointer handle);

    public static native void check(CPointer handle, String name, boolean useDefault);

    public static native void assertChecked(CPointer handle);

    public static native String typeDescr(CPointer handle, String name);

    public static native String[] validStrings(CPointer handle, String name);

    public static native String[] descriptions(CPointer handle, String name);

    public static native String[] getAllPropNamesNative();

    public static native String[] getPropNames(CPointer handle);

    public static native String getCanName(CPointer handle, String name);

    public static native void remove(CPointer handle, String name);

    public static native boolean got(CPointer handle, String name);

    public static native boolean isInt(CPointer handle, String name);

    public static native boolean isDouble(CPointer handle, String name);

    public static native boolean isComplex(CPointer handle, String name);

    public static native boolean isString(CPointer handle, String name);

    public static native boolean isVectorString(CPointer handle, String name);

    public static native boolean isVectorInt(CPointer handle, String name);

    public static native boolean isVector2Int(CPointer handle, String name);

    public static native boolean isVectorDouble(CPointer handle, String name);

    public static native boolean isArray2DDouble(CPointer handle, String name);

    public static native boolean isProp(CPointer handle, String name);

    public static native boolean isSolution(CPointer handle, String name);

    public static native long getPropHash(CPointer handle, String name);

    // Typed getters.
    public static native int getInt(CPointer handle, String name);

    public static native double getDouble(CPointer handle, String name);

    public static native double[] getComplex(CPointer handle, String name);

    public static native String getString(CPointer handle, String name);

    public static native String getUTF8String(CPointer handle, String name);

    public static native String getWString(CPointer handle, String name);

    public static native String[] getVectorString(CPointer handle, String name);

    public static native String[] getVectorUTF8String(CPointer handle, String name);

    public static native String[] getVectorWString(CPointer handle, String name);

    public static native String[][] getVector2DString(CPointer handle, String name);

    public static native int[] getVectorInt(CPointer handle, String name);

    public static native int[][] getVector2Int(CPointer handle, String name);

    public static native int getVector2IntSize(CPointer handle, String name);

    public static native int[] getVector2IntInd(CPointer handle, String name, int index);

    public static native double[] getVectorDouble(CPointer handle, String name);

    public static native int getVector2DblSize(CPointer handle, String name);

    public static native double[] getVector2DblInd(CPointer handle, String name, int index);

    public static native int[] getArrayInt(CPointer handle, String name);

    public static native int[][] getArray2DInt(CPointer handle, String name);

    public static native double[][] getArray2DDouble(CPointer handle, String name);

    // Setters: exact name, checked at once.
    public static native void set(CPointer handle, String name, int value);

    public static native void set(CPointer handle, String name, double value);

    public static native void set(CPointer handle, String name, double re, double im);

    public static native void set(CPointer handle, String name, String value);

    public static native void set(CPointer handle, String name, String[] value);

    public static native void set(CPointer handle, String name, String[][] value);

    public static native void set(CPointer handle, String name, int[] value);

    public static native void set(CPointer handle, String name, int[][] value);

    public static native void set(CPointer handle, String name, double[] value);

    public static native void set(CPointer handle, String name, double[][] value);

    public static native void set(CPointer handle, String name, double[][][] value);

    public static native void setWString(CPointer handle, String name, String value);

    public static native void setChkVectorString(CPointer handle, String name, String[] valid);

    // Initialisers: canonical name, unchecked until check accepts the value.
    public static native void init(CPointer handle, String name, int value);

    public static native void init(CPointer handle, String name, double value);

    public static native void init(CPointer handle, String name, double re, double im);

    public static native void init(CPointer handle, String name, String value);

    public static native void init(CPointer handle, String name, String[] value);

    public static native void init(CPointer handle, String name, String[][] value);

    public static native void init(CPointer handle, String name, int[] value);

    public static native void init(CPointer handle, String name, int[][] value);

    public static native void init(CPointer handle, String name, double[] value);

    public static native void init(CPointer handle, String name, double[][] value);

    public static native void initVector(CPointer handle, String name, double[] re, double[] im);

    public static native void initVector(CPointer handle, String name, double[] re);

    public static native void initUTF8String(CPointer handle, String name, String value);

    public static native void initVectorUTF8String(CPointer handle, String name, String[] value);

    // Objects: getters re-point the result handle, setters and initialisers share the object.
    public static native void getProp(CPointer handle, String name, CPointer result);

    public static native void getSolution(CPointer handle, String name, CPointer result);

    public static native void getXmesh(CPointer handle, String name, CPointer result);

    public static native void getMesh(CPointer handle, String name, CPointer result);

    public static native void getInterpolationMatrix(CPointer handle, String name, CPointer result);

    public static native void getAutomaticVirtualProcess(CPointer handle, String name, CPointer result);

    public static native void getMeshErrorLog(CPointer handle, String name, CPointer result);

    public static native void getVectorProp(CPointer handle, String name, CPointer[] results);

    public static native int getVectorPropSize(CPointer handle, String name);

    public static native void setProp(CPointer handle, String name, CPointer value);

    public static native void setSolution(CPointer handle, String name, CPointer value);

    public static native void initProp(CPointer handle, String name, CPointer value);

    public static native void initVectorProp(CPointer handle, String name, CPointer[] values);

    public static native void initSolution(CPointer handle, String name, CPointer value);

    public static native void initXmesh(CPointer handle, String name, CPointer value);

    public static native void initMesh(CPointer handle, String name, CPointer value);

    public static native void initInterpolationMatrix(CPointer handle, String name, CPointer value);

    public static native void initAutomaticVirtualProcess(CPointer handle, String name, CPointer value);

    public static native void initPostData(CPointer handle, String name, CPointer value);

    public static native void initRender(CPointer handle, String name, CPointer value);

    public static native void initGeomMesh(CPointer handle, String name, CPointer value);
}
