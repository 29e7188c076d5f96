package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** A reader of a mesh file behind a handle, which MeshImporterJNI converts. */
public final class SectionwiseReaderJNI {
    private SectionwiseReaderJNI() {}

    public static native void createSectionwiseReader(CPointer reader, String path);

    public static native void cleanupSectionwiseReader(CPointer reader);
}
