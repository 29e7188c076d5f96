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
}
