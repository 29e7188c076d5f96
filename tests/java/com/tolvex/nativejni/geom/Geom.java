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
}
