package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Geometry handles holding objects of the kernel stand-in's tables, and what the handles hold. */
final class GeomFixture {
    static final int POINT = 0;
    static final int SQUARE = 1;
    static final int TWO_SQUARES = 2;
    static final int BLOCK = 3;
    static final int EMPTY = 4;
    static final int INTERVALS = 5;
    static final int NO_POINTS = 6;
    static final int DISK = 7;
    static final int ASSEMBLY = 8;
    static final int VIRTUAL_SQUARE = 9;
    static final int VIRTUAL_BLOCK = 10;
    static final int RECTANGLE = 11;
    /** The unit block, face 0 over the parameters [0, 1] x [2, 3]; edge 12 isolated in a finite
     * void, edge 13 in the block's domain. */
    static final int BLOCK_WITH_ISOLATED_EDGES = 12;

    static final int LINE2 = 0;
    static final int CIRCLE2 = 1;
    static final int LINE3 = 2;

    static {
        System.loadLibrary("tqgeomfixture");
    }

    private GeomFixture() {}

    /** Gives the fresh handle a holder of a new object of the kind (an empty holder for EMPTY). */
    static native void newGeometry(CPointer handle, int kind);

    /** Runs the base library's start-up as the application does before its first import. */
    static native void startApplication();

    /** Registers the geometry kernel's option checks and factories and the copy-mapping keys' checks,
     * as the application's start-up does. */
    static native void startGeometry();

    /** {space dimension, vertices, edges, domains}. */
    static native int[] counts(CPointer handle);

    /** The recorder's token of the object. */
    static native String token(CPointer handle);

    static native long useCount(CPointer handle);

    static native boolean holdsEmpty(CPointer handle);

    /** {space dimension, 1 when virtual geometry}, for objects that may answer nothing else. */
    static native int[] kind(CPointer handle);

    /** The object's relative geometric tolerance as the kernel holds it. */
    static native double gtol(CPointer handle);

    /** Gives the object a history whose entries come from the parents. */
    static native void setParents(CPointer handle, int[] parents);

    /** The parent indices of the object's history. */
    static native int[] parents(CPointer handle);

    /** A fresh handle of a native curve of the kind: LINE2 from (0, 0) to (3, 4), CIRCLE2 the unit
     * circle, LINE3 from (0, 0, 0) to (1, 2, 2). */
    static native void newCurve(CPointer handle, int kind);

    /** The recorder's token of the curve of a curve handle of the space dimension. */
    static native String curveToken(CPointer handle, int sdim);

    /** Watches the 2D curve of a curve handle without keeping it. */
    static native void watchCurve(CPointer handle);

    static native boolean watchedCurveDestroyed();

    /** The tokens of the curve list of a 2D part. */
    static native String[] partCurveTokens(CPointer handle);

    /** A fresh handle of a plane. */
    static native void newSurface(CPointer handle);

    static native String surfaceToken(CPointer handle);

    static native String propToken(CPointer handle);

    /** Frees a handle of kind "curve2", "curve3", "surface", "manager", "render" or "update". */
    static native void cleanupOther(CPointer handle, String kind);

    /** Gives the object the identity association map of its entities. */
    static native void giveGeomAssoc(CPointer handle);

    static native void newManager(CPointer handle);

    /** A sketch update record with reps empty representations of the feature; reps below 0 a
     * record of another kind. Freed as "update". */
    static native void newUpdateData(CPointer handle, int feature, int reps);

    static native int[] repVertexCounts(CPointer handle, int feature);

    /** A render-data handle holding an empty 3D carrier. */
    static native void newRenderData(CPointer handle);

    /** {curves, sheets} with render data of the 3D carrier of a render-data handle. */
    static native int[] renderContent(CPointer handle);

    /** Builds the block's render cache entries 0 (edges only), 3 (four faces) and 4 (two). */
    static native void fillRenderCache(CPointer handle);

    /** Renders the block behind a 3D virtual geometry into cache entry 3 and gives the virtual one a cache over it. */
    static native void giveVirtualRenderCache(CPointer handle);

    /** The proxy holds an object that is not geometry. */
    static native void proxyOfOtherClass(CPointer proxy);
}
