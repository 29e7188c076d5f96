package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** One sketch update record of any kind behind a handle. */
public final class DrawEditManagerUpdateDataJNI {
    private DrawEditManagerUpdateDataJNI() {}

    public static native void create(CPointer handle);

    public static native void initProxy(CPointer handle, CPointer proxy);

    public static native void updateFromProxy(CPointer handle, CPointer proxy);

    public static native void cleanupWS(CPointer handle);

    public static native int getNumConstraintsToCreate(CPointer handle);

    public static native int getConstraintType(CPointer handle, int index);

    public static native boolean isSelectionDiff(CPointer handle);

    public static native int getObjectID(CPointer handle);

    public static native int getEDim(CPointer handle);

    public static native int getMarkingType(CPointer handle);

    public static native int[] getDeselectEnt(CPointer handle);

    public static native int[] getSelectEnt(CPointer handle);

    public static native void setGenericRepVecSize(CPointer handle, int featureID, int count);
}
