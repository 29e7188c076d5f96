package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/** A movie animator: its AVI compressors and quality factor, and the AVI and Flash movies it writes. */
public final class AnimatorUtilJNI {
    private AnimatorUtilJNI() {}

    public static native void createAnimator(CPointer animator);

    public static native void cleanupWS(CPointer animator);

    public static native String[] getAVICompressors(CPointer animator);

    public static native void setAVICompressor(CPointer animator, int n);

    public static native void setAVIQualityFactor(CPointer animator, double x);

    public static native double getAVIQualityFactor(CPointer animator);

    public static native void createCompressedAVI(CPointer animator, String[] frames, int fps, String file, String title,
            Object runnable, CPointer run);

    public static native void createFlash(CPointer animator, String[] frames, int width, int height, int fps, int quality,
            int loops, String file, Object runnable, CPointer run);
}
