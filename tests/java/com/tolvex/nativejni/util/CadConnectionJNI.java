package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** Connections to CAD interface libraries behind handles. */
public final class CadConnectionJNI {
    static {
        System.loadLibrary("tqutil");
    }

    private CadConnectionJNI() {}

    public static native void createCadConnection(CPointer handle, String library);

    public static native void cleanupCadConnection(CPointer handle);

    public static native String getInterfaceName(CPointer handle);

    public static native int queryFeatureVersion(CPointer handle, String feature);

    public static native String queryFeatureType(CPointer handle, String feature);

    public static native String[] getConfigurationProperties(CPointer handle);

    public static native boolean selectDocument(CPointer handle, String[] documents);

    public static native String[] getActiveDocument(boolean flag, CPointer handle);

    public static native boolean setEquations(CPointer handle, String[] names, String[] values);

    public static native String getGeomUnit(CPointer handle, int kind);

    public static native void setCompat(CPointer handle, int value);

    public static native void setObjectTypeFilter(CPointer handle, int value);

    public static native void setAssocFlags(CPointer handle, int value);

    public static native void setMaterialProps(CPointer handle, int value);

    public static native boolean usesCadIdsFile(CPointer handle);

    public static native String[] exportModel(CPointer handle, String target, boolean flag);

    public static native String[][] getParameterInfo(CPointer handle, String[] names);

    public static native void terminate(CPointer handle);

    public static native boolean openModel(CPointer handle, String model);

    public static native boolean saveModel(CPointer handle, String model);

    public static native boolean close(CPointer handle);

    public static native boolean quit(CPointer handle);

    public static native boolean setTempDir(CPointer handle, String directory);

    public static native String getLastError(CPointer handle);

    public static native String[] getLastErrorDetails(CPointer handle);

    public static native String[] getLastWarnings(CPointer handle);
}
