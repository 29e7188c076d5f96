package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A reader of a NASTRAN file behind a handle; its entries come as wrappers that share them. */
public final class NastranReaderJNI {
    private NastranReaderJNI() {}

    public static native void createNastranReader(CPointer reader, String path);

    public static native void cleanupNastranReader(CPointer reader);

    public static native NastranEntryJNI[] getEntries(CPointer reader);
}
