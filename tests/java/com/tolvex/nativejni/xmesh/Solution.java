package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** One solution of the solver library behind a handle: its values, sizes, names, t-list and tags. */
public final class Solution {
    private Solution() {}

    public static native void createSolution(CPointer solution, Object javaSolution);

    public static native void cleanupWS(CPointer solution);

    public static native void initProxy(CPointer solution, CPointer proxy);

    public static native void updateFromProxy(CPointer solution, CPointer proxy);

    public static native boolean isInitialized(CPointer solution);

    public static native void setFinished(CPointer solution, boolean finished);

    // Descriptions and settings.

    public static native void setROMConfig(CPointer solution, String config);

    public static native String getROMConfig(CPointer solution);

    public static native boolean areStaticDofsUpdated(CPointer solution);

    public static native boolean getUsedUtypes(CPointer solution, int index);

    public static native void setTransform(CPointer solution, String[] transform);

    public static native String[] getTransform(CPointer solution);

    public static native void setTransVar(CPointer solution, String variable);

    public static native String getTransVar(CPointer solution);

    public static native void setEigDescr(CPointer solution, String description);

    public static native String getEigDescr(CPointer solution);

    public static native void setTDescr(CPointer solution, String description);

    public static native String getTDescr(CPointer solution);

    public static native void setLoadCases(CPointer solution, String[] loadCases);

    public static native String[] getLoadCases(CPointer solution);

    public static native void setLibLoop(CPointer solution, int[] loop);

    public static native int[] getLibLoop(CPointer solution);

    public static native void setHasMpfParams(CPointer solution, String text);

    public static native String getHasMpfParams(CPointer solution);

    /** Fills the empty ROMData handle with the solution's reduced-order-model data. */
    public static native void getROMData(CPointer solution, CPointer romData);

    public static native void getClearedSolution(CPointer solution, CPointer target);

    public static native void getSolutionMeta(CPointer solution, CPointer target);

    public static native void copySolutionMetaTo(CPointer solution, CPointer target);

    public static native int getMCase(CPointer solution);

    public static native void setMCase(CPointer solution, int mcase);

    public static native boolean isComplex(CPointer solution);

    public static native int getType(CPointer solution);

    public static native void getU(CPointer solution, CPointer fullSol);

    public static native void getU(CPointer solution, CPointer fullSol, int number);

    public static native long getNU(CPointer solution, int field);

    public static native long getNGdofFull(CPointer solution);

    public static native void getSize(CPointer solution, CPointer props);

    /** -1 on failure. */
    public static native int getSolSize(CPointer solution);

    public static native void getExch(CPointer solution, CPointer props);

    public static native void setExch(CPointer solution, CPointer props);

    public static native String[] getPName(CPointer solution);

    public static native String[] getPUnit(CPointer solution);

    public static native void setPName(CPointer solution, String[] names);

    public static native void setPUnit(CPointer solution, String[] units);

    public static native long sizeTList(CPointer solution);

    /** The real parts of the values of every t-list entry, one entry after another. */
    public static native double[] getTListRe(CPointer solution);

    public static native double[] getTListIm(CPointer solution);

    public static native double[] getTagListRe(CPointer solution, int kind, int index);

    public static native void setTagListRe(CPointer solution, int kind, int index, double value);

    // Blocks, files, the static part and the Java object.

    public static native long getNumBlocks(CPointer solution);

    public static native void writeLastSolBlockToDisk(CPointer solution);

    public static native void setSolutionStatic(CPointer solution, CPointer solutionStatic);

    public static native long[] getSolBlockTags(CPointer solution);

    public static native long getSolutionTag(CPointer solution);

    public static native long getSolutionStaticTag(CPointer solution);

    public static native void setSolutionTag(CPointer solution, long tag);

    public static native void setSolutionStaticTag(CPointer solution, long tag);

    public static native void setSolBlockTagAndFilename(CPointer solution, int block, long tag, String filename);

    public static native void setTagForSolBlockInRAM(CPointer solution, int block, long tag);

    /** Null for a block without a file name. */
    public static native String getSolBlockFilename(CPointer solution, int block);

    public static native String[] getAllSolBlockFilenames(CPointer solution);

    public static native void addSolBlockTagsAndFilenames(CPointer solution, long[] tags, String[] filenames);

    public static native void attachToCpp(CPointer solution, Object javaSolution);

    public static native void setSolFilename(CPointer solution, String filename);

    public static native void setSolStaticFilename(CPointer solution, String filename);

    public static native String getSolFilename(CPointer solution);

    public static native String getSolStaticFilename(CPointer solution);

    public static native void untrackedTmpFiles(CPointer solution, boolean untracked);

    public static native boolean hasUntrackedTmpFiles(CPointer solution);

    public static native String getClusterStorage(CPointer solution);

    public static native void setClusterStorage(CPointer solution, String storage);

    // Initialisation.

    public static native void initVal(CPointer solution, int type, String name, int[] flags, int n, double value);

    public static native void initZero(CPointer solution, int type, String name, int[] flags, int n);
}
