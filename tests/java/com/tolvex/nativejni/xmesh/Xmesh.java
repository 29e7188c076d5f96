package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** An extended finite-element model behind a handle. */
public final class Xmesh {
    private Xmesh() {}

    public static native void createEmptyXmesh(CPointer model);

    public static native int init(CPointer model);

    public static native void cleanupWS(CPointer model);

    public static native void initProxy(CPointer model, CPointer proxy);

    public static native void updateFromProxy(CPointer model, CPointer proxy);

    public static native long getNativeInstanceId(CPointer model);

    public static native void setModelTag(CPointer model, String tag);

    public static native void setDofVersion(CPointer model, int version);

    public static native int getDofVersion(CPointer model);

    public static native void restoreState(CPointer model, CPointer state);

    public static native long getSizeInMemory(CPointer model);

    public static native boolean isLocked(CPointer model);

    public static native void xmeshInfo(CPointer model, CPointer options, CPointer info);

    public static native void printReport(CPointer model, String fileName);

    public static native void clearMATLABFunctions2();

    public static native void setNativeModelEntityProvider(CPointer model, CPointer provider);

    public static native void addFileResource(CPointer model, String name, String path);

    public static native String[] getWarnings(CPointer model);

    public static native void clearWarnings(CPointer model);

    public static native String[] getVarErrors(CPointer model);

    public static native void getDeformedMesh(CPointer model, CPointer props, CPointer mesh);

    public static native void getMeshSizeField(CPointer model, CPointer field, CPointer props);

    public static native void getMeshSizeFieldFromErrorSol(CPointer model, CPointer first, CPointer second,
                                                           CPointer field);

    public static native int getMeshRefinementVectorFromSizeSol(CPointer model, CPointer mesh, CPointer size,
                                                                CPointer vector);

    public static native void getMeshRefinementVectorFromErrorSol(CPointer model, CPointer error, CPointer vector,
                                                                  CPointer mesh);

    public static native void getUndefValuesCoords(CPointer model, CPointer coords);

    public static native void getUndefValuesCoordVecSize(CPointer model, CPointer sizes);

    public static native String[][] getUndefValuesNames(CPointer model);

    public static native String[] getUndefValuesMeshList(CPointer model);
}
