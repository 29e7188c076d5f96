package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** One block of a stored solution behind a handle, new or shared with a solution, another handle or a proxy. */
public final class SolutionBlock {
    private SolutionBlock() {}

    public static native void createSolutionBlock(CPointer block);

    public static native void getSolutionBlock(CPointer block, CPointer solution, int index);

    public static native void getEmptySolutionBlock(CPointer block, CPointer solution, int index);

    /** Shares the block of the handle whose peer is the workspace; that handle must stay alive meanwhile. */
    public static native void getSolutionBlock2(CPointer block, long workspace);

    public static native void cleanupWS(CPointer block);

    public static native void updateFromProxy(CPointer block, CPointer proxy);

    public static native void initProxy(CPointer block, CPointer proxy);
}
