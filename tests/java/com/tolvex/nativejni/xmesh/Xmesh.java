package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** An extended finite-element model behind a handle. */
public final class Xmesh {
    private Xmesh() {}

    public static native void createEmptyXmesh(CPointer model);

    public static native int init(CPointer model);

    public static native void cleanupWS(CPointer model);

    public static native void initProxy(CPointer model, CPointer proxy);

    public static native void updateFromProxy(CPointer model, CPointer proxy);

    public static native long getNativeInstanceId(CPointer model);

    public static native void setModelTag(CPointer model, String tag);

    public static native void setDofVersion(CPointer model, int version);

    public static native int getDofVersion(CPointer model);

    public static native void restoreState(CPointer model, CPointer state);

    public static native long getSizeInMemory(CPointer model);

    public static native boolean isLocked(CPointer model);

    public static native void xmeshInfo(CPointer model, CPointer options, CPointer info);

    public static native void printReport(CPointer model, String fileName);

    public static native void clearMATLABFunctions2();

    public static native void setNativeModelEntityProvider(CPointer model, CPointer provider);

    public static native void addFileResource(CPointer model, String name, String path);

    public static native String[] getWarnings(CPointer model);

    public static native void clearWarnings(CPointer model);

    public static native String[] getVarErrors(CPointer model);


    public static native void addGeometry(CPointer model, int geomNumber, CPointer geom, double scale, CPointer mesh,
                                          boolean meshed, String[][] nested, String[] names, String geomTag,
                                          long geomTagNumber, String text, String meshTag, long meshTagNumber);

    public static native void addUndefGeomTag(CPointer model, int geomNumber, String tag, long tagNumber);

    /** The tags and their numbers: tag i at 2i, its number as a Long at 2i + 1. */
    public static native Object[] getGeomTagPairs(CPointer model);

    public static native int[] getGeomNums(CPointer model);

    public static native String[] getGeomTags(CPointer model);

    public static native int getGeomNum(CPointer model, String tag);

    public static native void setGeomMap(CPointer model, int[] map);

    public static native int[] getGeomMap(CPointer model);

    /** The mesh tags of the geometry, laid out as by getGeomTagPairs. */
    public static native Object[] getUsedMeshes(CPointer model, int geomNumber);

    public static native void setUseInteriorBnd(CPointer model, boolean use);

    public static native void setMesh(CPointer model, int geomNumber, CPointer mesh, String meshTag, long meshTagNumber,
                                      int[] entities);

    public static native void getMesh(CPointer model, int geomNumber, int index, CPointer mesh);

    public static native boolean existGeom(CPointer model, int geomNumber);

    public static native void getGeom(CPointer model, int geomNumber, CPointer geom);

    public static native double getGeometryScale(CPointer model, int geomNumber);

    public static native void getMeshGeom(CPointer model, int geomNumber, CPointer mesh);

    public static native boolean checkSameGeometries(CPointer model, CPointer other);

    public static native boolean checkSameGeometry(CPointer model, int geomNumber, CPointer other, int otherGeomNumber);

    public static native int getSdim(CPointer model, int geomNumber);

    public static native String[] getGeomSDimNames(CPointer model, int geomNumber);

    public static native String[] getGeomSDimNamesFrame(CPointer model, int geomNumber, String frame);

    public static native String getSpatialFrame(CPointer model, int geomNumber);

    public static native String getReferenceFrame(CPointer model, int geomNumber);

    public static native String[] getParticlePosNames(CPointer model);

    public static native int getNParticles(CPointer model, int geomNumber);

    public static native boolean isParticleGeometry(CPointer model, int geomNumber);

    public static native void addXDAttachment(CPointer model, int first, int second, int[] from, int[] to);

    public static native void setPointsToAttach(CPointer model, int geomNumber, int[] points);

    public static native void setExtraDimension(CPointer model, int geomNumber, boolean on);

    public static native String[] getDimNames(CPointer model, CPointer props);

    public static native double[] getHorder(CPointer model);
    public static native void getDeformedMesh(CPointer model, CPointer props, CPointer mesh);

    public static native void getMeshSizeField(CPointer model, CPointer field, CPointer props);

    public static native void getMeshSizeFieldFromErrorSol(CPointer model, CPointer first, CPointer second,
                                                           CPointer field);

    public static native int getMeshRefinementVectorFromSizeSol(CPointer model, CPointer mesh, CPointer size,
                                                                CPointer vector);

    public static native void getMeshRefinementVectorFromErrorSol(CPointer model, CPointer error, CPointer vector,
                                                                  CPointer mesh);

    public static native void getUndefValuesCoords(CPointer model, CPointer coords);

    public static native void getUndefValuesCoordVecSize(CPointer model, CPointer sizes);

    public static native String[][] getUndefValuesNames(CPointer model);

    public static native String[] getUndefValuesMeshList(CPointer model);

    public static native void addElems(CPointer model, String[] specs, int[] result);

    public static native void replaceElems(CPointer model, String[] specs, int[] indices);

    public static native String[] getElems(CPointer model);

    public static native void addElemInit(CPointer model, String[] specs, int[] result);

    public static native void replaceElemInit(CPointer model, String[] specs, int[] indices);

    public static native String[] getElemInit(CPointer model);

    public static native void addElemReinit(CPointer model, String[] specs, int[] result, int[] indices, int kind);

    public static native void setTimeNames(CPointer model, String name, String[] names);

    public static native void setMCaseTags(CPointer model, String[] tags);

    public static native String[] getMCaseTags(CPointer model);

    public static native void setResidMCase(CPointer model, int number, int mcase);

    public static native int getResidMCase(CPointer model, int number);

    public static native int getSolverMCase(CPointer model, CPointer props);

    public static native void setFieldNames(CPointer model, String[] names);

    public static native String[] getFieldNames(CPointer model);

    public static native void setFieldCompNames(CPointer model, String[][] names);

    public static native String[][] getFieldCompNames(CPointer model);

    public static native void setFieldCompNamesInternal(CPointer model, String[][] names);

    public static native String[][] getFieldCompNamesInternal(CPointer model);

    public static native void setSplitComplex(CPointer model, boolean split);

    public static native void setXmeshScopeDot(CPointer model, int number, String scope);

    public static native void setReconstructions(CPointer model, String reconstructions);

    public static native boolean isVar(CPointer model, int number, String name);

    public static native int varExtend(CPointer model);

    public static native void meshExtend(CPointer model, CPointer props, Object runnable, CPointer run);

    public static native boolean meshExtendOK(CPointer model);

    public static native void parseLSQFile(CPointer model, CPointer first, CPointer second, String[] names);

    public static native void getLSQtListsAndParams(CPointer model, CPointer first, CPointer second);

    public static native void setGlobalPnamesAndValues(CPointer model, CPointer values);

    public static native void assemInit(CPointer model, CPointer options, CPointer solution);

    public static native void xMapSolJac(CPointer model, CPointer otherModel, CPointer options, CPointer result);

    public static native void xSORVecMatrix(CPointer model, CPointer options, CPointer result);

    public static native int getNDofs(CPointer model, int number);

    public static native int getNStateDofs(CPointer model, int number);

    public static native int[] getNDofsAll(CPointer model);

    public static native int getNExplEvents(CPointer model);

    public static native int getNImplEvents(CPointer model);

    public static native void postEval(CPointer model, String[] names, CPointer props, CPointer post,
                                       Object runnable, CPointer run);

    public static native void postCoord(CPointer model, CPointer first, CPointer second);

    public static native void postParticlePlot(CPointer model, CPointer props, CPointer post, Object runnable,
                                               CPointer run);

    public static native void postMinMax(CPointer model, String[] first, String[] second, CPointer props,
                                         double[] minima, double[] maxima, double[] third, Object runnable,
                                         CPointer run);

    public static native void postInt(CPointer model, String[] names, CPointer first, CPointer second,
                                      Object runnable, CPointer run);

    public static native void postSum(CPointer model, String[] names, CPointer first, CPointer second,
                                      Object runnable, CPointer run);

    public static native int createTempDatabase(CPointer model);

    public static native void disposeTempDatabase(CPointer model, int number);

    public static native void setTempExpr(CPointer model, int number, String name, String value);

    public static native void createSplineApproximation(CPointer model, CPointer first, CPointer second);

    /** The pairs of the two lists as two rows: their first members, then their second members. */
    public static native int[][] decomposeEdgesToChainsN(int[] first, int[] second, boolean flag);
}
