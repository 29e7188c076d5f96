package tqtest;

import com.tolvex.nativejni.CPointer;

final class SupportNatives {
    static {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqsupportjni");
    }

    private SupportNatives() {}

    static native void initIDs();

    static native void create(CPointer handle, int value);

    static native int value(CPointer handle);

    static native void share(CPointer from, CPointer to);

    static native void cleanup(CPointer handle);

    static native void setNullAddress(CPointer handle);

    static native boolean isNullWorkspace(CPointer handle);

    static native int liveObjects();

    static native boolean findClass(String name);

    static native boolean findClassWhilePending(String name);

    static native int fail(int kind);

    static native void failTagged(int tag);

    static native void runGuarded(boolean exclusive, Runnable callback);

    static native void getEnvUnguarded();

    static native boolean recordJavaVM();

    static native String attachNativeThread();

    static native String twoNativeThreadsAttach();

    static native boolean attachJavaThread();

    static native int attachConcurrentRegions(int threadsPerRegion);

    static native String holdObject(Object obj);

    static native String holdWithoutOwning(Object obj);

    static native void reportInterrupt(boolean registered) throws InterruptedException;
}
