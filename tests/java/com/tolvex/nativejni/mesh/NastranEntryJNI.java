package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** One entry of a NASTRAN file behind a handle, made by getInstance, which the native side calls. */
public final class NastranEntryJNI {
    /** When set, getInstance delivers wrappers whose handle holds no entry. */
    public static volatile boolean withoutWorkspace;

    private final CPointer handle = new CPointer();

    private NastranEntryJNI() {}

    public static NastranEntryJNI getInstance() {
        NastranEntryJNI wrapper = new NastranEntryJNI();
        if (!withoutWorkspace) {
            createNastranEntry(wrapper.handle);
        }
        return wrapper;
    }

    public CPointer getCPointer() {
        return handle;
    }

    public static native void createNastranEntry(CPointer entry);

    public static native void cleanupNastranEntry(CPointer entry);

    public static native String getTag(CPointer entry);

    public static native int getId(CPointer entry);

    public static native int getSelDim(CPointer entry);

    public static native int getNumSelEntities(CPointer entry);

    public static native void getSelEntities(CPointer entry, int[] entities);

    public static native int getNumProperties(CPointer entry);

    public static native String getPropertyTag(CPointer entry, int index);

    public static native String getStrPropertyVal(CPointer entry, int index);

    public static native int getIntPropertyVal(CPointer entry, int index);

    public static native double getDblPropertyVal(CPointer entry, int index);

    public static native double[] getDblArrPropertyVal(CPointer entry, int index);

    public static native void updateEntities(CPointer entry, int value);

    public static native String getModelTag(CPointer entry);

    public static native void setModelTag(CPointer entry, String tag);
}
