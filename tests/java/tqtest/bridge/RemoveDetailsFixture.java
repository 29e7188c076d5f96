package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Render carrier handles of the kinds the render handle classes hold, and what handles share. */
final class RemoveDetailsFixture {
    static {
        System.loadLibrary("tqgeomfixture");
    }

    private RemoveDetailsFixture() {}

    /** A base-carrier handle holding a new carrier drawn in sdim 1, 2 or 3, or none for 0. */
    static native void newCarrier(CPointer handle, int sdim);

    /** A handle of the 3D geometry carrier type. */
    static native void newGeomCarrier3D(CPointer handle);

    static native void cleanupCarrier(CPointer handle, boolean geom3d);

    /** The owners of the handle's carrier besides the handle. */
    static native long otherCarrierOwners(CPointer handle);

    /** The recorder's token of the process behind a process handle. */
    static native String processToken(CPointer handle);
}
