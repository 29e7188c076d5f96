package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnLoad;

/** One native loader stream of each direction on a test's loader, kept across calls. */
final class SerialFixture {
    static {
        System.loadLibrary("tqserialfixture");
    }

    private SerialFixture() {}

    static native void openOutput(VnLoad loader);

    /** Writes the next n bytes of the sequence 0, 1, ..., 255, 0, ... */
    static native void write(int n);

    static native void close();

    static native void destroyOutput();

    static native void openInput(VnLoad loader);

    static native byte[] read(int n);

    static native void destroyInput();

    static native void initializeUtil();

    /** The handle gets a persistent list of the ints, or no object for null. */
    static native void newVectorInt(CPointer handle, int[] values);

    /** The handle gets an in-place object holding the ints. */
    static native void newInPlaceInts(CPointer handle, int[] values);

    /** The ints of the handle's list or in-place object, or null. */
    static native int[] ints(CPointer handle);

    static native boolean sameObject(CPointer one, CPointer other);

    /** Remembers the handle's object without holding it. */
    static native void watch(CPointer handle);

    /** Whether the watched object still lives. */
    static native boolean watchedAlive();

    static native void freeObject(CPointer handle);
}
