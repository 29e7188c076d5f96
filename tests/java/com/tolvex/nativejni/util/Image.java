package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** A native raster image behind a handle, read from and written to image files. */
public final class Image {
    private Image() {}

    public static native boolean createNative(CPointer handle, String path, int dpi);

    public static native boolean createNativeFromByteBuffer(CPointer handle, int width, int height, int dpi,
                                                            byte[] pixels);

    public static native void cleanupNative(CPointer handle);

    public static native boolean save(CPointer handle, String path, String label);

    public static native int getWidth(CPointer handle);

    public static native int getHeight(CPointer handle);

    public static native void resize(CPointer handle, int width, int height);

    public static native int getResolution(CPointer handle);

    public static native void getARGB(CPointer handle, int[] pixels);

    public static native int getARGB2(CPointer handle, int x, int y);

    public static native int getActualImageDPINative(String path);
}
