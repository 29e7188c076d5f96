package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Particle post data. */
public final class PostDataParticle {
    private PostDataParticle() {}

    public static native void concatParticles(CPointer data, CPointer source, int n, int m, boolean f);

    public static native void sphereLineIntersections(CPointer data, CPointer source, double[] centre, double radius,
            int[] rows, boolean f);
}
