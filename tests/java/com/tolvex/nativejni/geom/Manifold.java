package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A manifold of the geometry kernel behind a handle; a null manifold holds none. */
public final class Manifold {
    private Manifold() {}

    public static native void createNullManifold(CPointer result);

    public static native void createManifold(CPointer result, CPointer source);

    public static native void cleanupWS(CPointer handle);
}
