package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** The thermodynamics component behind a handle: its managers, packages, compounds, phases, models and parameters. */
public final class CapeOpenThermo {
    private CapeOpenThermo() {}

    public static native void create(CPointer thermo, boolean flag);

    public static native void cleanupWS(CPointer thermo);

    public static native void initCapeOpenManagers(CPointer thermo);

    public static native void clear(CPointer thermo);

    public static native void cleanUpOnExit();

    public static native int getNManagers(CPointer thermo);

    public static native String getManagerData(CPointer thermo, int manager, String key);

    public static native int getManagerIndex(CPointer thermo, String first, String second);

    public static native boolean isCapeOpenManager(CPointer thermo, int manager);

    public static native int getNPackages(CPointer thermo, int manager);

    public static native String getPackageData(CPointer thermo, int manager, int pack, String key);

    public static native void createPackage(CPointer thermo, int manager, String first, String second);

    public static native void createPackageFromFile(CPointer thermo, int manager, String first, String second);

    public static native int createPackageFromPersistenceData(CPointer thermo, int manager, String first, String second);

    public static native void clearPackageFromPersistenceData(CPointer thermo, int manager, String text);

    public static native void savePackage(CPointer thermo, int manager, int pack, String text);

    public static native void setPackageName(CPointer thermo, int manager, int pack, String name);

    public static native void removePackage(CPointer thermo, int manager, int pack);

    public static native String[] getLog(CPointer thermo, int manager, int pack);

    public static native void clearLog(CPointer thermo, int manager, int pack);

    public static native void addToLog(CPointer thermo, int manager, int pack, String text);

    public static native String[][] checkCalculator(CPointer thermo, int manager, int pack);

    public static native int getNPhases(CPointer thermo, int manager, int pack);

    public static native int getNCompounds(CPointer thermo, int manager, int pack);

    public static native int getNProps(CPointer thermo, int manager, int pack, String text);

    public static native String getPhaseData(CPointer thermo, int manager, int pack, int phase, String key);

    public static native String getCompoundData(CPointer thermo, int manager, int pack, int compound, String key);

    public static native String getProp(CPointer thermo, int manager, int pack, String text, int property);

    public static native String getPropUnit(CPointer thermo, int manager, int pack, String a, String b, String c);

    public static native String evalConstant(CPointer thermo, int manager, int pack, String a, String b, String c);

    public static native String getCompoundPropertyInfo(CPointer thermo, int manager, int pack, String a, String b);

    public static native String getCompoundPropertyCorrelationComment(CPointer thermo, int manager, int pack, String a,
            String b, String c);

    public static native String[] getCompounds(CPointer thermo, int manager, int pack);

    public static native String[] getPhases(CPointer thermo, int manager, int pack);

    public static native String[] getCompoundRealProperties(CPointer thermo, int manager, int pack);

    public static native String[] getCompoundStringProperties(CPointer thermo, int manager, int pack);

    public static native String[] getAllCompounds(CPointer thermo, int manager, String text);

    public static native String[][] getAllowedCompoundCorrelationProperties(CPointer thermo, int manager, int pack);

    public static native String[][] getAllCompoundsInformation(CPointer thermo, int manager, String text, String[] keys);

    public static native String[][] getOneTwoPhaseFunctions(CPointer thermo, int manager, int pack, String text,
            int[] first, int[] second);

    public static native String[][] getFlashFunNameUnitDescr(CPointer thermo, int manager, int pack, String[] first,
            String[] second, String[] third, String t1, String t2, String t3, String t4, String t5, String t6);

    public static native double[] getTDepProperyLimits(CPointer thermo, int manager, int pack, String a, String b);

    public static native void addCompounds(CPointer thermo, int manager, int pack, String text, String[] compounds);

    public static native void removeCompounds(CPointer thermo, int manager, int pack, String[] compounds);

    public static native void setPhases(CPointer thermo, int manager, int pack, String[] first, String[] second);

    public static native boolean isPhaseEquilibriumSupported(CPointer thermo, int manager, int pack, String[] first,
            String[] second, String text);

    public static native String[] getAllModels(CPointer thermo, int manager);

    public static native String getModel(CPointer thermo, int manager, int pack);

    public static native void setModel(CPointer thermo, int manager, int pack, String model);

    public static native String[] getAllowedModelParams(CPointer thermo, int manager, int pack);

    public static native String getModelParamValue(CPointer thermo, int manager, int pack, String parameter);

    public static native void setModelParam(CPointer thermo, int manager, int pack, String parameter, String value);

    public static native String[] getAllowedModelParamValues(CPointer thermo, int manager, int pack, String parameter);

    public static native String[] getAllBinaryParameterTypes(CPointer thermo, int manager, int pack);

    public static native String[] getUsedBinaryParamaterTypes(CPointer thermo, int manager, int pack);

    public static native String getBinaryParameterTypeUnitOfMeasure(CPointer thermo, int manager, int pack, String type);

    public static native boolean isBinaryParameterTypeSymmetric(CPointer thermo, int manager, int pack, String type);

    public static native boolean isBinaryParameterTypeDiagonal(CPointer thermo, int manager, int pack, String type);

    public static native boolean isBinaryParameterTypeRequired(CPointer thermo, int manager, int pack, String type);

    public static native String getBinaryParameter(CPointer thermo, int manager, int pack, String a, String b, String c);

    public static native void setBinaryParameter(CPointer thermo, int manager, int pack, String a, String b, String c,
            String value);
}
