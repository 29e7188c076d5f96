package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Small render carriers behind handles and what the carriers of handles hold. */
final class RenderFixture {
    static final int PLAIN = 0;
    /** Points at x = 0, 1, 3; curve 0 over [0, 1] through 0.5, curve 1 from 3 to 1. */
    static final int LINE = 1;
    /** Unit squares [0, 1]^2 and [1, 2] x [0, 1], two triangles each; 8 points, 8 curves. */
    static final int SQUARES = 2;
    /** The unit sphere, one sheet of 48 triangles, one point on its north pole. */
    static final int SPHERE = 3;
    /** The same of 20448 triangles. */
    static final int BIG_SPHERE = 4;
    static final int PROJECTION = 5;
    /** A 2D carrier whose boxes echo their arguments: {1, 2, 3, 4} and {dim, n, list...}. */
    static final int ECHO = 6;

    static {
        System.loadLibrary("tqrenderfixture");
    }

    private RenderFixture() {}

    /** Gives the fresh handle a RenderDrawGeomJNI workspace holding a carrier of the shape. */
    static native void newCarrier(CPointer handle, int shape);

    static native void setType(CPointer handle, int type);

    /** "none", or the class id and the fields of the object of the handle. */
    static native String describe(CPointer handle);

    /** Gives the sketch carrier n edges and n + 1 vertices. */
    static native void fillEdit(CPointer handle, int n);

    static native void newGeometry(CPointer handle);

    static native void freeGeometry(CPointer handle);

    static native void proxyOfSelection(CPointer proxy);

    /** What RenderDrawGeomJNI.getId returns when it fails, its Java exception cleared. */
    static native int idAfterFailure(CPointer handle);

    /** What RenderDrawGeomJNI.findClosestPoint returns when it fails, its Java exception cleared. */
    static native int closestAfterFailure(CPointer handle);

    /** RenderDrawGeomJNI.isInBall called natively with the byte as its inside flag. */
    static native boolean isInBall(CPointer handle, double[] centre, int dim, byte inside, int[] entities,
            double radius);

    /** {curves, points} of a projection carrier. */
    static native int[] projectionCounts(CPointer handle);
}
