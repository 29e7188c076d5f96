package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Export of post data sets to a file. */
public final class PostDataIO {
    private PostDataIO() {}

    public static native void export(CPointer[] sets, String file, CPointer options);
}
