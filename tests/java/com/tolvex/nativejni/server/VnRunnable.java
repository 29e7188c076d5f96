package com.tolvex.nativejni.server;

import com.tolvex.nativejni.CPointer;

/** The run handle of one long native operation. */
public final class VnRunnable {
    private VnRunnable() {}

    public static native void createRunInfo(CPointer handle);

    public static native void initRun(CPointer handle, boolean convergence, boolean handlerFlag);

    public static native void cancel(CPointer handle);

    public static native void stop(CPointer handle, int level);

    public static native void setProgressMessage(CPointer handle, String message);

    public static native int getNLogs(CPointer handle);

    public static native int getNMessages(CPointer handle);

    public static native String[] getMessages(CPointer handle);

    public static native int[] getMessageDepths(CPointer handle);

    public static native String[] getRunInfoDescr(CPointer handle);

    public static native double[] getRunInfoValues(CPointer handle);

    public static native int[] getRunInfoStoppable(CPointer handle);

    public static native String[] getConvDescr(CPointer handle);

    public static native String[] getConvTitle(CPointer handle);

    public static native String[] getConvXlabel(CPointer handle);

    public static native String[] getConvYlabel(CPointer handle);

    public static native int[] getConvAxis(CPointer handle);

    public static native double[][] getConvergence(CPointer handle);

    public static native String[] getSolverPlotTitles(CPointer handle);

    public static native String[] getSolverPlotTitlesLocal(CPointer handle);

    public static native double[][] getSolverPlotData(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
