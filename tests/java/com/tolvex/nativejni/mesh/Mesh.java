package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.server.VnRunnable;

/** A native mesh behind a handle. */
public final class Mesh {
    private Mesh() {}

    // Handles and the whole mesh.
    public static native void initWS(CPointer mesh);

    public static native void initWS1(CPointer mesh, int sdim);

    public static native void cleanupWS(CPointer mesh);

    public static native void initProxy(CPointer mesh, CPointer proxy);

    public static native void updateFromProxy(CPointer mesh, CPointer proxy);

    public static native void initOriginIndices(CPointer mesh);

    public static native void duplicate(CPointer source, CPointer target);

    public static native void merge(CPointer mesh, CPointer other);

    public static native long getSizeInMemory(CPointer mesh);

    public static native long calculateCheckSum(CPointer mesh);

    public static native boolean needResave(CPointer mesh);

    public static native int[] storedHighOrderDataOrders(CPointer mesh);

    public static native void getOperationDefaults(CPointer mesh, CPointer geometry, CPointer props1, CPointer props2);

    public static native void setRenumberElemVersion(int version);

    // Blocks.
    public static native void setMeshVertexBlk(CPointer mesh, double[][] rows, int first);

    public static native void getMeshVertexBlk(CPointer mesh, double[][] rows, int first);

    public static native void setElemBlk(CPointer mesh, String type, int[][] rows, int first);

    public static native void getElemBlk(CPointer mesh, String type, int[][] rows, int first);

    public static native void setElemEntityBlk(CPointer mesh, String type, int[] values, int first);

    public static native void getElemEntityBlk(CPointer mesh, String type, int[] values, int first);

    // Queries.
    public static native int getSdim(CPointer mesh);

    public static native int getNumEntity(CPointer mesh, int dim);

    public static native int getNumConComp(CPointer mesh);

    public static native int getNumTypes(CPointer mesh);

    public static native int getNumVertices(CPointer mesh, int type);

    public static native int getNumNodes(CPointer mesh, int type);

    public static native int getEDim(CPointer mesh, int type);

    public static native int getElemOrder(CPointer mesh, int type);

    public static native boolean isSimplexElem(CPointer mesh, int type);

    public static native boolean isBlockElem(CPointer mesh, int type);

    public static native boolean isPrismElem(CPointer mesh, int type);

    public static native int getNumEntityType(CPointer mesh, int dim);

    public static native int getNumMeshVtx(CPointer mesh);

    public static native int getNumMeshVtxSel(CPointer mesh, int dim, int[] entities);

    public static native double getGScale(CPointer mesh);

    public static native void getBounds(CPointer mesh, double[] bounds);

    public static native boolean hasIncompleteDomains(CPointer mesh);

    public static native int[] getIncompleteDomains(CPointer mesh);

    public static native int[] getEntityRank(CPointer mesh, int dim);

    public static native String[] getTypes(CPointer mesh);

    public static native int getNumElem(CPointer mesh, int type);

    public static native int getNumElem(CPointer mesh, int type, int[] entities);

    public static native void getVtxCoord(CPointer mesh, double[][] rows);

    public static native void getGeomEntities(CPointer mesh, int[] entities, int dim);

    public static native void meshedEntities(CPointer mesh, int dim, int n, int[] entities);

    // Operations.
    public static native void enrich(CPointer mesh, CPointer props1, CPointer props2, Object runnable, CPointer run);

    public static native void del(CPointer mesh, CPointer props1, CPointer props2);

    public static native void copy(CPointer mesh, CPointer geometry, CPointer props1, CPointer props2, Object runnable,
            CPointer run);

    public static native void copyGeneral(CPointer source, CPointer sourceMesh, CPointer targetMesh, CPointer geometry,
            CPointer props1, CPointer props2, Object runnable, CPointer run);

    public static native int[][] canonize(CPointer mesh, String first, String second, CPointer reference);

    public static native void toGeom(CPointer mesh, CPointer geometry, CPointer props, Object runnable, CPointer run);

    public static native void improveParameterization(CPointer mesh, CPointer second, CPointer props, Object runnable,
            CPointer run);

    public static native int[] partitionClosedEdges(CPointer mesh, int option);

    public static native void buildMeshImportOperation(CPointer mesh, CPointer props1, CPointer props2, Object runnable,
            CPointer run);

    public static native void buildMeshOperation(CPointer mesh, CPointer geometry, CPointer props1, CPointer props2,
            Object runnable, CPointer run);

    public static native void smooth(CPointer mesh, CPointer props1, CPointer props2, CPointer geometry);

    public static native void scale(CPointer mesh, double x, double y, double z);

    public static native void getCopyMapping(CPointer mesh, CPointer props1, CPointer props2);

    public static native void removeUnusedMeshVtx(CPointer mesh);

    public static native void makeLinear(CPointer mesh);

    public static native void convertTo3D(CPointer mesh);

    public static native void renumberElem(CPointer mesh, boolean flag);

    // Render data.
    public static native void generateRenderDrawGeom(CPointer mesh, CPointer geometry, int first, int second, int third,
            CPointer renderDraw, int[][] entities, String text, VnRunnable runnable, CPointer run);

    public static native void generateRenderDrawGeom(CPointer mesh, CPointer renderDraw);

    public static native void generateRenderDraw(CPointer[] carriers, CPointer[] geometries, boolean[] flags, int option,
            String text, Object runnable, CPointer run);

    public static native void getRenderMeshCollection(CPointer mesh, CPointer geometry, int[][] entities,
            CPointer collection);

    public static native void getRenderMeshCollection(CPointer mesh, int[][] entities, CPointer collection);

    public static native void createFromRenderDrawGeom(CPointer mesh, CPointer renderDraw);

    public static native void updateTriMeshCollEdg(CPointer mesh, int index, int[] edges);

    // Adjacency.
    public static native int[][] adj(CPointer mesh, int[][] pairs);

    public static native void adjSparse(CPointer mesh, int[][] pairs, CPointer props);

    public static native void getBndUpDown(CPointer mesh, int[][] sides);

    // Quality, measures and checks.
    public static native void checkValidMesh(CPointer mesh);

    public static native void checkAgainstGeom(CPointer mesh, CPointer geometry, boolean flag);

    public static native void checkInvertedElem(CPointer mesh, CPointer props1, CPointer props2);

    public static native int[][] getControlEntitiesToKeep(CPointer mesh, CPointer geometry);

    public static native double[][] getEdgParam(CPointer mesh);

    public static native double[] edgeMaxFaceAngle(CPointer mesh, int[] first, int[] second, int[] third, boolean flag);

    public static native double getMeanElemSize(CPointer mesh, int[][] lists);

    public static native void getVolume(CPointer mesh, double[] values, int n);

    public static native void calcQual(CPointer mesh, double[] values, int n, CPointer props);

    public static native void checkValid(CPointer mesh, CPointer geometry);

    public static native double[] getStatistics(CPointer mesh, int a, int[] entities, CPointer props);

    public static native int[] getQualDistribution(CPointer mesh, int a, int[] entities, int b, CPointer props);

    public static native double[] getHGradMax(CPointer mesh, CPointer geometry, int a, int[] entities);

    public static native double[][] getEdgTangentAtVtx(CPointer mesh, int[] first, int[] second, int k);

    public static native void classifyLinearEntities(CPointer mesh, int edim, int[] entities, CPointer props);

    public static native void getCurvatureProperties(CPointer mesh, int edim, int entity, boolean cylinder,
            CPointer props);

    public static native int[] checkSelections(CPointer mesh, CPointer[] selections, boolean flag);
}
