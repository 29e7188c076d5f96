package com.tolvex.nativejni;

/** Java handle of a native object: peer holds the address of its native workspace. */
public class CPointer {
    public long peer;

    public long getPeer() {
        return peer;
    }
}
