package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A native 3D geometry object behind a handle. */
public class Geom3 extends Geom {
    Geom3() {}

    // Creation from kernel arrays.
    public static native void createGeom3(CPointer result, int d);

    public static native void createAssembly3(CPointer result, int d);

    public static native void createVirtual(CPointer result, int d);

    public static native void createGeom3Part55(CPointer result, int a, boolean b, double[][] r1, int[][] n1,
            double[][] r2, int[][] n2, double[][] r3, int[][] n3, double[][] r4, int[][] n4, double[][] r5,
            int[][] n5, CPointer[] curves3, CPointer[] surfaces, CPointer[] curves2, CPointer options);

    public static native void createGeom3Part32(CPointer result, int a, boolean b, double[][] r1, int[][] n1,
            double[][] r2, int[][] n2, double[][] r3, int[][] n3, double[][] r4, int[][] n4, double[][] r5,
            int[][] n5, CPointer[] manifolds, CPointer[] curves2, CPointer options);

    public static native void createGeom3Part31(CPointer result, int a, boolean b, double[][] a1, int[] a2,
            int[][] a3, double[][] a4, int[][] a5, int[][] a6, int[][] a7, int[][] a8, CPointer[] curves2,
            CPointer[] manifolds, double t);

    // Primitives, sweeps and curves.
    public static native void createNativeBlock(CPointer result, int c, String s, double d1, double d2, double d3);

    public static native void createNativeSphere(CPointer result, int c, String s);

    public static native void createNativeTorus(CPointer result, int c, String s, double d1, double d2, double d3);

    public static native void createNativeCone(CPointer result, int c, String s, CPointer profile, double d1,
            double d2);

    public static native void createNativeCone2(CPointer result, int c, double d1, double d2, double d3);

    public static native void createNativeHelix(CPointer part, CPointer options);

    public static native void createNativeSweep(CPointer result, CPointer g1, CPointer g2, CPointer g3, CPointer g4,
            CPointer options);

    public static native void createInterpolationCurve(CPointer result, CPointer options);

    public static native double[] extractEdges(CPointer part, CPointer[] parts, int[][] edges, boolean flag,
            double value);

    // Operations on an existing 3D object.
    public static native void transform(CPointer geom, double[] position, double[] direction, double[][] matrix,
            double angle);

    public static native void extrude(CPointer geom, CPointer options);

    public static native void extrudeFaces(CPointer result, CPointer geom, CPointer options);

    public static native void revolve(CPointer geom, CPointer first, CPointer second);

    public static native void revolveFaces(CPointer result, CPointer geom, CPointer first, CPointer second);

    public static native void partitionEdges(CPointer geom, int[] edges, CPointer options);

    public static native void extractCrossSection(CPointer geom, CPointer result, CPointer options);

    public static native Geom3[] makeManifoldBodies(CPointer geom);

    public static native void virtualize(CPointer geom, CPointer options, CPointer output);

    public static native void initVirtual(CPointer virtualGeom, CPointer realGeom);

    // Topology and parameter tables.
    public static native int getNumFac(CPointer geom);

    public static native double[][] getFacParBox(CPointer geom, int face);

    public static native int[] getEdgDom(CPointer geom);

    public static native int[][] getParVtxInt(CPointer geom);

    public static native double[][] getParVtxDbl(CPointer geom);

    public static native int[][] getParEdgInt(CPointer geom);

    public static native double[][] getParEdgDbl(CPointer geom);

    public static native int[][] getFacInt(CPointer geom);

    public static native double[][] getFacDbl(CPointer geom);

    public static native String[] getParCurveTypes(CPointer geom);

    public static native void getParCurves(CPointer geom, CPointer[] curves);

    // Attributes of the CAD body.
    public static native String[][] getNameAttributes(CPointer geom);

    public static native String getNameAttribute(CPointer geom);

    public static native double getScaleFactor(CPointer geom);

    public static native String getBodyID(CPointer geom);

    public static native int[][] getEntityIDs(CPointer geom);

    public static native void getCadSelectionData(CPointer geom, String key, CPointer properties);

    public static native void removeCadGroups(CPointer geom);

    // Edge and face evaluation.
    public static native void edgeDeriv(CPointer geom, int[] edges, double[][] params, int order,
            double[][][] result);

    public static native void faceDeriv(CPointer geom, int[] faces, double[][] params, int order,
            double[][][] result);

    public static native void faceNormal(CPointer geom, int[] faces, double[][] params, double[][] result);

    public static native double[] edgeMaxFaceAngle(CPointer geom, int[] edges, int[] firstFaces,
            int[] secondFaces, boolean flag);

    public static native double[][] edgeProject(CPointer geom, int edge, double[][] points);

    public static native double[] getVtxCoord(CPointer geom, int vertex);

    public static native int getFacSurfSense(CPointer geom, int face);

    // Work planes, face shapes, copy mapping and virtual views.
    public static native double[][] faceParallelWorkPlane(CPointer geom, int face, String origin, boolean flag);

    public static native double[][] edgeFaceWorkPlane(CPointer geom, int edge, int face, boolean flag,
            double angle);

    public static native double[][] getWorkPlaneFromCircularEdge(CPointer geom, int edge, boolean flag);

    public static native double[][] getWorkPlaneFromPlanarEdge(CPointer geom, int edge, boolean flag);

    public static native int[] getEdgeSpannedDimension(CPointer geom);

    public static native int[] isFaceCylindrical(CPointer geom);

    public static native int[] isFaceSpherical(CPointer geom);

    public static native int[] isFaceVirtual(CPointer geom);

    public static native void getCopyMapping(CPointer geom, CPointer options, CPointer result,
            boolean meshGeometry);

    public static native boolean isVirtual(CPointer geom);

    public static native Geom3[] getGeomReal(CPointer geom);

    public static native int[][] getRealToVirtualMap(CPointer geom, int[][] lists);

    // Partitioning objects.
    public static native Geom3[] createPartitioningSurfFromFac(CPointer[] geoms, int[][] domains,
            CPointer[] faceObjects, int[][] faces, CPointer options);

    public static native Geom3[] createPartitioningRect(double[][] box, double[][] workPlane);

    public static native void partitionFaces(CPointer result, CPointer geometry, int[] faces, int[] counts,
            CPointer[] tools, CPointer options, CPointer output, Object runnable, CPointer run);

    public static native Geom3[] createPartitioningObjectsFromVtx(CPointer geom, int[] faces, int[] vertices,
            int[] counts, CPointer output);

    public static native Geom3[] createPartitioningObjectsFromEdg(CPointer geom, int[] faces, int[] edges,
            int[] counts);
}
