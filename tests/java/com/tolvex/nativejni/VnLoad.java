package com.tolvex.nativejni;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * The loader object of native model files, as the tests declare it: its natives and the methods
 * the native loader streams call, scripted by the test.
 */
public class VnLoad {
    /** Every array handed to write, in order. */
    public final List<byte[]> written = new ArrayList<>();
    /** What write returns. */
    public int writeResult = 1;
    /** What read hands out in turn: a byte[] piece (its length returned), or an Integer result. */
    public final ArrayDeque<Object> input = new ArrayDeque<>();
    public int readCalls;
    public int bufferCalls;
    /** What getError returns. */
    public String error;

    private byte[] piece = new byte[0];

    public static native void createVnLoad(CPointer handle, String fileName);

    public static native void createVnLoad2(CPointer handle);

    public static native void cleanupVnLoad(CPointer handle);

    public native void doLoad(CPointer handle, Object runnable, CPointer runInfo);

    public native void doSave(CPointer handle, Object runnable, CPointer runInfo, CPointer[] objects, String[] tags,
                              CPointer prop);

    public static native int getNofObjs(CPointer handle);

    public static native void getObjs(CPointer handle, CPointer[] objects);

    public static native String[] getClassIDs(CPointer handle);

    public static native String[] getTags(CPointer handle);

    public static native void getOutProp(CPointer handle, CPointer prop, int index);

    public int write(byte[] bytes) {
        written.add(bytes.clone());
        return writeResult;
    }

    /** -1 when the script is used up. */
    public int read() {
        ++readCalls;
        Object next = input.poll();
        if (next == null) {
            return -1;
        }
        if (next instanceof Integer result) {
            return result;
        }
        piece = (byte[]) next;
        return piece.length;
    }

    public byte[] getBuffer() {
        ++bufferCalls;
        return piece;
    }

    public String getError() {
        return error;
    }
}
