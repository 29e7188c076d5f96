package com.tolvex.nativejni.data;

import com.tolvex.nativejni.CPointer;

/** Native 3D render data behind a handle, made by getInstance, which the native side calls. */
public final class RenderDraw3DJNI {
    private final CPointer handle = new CPointer();

    private RenderDraw3DJNI() {}

    public static RenderDraw3DJNI getInstance() {
        return new RenderDraw3DJNI();
    }

    public CPointer getCPointer() {
        return handle;
    }

    public static native void initWS(CPointer handle, int type, int id, String label);

    public static native void initWS(CPointer handle);

    public static native void cleanupWS(CPointer handle);

    public static native void getWireframe(CPointer source, CPointer target);

    public static native void duplicate(CPointer source, CPointer target);
}
