package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** The material database behind a handle: its groups, materials, variables, phases, variants and their functions. */
public final class Jdb {
    private Jdb() {}

    public static native void createJdb(CPointer db, String path);

    public static native void cleanupWS(CPointer db);

    public static native int[] matSearch(CPointer db, int scope, String[] names, String[] groups);

    public static native int[] groupSearch(CPointer db, int scope, String text);

    public static native int getRootGroup(CPointer db);

    public static native int[] getChildGroups(CPointer db, int group);

    public static native int[] getChildMats(CPointer db, int group);

    public static native String getGroupDescr(CPointer db, int group);

    public static native int getGroupParent(CPointer db, int group);

    public static native String getMatName(CPointer db, int material);

    public static native String getMatUNS(CPointer db, int material);

    public static native String getMatDIN(CPointer db, int material);

    public static native String getMatComposition(CPointer db, int material);

    public static native int getMatParent(CPointer db, int material);

    public static native int getMatGroup(CPointer db, int material);

    public static native int getNMatVars(CPointer db, int material);

    public static native String getMatVarName(CPointer db, int material, int variable);

    public static native int getNVarPhases(CPointer db, int material, int variable);

    public static native String getVarPhaseName(CPointer db, int material, int variable, int phase);

    public static native int getNPhaseVariants(CPointer db, int material, int variable, int phase);

    public static native String[] getVariantProps(CPointer db, int material, int variable, int phase, int variant);

    public static native String getVariantFuncSignature(CPointer db, int material, int variable, int phase, int variant);

    public static native String getVariantFuncName(CPointer db, int material, int variable, int phase, int variant);

    public static native String getVariantFuncSubtype(CPointer db, int material, int variable, int phase, int variant);

    public static native double[] getVariantIntervals(CPointer db, int material, int variable, int phase, int variant);

    public static native String getVariantFuncGenExpr(CPointer db, int material, int variable, int phase, int variant, int sub);

    public static native int[] getVariantFuncDegs(CPointer db, int material, int variable, int phase, int variant, int sub);

    public static native double[] getVariantFuncCoeffs(CPointer db, int material, int variable, int phase, int variant, int sub);
}
