package tqtest.geom;

import com.tolvex.nativejni.CPointer;

/** Kinds: 0 a point object, 1 the unit square, 2 the unit block, 3 render data. */
final class GeomWrapperNatives {
    static final int POINT = 0;
    static final int SQUARE = 1;
    static final int BLOCK = 2;
    static final int RENDER = 3;

    static {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqgeomwrapjni");
    }

    private GeomWrapperNatives() {}

    static native void initIDs();

    static native String[] classNames();

    /** Form 0 through the Geom form, 1 the object's own class, 2 its const form. */
    static native Object wrap(int kind, int form);

    static native boolean emptyPointersGiveNull();

    /** "key file pendingJavaException" of the last of repeats failing calls, or "wrapped". */
    static native String wrapFailure(int kind, int repeats);

    /** Wrappers of the square and the block in turn. */
    static native Object[] wrapAll(int count);

    static native long useCount(int kind);

    static native boolean holds(CPointer handle, int kind);

    static native void cleanup(CPointer handle, int kind);
}
