package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** The association graph of a model's geometry objects behind a handle. */
public final class GeomManagerJNI {
    private GeomManagerJNI() {}

    // Handle, proxy and versions.
    public static native void create(CPointer result);

    public static native void createCopy(CPointer result, CPointer source);

    public static native void initProxy(CPointer manager, CPointer proxy);

    public static native void updateFromProxy(CPointer manager, CPointer proxy);

    public static native void cleanupWS(CPointer manager);

    public static native void createNewVersion(CPointer manager, int version);

    public static native void setVersion(CPointer manager, int version);

    public static native void releaseVersion(CPointer manager, int version);

    public static native void cleanupGraph(CPointer manager);

    public static native void printAssocGraph(CPointer manager);

    public static native int getNAssocObjects(CPointer manager);

    public static native long calculateChecksum(CPointer manager);

    // Recording.
    public static native void addAssoc(CPointer manager, CPointer[] geoms, int[][] ids, int[][] parentIds,
            int keepInfo);

    public static native void addImportAssoc(CPointer manager, CPointer[] geoms, int[][] ids, int[][] oldIds);

    public static native void addCADImportAssoc(CPointer manager, CPointer[] geoms, CPointer[] oldGeoms, int[][] ids,
            int[][] oldIds);

    public static native void addAssocRef(CPointer manager, int[][] ids);

    public static native void addRemoveRefs(CPointer manager, int[][] ids, int[] signs);

    public static native int[] addCADLinkAssoc(CPointer manager, CPointer[] geoms, CPointer[] oldGeoms, int[][] ids,
            int[][] oldIds, String[] names, String[] oldNames, boolean[] useBodyId, boolean option);

    public static native void addArrayAssoc(CPointer manager, int[][] arrayIds, int[][] inputIds,
            int[][] refArrayIds, int[][] refInputIds, int[] cells, CPointer[] geoms);

    public static native void addEmbedAssoc(CPointer manager, int[][] ids, int[][] sourceIds, int[][] refIds,
            int[][] refSourceIds, CPointer[] sourceGeoms, CPointer[] refSourceGeoms);

    public static native void addSubsequenceAssoc(CPointer manager, CPointer[] geoms, CPointer[] inputGeoms,
            int[][] ids, int[][] inputIds, CPointer sequence, int[][] seqIds, int[][] seqInputIds);

    public static native void addCrossSectionAssoc(CPointer manager, CPointer[] geoms, int[][] ids,
            int[][] sourceIds, int[][] sameDimIds, int[][] raisedIds, CPointer[] refGeoms, int[][] refIds,
            int[][] refSameDimIds, int[][] refRaisedIds);

    public static native void addExtrudeBaseAssoc(CPointer manager, int[][] ids, int[][] baseIds, int[][] refIds,
            int[][] refBaseIds, boolean byOrdinal);

    public static native void addIntervalAssoc(CPointer manager, CPointer geom, CPointer parentGeom, int[] id,
            int[] parentId);

    public static native void addExplicitAssoc(CPointer manager, CPointer geom, int[][] entityPairs, int[] id,
            int[] parentId);

    public static native void addLoftAssoc(CPointer manager, CPointer geom, int[] id, int[][] parentIds,
            CPointer[] profiles, int[][] frameIds, int[][] refFrameIds);

    public static native void addSketchAuxPointAssoc(CPointer manager, int[] newId, int[] baseId, int[][] pointIds);

    public static native void addSketchAuxEntAssoc(CPointer manager, int[] newId, int[] baseId, int nVertices,
            int nEdges);

    public static native void addSketchCircleSectorAssoc(CPointer manager, int[] newId, int[] baseId,
            int[] previousId);

    public static native void addSketchPolygonAssoc(CPointer manager, int[] newId, int[][] segmentIds,
            int nVertices);

    public static native void addSketchIpolCurveAssoc(CPointer manager, int[] newId, int[] baseId, int[][] pointIds,
            int nBaseEdges, int nEndVertices);

    public static native void addSketchCompositeCurveAssoc(CPointer manager, int[] newId, int[][] memberIds,
            int[] nChainEdges, int[] nExtraVertices, int[] nExtraEdges, boolean closed);

    // Mapping and queries.
    public static native int[][] mapEntities(CPointer manager, int[][] fromIds, int[][] entities, int dim,
            int[][] stopIds, int[][] toIds);

    public static native int[][][] mapObjectsToEntities(CPointer manager, int[][] fromIds, int top, int[][] stopIds,
            int[][] toIds);

    public static native int[] mapObjects(CPointer manager, int[][] fromIds, int[][] stopIds, int[][] toIds,
            boolean all);

    public static native int[] mapIndividualObjects(CPointer manager, int[][] fromIds, int[][] toIds,
            int[] preferred);

    public static native int[][] calcEntityMaps(CPointer manager, int[] firstId, int[] secondId, CPointer firstGeom,
            CPointer secondGeom);

    public static native int[] getNEntities(CPointer manager, int[] id);

    public static native void setAdjInfo(CPointer manager, int[] id, CPointer geom);

    public static native void removeAssoc(CPointer manager, int[] id);
}
