package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A native geometry object behind a handle, made by getBaseInstance, which the native side calls. */
public class Geom {
    private final CPointer handle = new CPointer();

    protected Geom() {}

    /** A new wrapper without native object, of the class of the space dimension. */
    public static Geom getBaseInstance(int sdim) {
        switch (sdim) {
            case 2:
                return new Geom2();
            case 3:
                return new Geom3();
            default:
                return new Geom();
        }
    }

    public CPointer getCPointer() {
        return handle;
    }

    // Creation, combination and structure.
    public static native void createGeom(CPointer result);

    public static native void duplicate(CPointer geom, CPointer result);

    public static native void duplicateVirtual(CPointer geom, CPointer result);

    public static native void comp(CPointer result, CPointer[] geoms, int sdim, CPointer options, CPointer output,
            Object runnable, CPointer run);

    public static native void convertUnion(CPointer result, int target, CPointer[] geoms, int sdim, CPointer options,
            CPointer output, Object runnable, CPointer run);

    public static native void group(CPointer result, CPointer[] geoms, int sdim, CPointer options, CPointer output,
            Object runnable, CPointer run);

    public static native void getParts(CPointer geom, CPointer[] parts, CPointer options, CPointer output);

    public static native void coerce(CPointer geom, int target, CPointer options, CPointer output);

    public static native void del(CPointer geom, CPointer options, CPointer output);

    public static native void canonize(CPointer geom, CPointer options);

    public static native void selfUnion(CPointer geom, CPointer options);

    public static native void setUseSurfaceNormal(CPointer geom, boolean use);

    public static native void orientBnd(CPointer geom, CPointer options);

    public static native void swapBndOrient(CPointer geom);

    public static native Geom[] split(CPointer geom, CPointer options, CPointer output);

    public static native void splitToPrim(CPointer geom, CPointer[] geoms, CPointer options, CPointer output);

    // Counts, tolerances and entity queries.
    public static native int getNDom(CPointer geom, int dim);

    public static native int[] getNEntitiesMesh(CPointer geom);

    public static native void getMeshGeom(CPointer result, CPointer geom, int[][] selection);

    public static native int getNPrimEnt(CPointer geom);

    public static native double getGTol(CPointer geom);

    public static native double getGScale(CPointer geom);

    public static native void setType(CPointer geom, int type);

    public static native int getType(CPointer geom);

    public static native boolean isAssembly(CPointer geom);

    public static native int getNumVtx(CPointer geom);

    public static native int getNumEdg(CPointer geom);

    public static native int getNumSub(CPointer geom);

    public static native int getNumParts(CPointer geom);

    public static native int getNumConComp(CPointer geom);

    public static native double[][] getVtxCoord(CPointer geom);

    public static native double[][] getVtxCoordMesh(CPointer geom);

    public static native int[] getVtxDom(CPointer geom);

    public static native double[][] getEdgParam(CPointer geom);

    public static native int[][] getEdgVtx(CPointer geom);

    public static native int[][] getUpDownExt(CPointer geom);

    public static native int[][] getGeomToMeshMapEncoded(CPointer geom, int dim);

    public static native void cleanupWS(CPointer geom);

    // Adjacency and placement.
    public static native int[][] adj(CPointer geom, int[][] pairs, boolean meshGeom);

    public static native void adjSparse(CPointer geom, int[][] pairs, CPointer output);

    public static native void move(CPointer geom, double[] displacement, CPointer options, CPointer output);

    public static native void scale(CPointer geom, double[] factors, double[] center, CPointer options,
            CPointer output);

    public static native void transform(CPointer geom, double[][] matrix, CPointer options, CPointer output);

    public static native void transform(CPointer geom, double[][] from, double[][] to, CPointer options,
            CPointer output);

    public static native void mirror(CPointer geom, double[] point, double[] normal, CPointer options,
            CPointer output);

    public static native void rotate(CPointer geom, double[] center, double[] axis, CPointer options,
            CPointer output, double angle);

    // Validity, chamfer and fillet, native curves and surfaces, entity data.
    public static native void checkValidity(CPointer geom);

    public static native void chamfer(CPointer geom, CPointer options, CPointer output);

    public static native void fillet(CPointer geom, CPointer options, CPointer output);

    public static native void createNativeCurve(CPointer result, int sdim, CPointer curve);

    public static native void createNativeSurface(CPointer result, CPointer surface, double tol);

    public static native int[][] getVtxInt(CPointer geom);

    public static native double[][] getVtxDbl(CPointer geom);

    public static native int[][] getEdgInt(CPointer geom);

    public static native double[][] getEdgDbl(CPointer geom);

    public static native String[] getMfdTypes(CPointer geom);

    public static native void getCurves(CPointer geom, CPointer[] curves);

    // Part lists, extents, history, checksums, proxies and caches.
    public static native void getSurfaces(CPointer geom, CPointer[] surfaces);

    public static native int getNrCurves(CPointer geom);

    public static native int getNrSurfaces(CPointer geom);

    public static native double getMinCoord(CPointer geom, int axis, boolean box);

    public static native double getMaxCoord(CPointer geom, int axis, boolean box);

    public static native void setIdentityAssocHistory(CPointer geom);

    public static native int[] getAssocHistorySerialization(CPointer geom);

    public static native int getNInputObjects(CPointer geom);

    public static native void create35aAssocHistory(CPointer geom, CPointer[] inputs);

    public static native long getSizeInMemory(CPointer geom);

    public static native long calculateCheckSum(CPointer geom);

    public static native int calcAdjChecksum(CPointer geom);

    public static native void updateFromProxy(CPointer geom, CPointer proxy);

    public static native boolean hasCadRep(CPointer geom);

    public static native boolean voidsAreLabeled(CPointer geom);

    public static native boolean isEntityLinear(CPointer geom, int dim, int entity);

    public static native int[] isEdgeCircular(CPointer geom);

    public static native double[] getEdgLength(CPointer geom);

    public static native void classifyLinearEntities(CPointer geom, int dim, int[] entities, CPointer output);

    public static native void getCurvatureProperties(CPointer geom, int dim, int entity, boolean cylindrical,
            CPointer output);

    public static native void getBounds(CPointer geom, double[] bounds, boolean box);

    public static native void findPartitionEdgeProjections(CPointer[] geoms, int[][] vertices, int[][] edges,
            CPointer output);

    public static native void partitionDomains(CPointer result, CPointer geom, int[] domains, CPointer[] tools,
            CPointer options, CPointer output, Object runnable, CPointer run);

    public static native int automaticVirtualProcessing(CPointer geom, CPointer options, CPointer output,
            Object runnable, CPointer run);

    public static native void assembleRenderingMeshCache(CPointer geom, CPointer[] geoms, CPointer manager,
            CPointer options);

    public static native void getRenderDrawGeomFromRenderingMeshCache(CPointer geom, CPointer renderData, int level);

    public static native void initProxy(CPointer geom, CPointer proxy);

    public static native int getNFiniteVoids(CPointer geom);
}
