package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** The mesh library's bookkeeping of imported meshes behind a handle. */
public final class MeshImportAssoc {
    private MeshImportAssoc() {}

    public static native void initWS(CPointer assoc);

    public static native void copy(CPointer target, CPointer source);

    public static native void cleanupWS(CPointer assoc);

    public static native void initProxy(CPointer assoc, CPointer proxy);

    public static native void updateFromProxy(CPointer assoc, CPointer proxy);

    public static native int updateAssoc(CPointer assoc, CPointer meshA, CPointer meshB, String name, int first,
            int second);

    public static native void setVersion(CPointer assoc, int version);

    public static native void releaseVersion(CPointer assoc, int version);

    public static native void updateFinalAssoc(CPointer assoc, CPointer mesh, long tag, CPointer input,
            CPointer output);

    public static native void setDeleteMap(CPointer assoc, int first, int second, CPointer input);

    public static native int duplicateFeature(CPointer assoc, int feature, int first, int second);

    public static native void disposeFeature(CPointer assoc, int feature, int operation);

    public static native void getGeomSelection(CPointer assoc, int feature, CPointer mesh, long tag, boolean flag,
            CPointer output);

    public static native void getGeomDim(CPointer assoc, int feature, CPointer output);

    public static native int setGeomSelection(CPointer assoc, int feature, int operation, CPointer mesh, long tag,
            CPointer input);

    public static native int migrator(CPointer assoc, CPointer meshA, CPointer meshB, CPointer input);

    public static native boolean isLightMigrated(CPointer assoc);

    public static native String getKey(CPointer assoc);

    public static native int[] mapFinalizedSelectionToCurrent(CPointer assoc, CPointer meshA, long tagA,
            CPointer meshB, long tagB, int shift, int[] selection);

    public static native void updateOriginIndices(CPointer assoc, CPointer meshA, long tagA, CPointer meshB,
            long tagB, int option);

    public static native int getNumAssocEntries(CPointer assoc);

    public static native int getNewAssocFeatureID(CPointer assoc);

    public static native int getNewOperationID(CPointer assoc);

    public static native boolean containsOld(CPointer assoc);
}
