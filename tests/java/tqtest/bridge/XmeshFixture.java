package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/**
 * Handles of the extended-mesh classes made and read past the bridge, the stand-in's test controls
 * and direct calls of the model entries. Kinds: "xmesh", "proxy", "provider", "prop",
 * "mesh", "geom", "xevalconst", "solution", "fullsol", "postdata", "postinterp", "block", "static",
 * "romdata".
 */
final class XmeshFixture {
    static {
        System.loadLibrary("tqxmeshfixture");
    }

    private XmeshFixture() {}

    /** Gives the handle a workspace holding an empty model pointer. */
    static native void emptyModel(CPointer handle);

    /** The proxy now holds a new solution. */
    static native void putSolution(CPointer proxy);

    /** The address of the handle's object, 0 for an empty pointer. */
    static native long address(CPointer handle, String kind);

    static native long owners(CPointer handle, String kind);

    /** The recorder's token of the handle's object. */
    static native String token(CPointer handle, String kind);

    /** The recorder's token of the handle's own shared pointer. */
    static native String pointerToken(CPointer handle, String kind);

    /** Gives the empty handle a workspace holding a new point geometry. */
    static native void putGeom(CPointer handle);

    /** Gives the empty handle a workspace holding a new mesh of the space dimension; below 0 an empty pointer. */
    static native void putMesh(CPointer handle, int sdim);

    /** Gives the empty handle other a workspace sharing the mesh of handle. */
    static native void shareMesh(CPointer handle, CPointer other);

    static native int meshSDim(CPointer handle);

    /** A number under which alive tells whether the handle's object still lives. */
    static native int watch(CPointer handle, String kind);

    static native boolean alive(int watched);

    /** The address of the provider that the model keeps, 0 for none. */
    static native long modelProvider(CPointer model);

    /** The Java object that the provider holds, or null. */
    static native Object javaProviderOf(CPointer provider);

    static native void addWarning(CPointer model, String text);

    /** The model's space dimension, which its deformed meshes get. */
    static native void setSDim(CPointer model, int sdim);

    static native void setUndefValues(CPointer model, String[][] names, String[] meshList);

    static native void addVarError(CPointer model, String text);

    /** The set holds the checked int value under the name. */
    static native boolean hasInt(CPointer props, String name, int value);

    static native void observeGuards(boolean on);

    /** "exclusive", "shared" or "none": the guard seen by the latest operation on this thread. */
    static native String observedGuard();

    /** The next call of the operation calls run() of the model's Java provider. */
    static native void callBackOnNext(String op);

    static native int mostExclusiveAtOnce();

    static native void resetExclusiveCount();

    /**
     * Calls the bridge's export of the Xmesh method (or "Class.method" of another class of the
     * package) with one handle directly: {its result (1
     * for a non-null array), 1 if it left a Java exception pending}. Result types "int", "long",
     * "boolean", "array".
     */
    static native long[] callModelEntry(String method, String resultType, CPointer model);

    /**
     * Calls the bridge's export of the method, named as callModelEntry names it, with a handle and
     * an int directly, as callModelEntry does. Result types "double", "int", "long", "array".
     */
    static native double[] callNumberedEntry(String method, String resultType, CPointer model, int number);

    /**
     * Runs a call in the bridge's frame with the run of the run handle, or a fresh one, under the
     * model's lock: {1 if it got the handle's run, 1 if it got a cancel address, 1 if the model was
     * locked during the call}.
     */
    static native long[] runInFrame(CPointer runHandle, Object runnable, boolean required, CPointer model);

    /**
     * Calls the bridge's export of the XEvalConstNative method with an evaluator and two objects
     * directly, as callModelEntry does. Result types "int", "array".
     */
    static native long[] callEvaluatorPair(String method, String resultType, CPointer evaluator, Object first,
                                           Object second);

    /**
     * Calls the bridge's export of the Xmesh method taking two objects and a boolean directly: {1 for a
     * non-null result, 1 if it left a Java exception pending}.
     */
    static native long[] callPairEntry(String method, Object first, Object second, boolean flag);

    /** Gives the handle a workspace holding an empty evaluator pointer. */
    static native void emptyEvaluator(CPointer handle);

    /** The recorder's token of the run of the run handle. */
    static native String runToken(CPointer run);

    /** The recorder's token of the cancel address of the run of the run handle. */
    static native String cancelToken(CPointer run);

    /** Gives the empty handle a workspace holding a new post data set. */
    static native void putPostData(CPointer handle);

    /** Registers the process-wide check of the name: an int with the default. */
    static native void registerIntCheck(String name, int fallback);

    /** Removes the process-wide checks of the name. */
    static native void removeCheck(String name);

    /**
     * Calls the bridge's export of the method, named as callModelEntry names it, taking a handle and
     * a boolean with the raw value flag.
     */
    static native void callFlagEntry(String method, CPointer model, int flag);

    /** The recorder's token of the Java object. */
    static native String objectToken(Object object);

    /** The finished flag of the handle's solution. */
    static native boolean solutionFinished(CPointer solution);

    /** The list the model's degree-of-freedom counts give. */
    static native void setNGdof(CPointer model, int[] counts);

    /** {rows, columns} of the sparse matrix the set holds under the name; null for another value. */
    static native long[] sparseShape(CPointer props, String name);

    /** The values of the real vector the set holds under the name; null for another value. */
    static native double[] realVector(CPointer props, String name);

    /** The next call of the solver driver op runs the callback on the driver's thread. */
    static native void callBackOnDriver(String op, Runnable callback);

    /** Drops the temporary databases that drivers kept. */
    static native void releaseKeptDatabases();

    /** Registers the solver library's process-wide option checks again, as at start-up. */
    static native void registerSolverChecks();

    /** The guard that the latest stand-in operation of call saw, observed only while call runs. */
    static String guardSeenBy(Runnable call) {
        observeGuards(true);
        try {
            call.run();
            return observedGuard();
        } finally {
            observeGuards(false);
        }
    }
}
