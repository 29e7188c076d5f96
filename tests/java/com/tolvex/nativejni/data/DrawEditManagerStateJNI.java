package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** The server-side state of one sketch behind a handle, exchanging records with record handles. */
public final class DrawEditManagerStateJNI {
    private DrawEditManagerStateJNI() {}

    public static native void create(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void setVisibleObjectIDs(CPointer handle, int[][] featureLists, int[] ids);

    public static native void clearCGHandlerState(CPointer handle);

    public static native void clearFreeDrawEditState(CPointer handle);

    public static native void setFeatureByteData(CPointer handle, int featureID, byte[] data);

    public static native byte[] getFeatureByteData(CPointer handle, int featureID);

    public static native void featureDeleteUnused(CPointer handle, int[] featureIDs);

    public static native int getEventData(CPointer handle, CPointer record);

    public static native void getSelectionDiffEventData(CPointer handle, CPointer record, int objectID, int eDim,
            int markingType, int[] selectEnt, int[] deselectEnt, boolean flag);

    public static native void setRevision(CPointer handle, CPointer record);

    public static native boolean applyEventData(CPointer handle, CPointer record);
}
