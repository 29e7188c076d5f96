package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Data sets filled and read past the bridge, and native-side calls of the post data entries. */
final class PostFixture {
    static {
        System.loadLibrary("tqpostfixture");
    }

    private PostFixture() {}

    /** Replaces the contents of P, T, D, grouping and elind of the handle's set; null is empty. */
    static native void fill(CPointer data, double[][] p, int[][] t, double[][] d, int[] grouping, int[] elind);

    /** numbers: parthstart, parthmax, parttend. */
    static native void fillParticles(CPointer data, double[] parttime, double[][] partvel, double[] numbers,
            int partmaxsteps, int[] partstill);

    /** The recorder's tokens of the containers of P, T, D, grouping, E, N and elind, space-separated. */
    static native String memberTokens(CPointer data);

    /** The recorder's token of the handle's set, "null" for an empty workspace. */
    static native String token(CPointer data);

    /** A number under which alive tells whether the handle's set still lives. */
    static native int watch(CPointer data);

    static native boolean alive(int watched);

    /** Gives the proxy's workspace an object that is not a data set. */
    static native void putOther(CPointer proxy);

    /** The tokens of the list the array becomes; a failure appends "key@file". */
    static native String[] convert(CPointer[] handles);

    /**
     * getNElemsT, getElemVolume, isEqualMesh, getDescription and getSizeInMemory called from native code, each
     * armed to fail with kind: {result, 1 if an exception was left pending} each; isEqualMesh as 0 or 1,
     * getDescription 1 for null.
     */
    static native double[] failedResults(Class<?> postData, CPointer data, CPointer other, String kind);

    /** Calls every entry of the data set that takes a boolean with each of them set to the byte flag (0 to 255). */
    static native void callWithFlag(Class<?> postData, CPointer data, CPointer source, CPointer[] list, int flag);

    /**
     * addPoint and autoFocusRays called from native code, each armed to fail with kind: {result, 1 if an exception was left
     * pending} each, autoFocusRays 1 for null.
     */
    static native double[] failedForwards(Class<?> postData, CPointer data, String kind);

    /**
     * Gives the handle a new object of the kind "prop", "mesh", "carrier" or of a maker ("iso", "flow", "aberration",
     * "spot", made over no data set), or an empty pointer of it.
     */
    static native void newObject(CPointer handle, String kind, boolean empty);

    static native void freeObject(CPointer handle, String kind);

    /**
     * "token shares" of the object of a handle of the kind, also of a maker ("iso", "flow", "aberration", "spot"); for
     * kind "run" the token of the run alone.
     */
    static native String objectOf(CPointer handle, String kind);

    /**
     * integrate, integrateSecondMoments, getNormalToPointCloud and postGaussIntegrate called from native code, each
     * armed to fail with kind: {1 if it returned null, 1 if it left an exception pending} each.
     */
    static native double[] failedNumResults(Class<?> num, CPointer data, CPointer source, String kind);

    /** wireframe, sphereLineIntersections, mirror and sectorField with each boolean the byte flag (0 to 255). */
    static native void callStaticWithFlag(CPointer data, CPointer source, int flag);

    /** makeIso and makeIsoFilled with the boolean the byte flag (0 to 255), n 1, no indices and no run. */
    static native void makeIsoWithFlag(CPointer maker, CPointer data, CPointer props, int flag);

    /** Makes a spot-diagram maker by each initWS (no indices, n 1, m 2, doubles 0.5), both booleans the byte flag. */
    static native void initSpotWithFlag(CPointer first, CPointer second, CPointer data, int flag);

    /**
     * The five annotation queries called from native code, each armed to fail with kind: {1 if it returned null, 1 if it
     * left an exception pending} each.
     */
    static native double[] failedAnnotations(CPointer maker, String kind);
}
