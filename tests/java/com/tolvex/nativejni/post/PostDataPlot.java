package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Render data of plots from post data sets. */
public final class PostDataPlot {
    private PostDataPlot() {}

    public static native void generateCarrier(CPointer data, CPointer carrier, double x);
}
