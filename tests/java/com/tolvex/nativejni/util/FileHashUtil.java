package com.tolvex.nativejni.util;

/** The 64-bit hash of a file's content. */
public final class FileHashUtil {
    private FileHashUtil() {}

    public static native long getFileHash(String path);
}
