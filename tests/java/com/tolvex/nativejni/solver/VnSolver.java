package com.tolvex.nativejni.solver;

import com.tolvex.nativejni.CPointer;

/** The solver drivers: one run of the model per call, reported to the runnable through the run handle. */
public final class VnSolver {
    private VnSolver() {}

    public static native void femStatic(Object runnable, CPointer run, CPointer model, CPointer options,
                                        CPointer second, CPointer solution);

    public static native void femEig(Object runnable, CPointer run, CPointer model, CPointer options,
                                     CPointer second, CPointer solution);

    public static native void femTime(Object runnable, CPointer run, CPointer model, CPointer options,
                                      CPointer second, CPointer solution);

    public static native void femCmbSol(Object runnable, CPointer run, CPointer model, CPointer options,
                                        CPointer second, CPointer solution);

    public static native void femOptim(Object runnable, CPointer run, CPointer model, CPointer options,
                                       CPointer second, CPointer solution);

    public static native void assemble(Object runnable, CPointer run, CPointer model, CPointer options,
                                       CPointer second);

    public static native void femState(Object runnable, CPointer run, CPointer model, CPointer options,
                                       CPointer second);

    public static native void femAwe(Object runnable, CPointer run, CPointer model, CPointer options,
                                     CPointer second, CPointer solution);

    public static native void femFFT(Object runnable, CPointer run, CPointer model, CPointer options,
                                     CPointer second, CPointer solution);

    public static native void femModal(Object runnable, CPointer run, CPointer model, CPointer options,
                                       CPointer second, CPointer solution);

    public static native void vnnull(Object runnable, CPointer run, CPointer options, CPointer second);

    public static native void solutionMerge(Object runnable, CPointer run, CPointer model, CPointer options,
                                            CPointer second, CPointer solution);
}
