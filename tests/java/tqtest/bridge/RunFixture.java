package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Progress levels as native operations open them, with the reports only native code makes. */
final class RunFixture {
    static {
        System.loadLibrary("tqrunfixture");
    }

    private RunFixture() {}

    /** Opens a stoppable level on the run while runnable is bound to it; the result names the level. */
    static native long openLevel(CPointer run, Object runnable, String description, boolean hidden);

    static native void setParam(long level, String name, double value);

    static native void activateConvergence(long level);

    static native void addConvergence(long level, double value);

    /** Sets the solver plot titles to {"residual"} and adds the pair (x, value). */
    static native void addSolverPlotData(long level, double x, double value);

    static native void closeLevel(long level);

    /** Whether the run sees a cancel request. */
    static native boolean isCancelled(CPointer run);
}
