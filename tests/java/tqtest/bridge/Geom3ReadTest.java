package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The Geom3 entries that read 3D objects: tables, CAD body attributes and evaluation. */
class Geom3ReadTest extends GeomTestBase {
    private static final String UNSUPPORTED = "Unsupported_operation_on_this_type_of_object";
    private static final double[][] R1 = {{0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}};
    private static final int[][] N1 = {{1, 2}, {3, 4}, {5, 6}};
    private static final double[][] R2 = {{7}};
    private static final int[][] N2 = {{8, 9, 10}};
    private static final double[][] R3 = {{0.5, 1.5}};
    private static final int[][] N3 = {{11}, {12}};

    @BeforeAll
    static void startGeometry() {
        GeomFixture.startGeometry();
    }

    private CPointer assembly() {
        CPointer a = fresh();
        Geom3.createAssembly3(a, 3);
        return a;
    }

    private CPointer virtualBlock() {
        CPointer v = fresh();
        Geom3.createVirtual(v, 3);
        Geom3.initVirtual(v, geometry(GeomFixture.BLOCK));
        return v;
    }

    private CPointer part55(CPointer... curves2) {
        CPointer part = fresh();
        Geom3.createGeom3Part55(part, 4, true, R1, N1, R2, N2, R3, N3, null, null, null, null, null, null, curves2,
                prop());
        return part;
    }

    /** The eight kernel-table entries, each reading its result. */
    private static List<Executable> kernelEntries(CPointer g) {
        return List.of(() -> Geom3.getParVtxInt(g), () -> Geom3.getParVtxDbl(g), () -> Geom3.getParEdgInt(g),
                () -> Geom3.getParEdgDbl(g), () -> Geom3.getFacInt(g), () -> Geom3.getFacDbl(g),
                () -> Geom3.getParCurveTypes(g), () -> Geom3.getParCurves(g, new CPointer[0]));
    }

    private static String parameter(VnNativeException.Level level, String name) {
        return level.parameters.stream().filter(p -> p[0].equals(name)).map(p -> p[1]).findFirst().orElse(null);
    }

    private static double[][][] filled(int a, int b, int c, double value) {
        double[][][] out = new double[a][b][c];
        for (double[][] plane : out) {
            for (double[] row : plane) Arrays.fill(row, value);
        }
        return out;
    }

    // Topology and parameter tables.

    @Test
    void kernelTablesArriveRowByRowInBothLayouts() {
        CPointer p32 = fresh();
        Geom3.createGeom3Part32(p32, 3, false, R1, N1, R2, N2, R3, N3, null, null, null, null, null, null, prop());
        for (CPointer part : new CPointer[] {part55(), p32}) {
            double[][] vtx = Geom3.getParVtxDbl(part);
            assertEquals(2, vtx.length);
            assertEquals(5, vtx[1].length);
            assertEquals(14, vtx[1][4]);
            assertArrayEquals(N1, Geom3.getParVtxInt(part));
            assertArrayEquals(R2, Geom3.getParEdgDbl(part));
            assertArrayEquals(N2, Geom3.getParEdgInt(part));
            assertArrayEquals(R3, Geom3.getFacDbl(part));
            assertArrayEquals(N3, Geom3.getFacInt(part));
        }
        CPointer block = geometry(GeomFixture.BLOCK);
        for (Object[] empty : new Object[][] {Geom3.getParVtxInt(block), Geom3.getParVtxDbl(block),
                Geom3.getParEdgInt(block), Geom3.getParEdgDbl(block), Geom3.getFacInt(block), Geom3.getFacDbl(block),
                Geom3.getParCurveTypes(block)}) {
            assertEquals(0, empty.length);
        }
    }

    @Test
    void faceBoxesAndEdgeDomainsAnswerForEveryThreeDimensionalObject() {
        CPointer g = geometry(GeomFixture.BLOCK_WITH_ISOLATED_EDGES);
        assertArrayEquals(new double[][] {{0, 2}, {1, 3}}, Geom3.getFacParBox(g, 0));
        assertEquals(6, Geom3.getNumFac(g));
        for (int face : new int[] {-1, 6}) {
            VnNativeException.Level level = failure(() -> Geom3.getFacParBox(g, face));
            assertEquals("Face_index_not_valid", level.message);
            assertEquals(Integer.toString(face), parameter(level, "Face"));
        }
        int[] domains = new int[14];
        domains[13] = 1;
        assertArrayEquals(domains, Geom3.getEdgDom(g));

        CPointer a = assembly();
        assertEquals(0, Geom3.getNumFac(a));
        assertEquals(0, Geom3.getEdgDom(a).length);
        assertEquals("Face_index_not_valid", failure(() -> Geom3.getFacParBox(a, 0)).message);
        CPointer v = virtualBlock();
        assertEquals(6, Geom3.getNumFac(v));
        // The virtual geometry's edges are not isolated and report -1, unchanged.
        int[] notIsolated = new int[12];
        Arrays.fill(notIsolated, -1);
        assertArrayEquals(notIsolated, Geom3.getEdgDom(v));
        assertArrayEquals(new double[][] {{0, 0}, {1, 1}}, Geom3.getFacParBox(v, 0));
        for (CPointer refused : new CPointer[] {a, v}) {
            for (Executable run : kernelEntries(refused)) {
                assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected", run);
            }
        }
        CPointer square = geometry(GeomFixture.SQUARE);
        for (Executable run : List.<Executable>of(() -> Geom3.getNumFac(square), () -> Geom3.getEdgDom(square),
                () -> Geom3.getFacParBox(square, 0))) {
            assertEquals("Geom3 object expected", failure(run).detail);
        }
    }

    @Test
    void parameterCurvesRepointHandlesOfTheirCount() {
        CPointer line = curve(GeomFixture.LINE2);
        CPointer circle = curve(GeomFixture.CIRCLE2);
        CPointer part = part55(line, circle);
        assertArrayEquals(new String[] {"TolvexLine2", "TolvexArc2"}, Geom3.getParCurveTypes(part));
        CPointer first = curve(GeomFixture.LINE2);
        CPointer second = curve(GeomFixture.LINE2);
        String[] before = {GeomFixture.curveToken(first, 2), GeomFixture.curveToken(second, 2)};
        GeomFixture.watchCurve(first);
        for (CPointer[] wrong : new CPointer[][] {{first, second, curve(GeomFixture.LINE2)}, {first}, null}) {
            assertFails("JNI_exception", "vnjarray", null, "", () -> Geom3.getParCurves(part, wrong));
            assertEquals(before[0], GeomFixture.curveToken(first, 2));
            assertEquals(before[1], GeomFixture.curveToken(second, 2));
        }
        assertFalse(GeomFixture.watchedCurveDestroyed());

        assertEquals("Internal_error_JNI", failure(() -> Geom3.getParCurves(part, new CPointer[] {first,
                new CPointer()})).message);
        assertEquals(GeomFixture.curveToken(line, 2), GeomFixture.curveToken(first, 2));
        assertTrue(GeomFixture.watchedCurveDestroyed());
        Geom3.getParCurves(part, new CPointer[] {second, first});
        assertEquals(GeomFixture.curveToken(line, 2), GeomFixture.curveToken(second, 2));
        assertEquals(GeomFixture.curveToken(circle, 2), GeomFixture.curveToken(first, 2));
        Geom3.getParCurves(geometry(GeomFixture.BLOCK), new CPointer[0]);
    }

    // CAD body attributes.

    @Test
    void cadAttributesComeFromTheKernelPartOrThePartUnderVirtualGeometry() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer virtual = virtualBlock();
        CPointer props = prop();
        for (CPointer g : new CPointer[] {block, virtual}) {
            assertEquals("", Geom3.getNameAttribute(g));
            assertEquals(UNSUPPORTED, failure(() -> Geom3.getScaleFactor(g)).message);
        }
        List<Executable> partOnly = List.of(() -> Geom3.getNameAttributes(block), () -> Geom3.getBodyID(block),
                () -> Geom3.getEntityIDs(block), () -> Geom3.getCadSelectionData(block, "k", props),
                () -> Geom3.removeCadGroups(block));
        for (Executable run : partOnly) assertEquals(UNSUPPORTED, failure(run).message);
        assertEquals("Internal_error_JNI",
                failure(() -> Geom3.getCadSelectionData(block, null, new CPointer())).message);

        for (CPointer refused : new CPointer[] {assembly(), virtual}) {
            List<Executable> all = List.of(() -> Geom3.getNameAttribute(refused),
                    () -> Geom3.getScaleFactor(refused), () -> Geom3.getNameAttributes(refused),
                    () -> Geom3.getBodyID(refused), () -> Geom3.getEntityIDs(refused),
                    () -> Geom3.getCadSelectionData(refused, "k", props), () -> Geom3.removeCadGroups(refused));
            for (Executable run : refused == virtual ? all.subList(2, 7) : all) {
                assertFails("Internal_geometry_error", "geom3part", null, "Geom3Part object expected", run);
            }
        }
        CPointer square = geometry(GeomFixture.SQUARE);
        assertEquals("Geom3 object expected", failure(() -> Geom3.getNameAttribute(square)).detail);
        assertEquals("Geom3 object expected", failure(() -> Geom3.getScaleFactor(square)).detail);
    }

    // Edge and face evaluation on the unit block: edge 0 runs from (0, 0, 0) to (1, 0, 0), edge 4
    // from (0, 0, 1) to (1, 0, 1); face 1 is the top, (u, v) = (x, y).

    @Test
    void edgeDerivativesFillTheLayersOfTheOrderOnly() {
        CPointer block = geometry(GeomFixture.BLOCK);
        double[][][] result = filled(3, 2, 4, 9);
        Geom3.edgeDeriv(block, new int[] {0, 4}, new double[][] {{0.25, 0.5}}, 0, result);
        assertArrayEquals(new double[][] {{0.25, 9, 9, 9}, {0.5, 9, 9, 9}}, result[0]);
        assertArrayEquals(new double[][] {{0, 9, 9, 9}, {1, 9, 9, 9}}, result[2]);
        Geom3.edgeDeriv(block, new int[] {0, 4}, new double[][] {{0.25}, {0.5}}, 2, result);
        assertArrayEquals(new double[][] {{0.25, 1, 0, 9}, {0.5, 1, 0, 9}}, result[0]);
        assertArrayEquals(new double[][] {{0, 0, 0, 9}, {0, 0, 0, 9}}, result[1]);
        assertArrayEquals(new double[][] {{0, 0, 0, 9}, {1, 0, 0, 9}}, result[2]);

        double[][][] untouched = filled(3, 2, 4, 9);
        double[][][] probe = filled(3, 2, 4, 9);
        Geom3.edgeDeriv(block, new int[0], null, 3, probe);
        Geom3.edgeDeriv(block, null, null, 1, null);
        assertEquals("Arc-length_value_not_valid",
                failure(() -> Geom3.edgeDeriv(block, new int[] {0, 0}, new double[][] {{0.5, 5}}, 1, probe))
                        .message);
        assertArrayEquals(untouched, probe);
        assertEquals("Edge_index_not_valid",
                failure(() -> Geom3.edgeDeriv(block, new int[] {12}, new double[][] {{0}}, 0, probe)).message);
    }

    @Test
    void evaluationRefusesShortResultsAndParametersBeforeWriting() {
        CPointer block = geometry(GeomFixture.BLOCK);
        int[] edges = {0, 4};
        double[][] s = {{0.25, 0.5}};
        double[][][] shortRow = filled(3, 2, 3, 9);
        shortRow[2][1] = new double[2];
        double[][][] nullRow = filled(3, 2, 3, 9);
        nullRow[1][0] = null;
        List<Object[]> cases = List.of(new Object[] {edges, s, 2, filled(3, 1, 3, 9)},
                new Object[] {edges, s, 2, filled(2, 2, 3, 9)}, new Object[] {edges, s, 2, shortRow},
                new Object[] {edges, s, 2, nullRow}, new Object[] {edges, new double[][] {{0.25}}, 0,
                        filled(3, 2, 3, 9)}, new Object[] {edges, s, -1, filled(3, 2, 3, 9)});
        for (Object[] c : cases) {
            double[][][] result = (double[][][]) c[3];
            String before = Arrays.deepToString(result);
            assertFails("Illegal_number_of_rows", "Geom3", null, "",
                    () -> Geom3.edgeDeriv(block, (int[]) c[0], (double[][]) c[1], (int) c[2], result));
            assertEquals(before, Arrays.deepToString(result));
        }
        double[][][] faceShort = filled(3, 1, 2, 9);
        assertFails("Illegal_number_of_rows", "Geom3", null, "", () -> Geom3.faceDeriv(block, new int[] {1},
                new double[][] {{0.25}, {0.5}}, 1, faceShort));
        assertArrayEquals(filled(3, 1, 2, 9), faceShort);
        double[][] normalShort = {{9}, {9}};
        assertFails("Illegal_number_of_rows", "Geom3", null, "", () -> Geom3.faceNormal(block, new int[] {1},
                new double[][] {{0.25}, {0.5}}, normalShort));
        assertArrayEquals(new double[][] {{9}, {9}}, normalShort);
        assertFails("Illegal_number_of_rows", "Geom3", null, "",
                () -> Geom3.edgeProject(block, 0, new double[][] {{0.5, 1}}));
    }

    @Test
    void faceDerivativesAndNormalsFollowTheSurface() {
        CPointer block = geometry(GeomFixture.BLOCK);
        double[][] uv = {{0.25}, {0.5}};
        double[][] n = new double[3][1];
        for (CPointer g : new CPointer[] {block, virtualBlock()}) {
            double[][][] d = filled(3, 1, 4, 9);
            Geom3.faceDeriv(g, new int[] {1}, uv, 1, d);
            assertArrayEquals(new double[] {0.25, 1, 0, 9}, d[0][0]);
            assertArrayEquals(new double[] {0.5, 0, 1, 9}, d[1][0]);
            assertArrayEquals(new double[] {1, 0, 0, 9}, d[2][0]);
            Geom3.faceNormal(g, new int[] {1}, uv, n);
            assertArrayEquals(new double[][] {{0}, {0}, {1}}, n);
        }

        double[][][] probe = filled(3, 1, 3, 9);
        List<Object[]> refusals = List.of(
                new Object[] {new double[][] {{0.25}}, "There_must_be_two_rows_in_parameter_data"},
                new Object[] {new double[][] {{0.25, 0.5}, {0.5, 0.5}},
                        "Number_of_faces_and_parameter_values_disagree"});
        for (Object[] r : refusals) {
            double[][] par = (double[][]) r[0];
            assertEquals(r[1], failure(() -> Geom3.faceDeriv(block, new int[] {1}, par, 1, probe)).message);
            assertEquals(r[1], failure(() -> Geom3.faceNormal(block, new int[] {1}, par, n)).message);
        }
        assertArrayEquals(filled(3, 1, 3, 9), probe);
        CPointer square = geometry(GeomFixture.SQUARE);
        assertEquals("Geom3 object expected",
                failure(() -> Geom3.faceDeriv(square, new int[] {0}, uv, 0, probe)).detail);
        assertEquals("Geom3 object expected", failure(() -> Geom3.faceNormal(square, new int[] {0}, uv, n)).detail);
    }

    @Test
    void pointQueriesProjectionsAnglesAndSenses() {
        CPointer block = geometry(GeomFixture.BLOCK);
        assertArrayEquals(new double[] {1, 1, 1}, Geom3.getVtxCoord(block, 6));
        assertEquals("Vertex_index_is_not_valid", failure(() -> Geom3.getVtxCoord(block, 8)).message);
        assertEquals(1, Geom3.getFacSurfSense(block, 1));
        assertEquals(1, Geom3.getFacSurfSense(virtualBlock(), 1));
        assertEquals("Face_index_not_valid", failure(() -> Geom3.getFacSurfSense(block, -1)).message);

        double[][] projected = Geom3.edgeProject(block, 0, new double[][] {{0.5, 1, 0}, {0.25, 0, 1}});
        assertArrayEquals(new double[][] {{0.5, 0.25}, {1, 1}}, projected);
        for (double[][] none : new double[][][] {null, new double[0][]}) {
            double[][] empty = Geom3.edgeProject(block, 0, none);
            assertEquals(2, empty.length);
            assertEquals(0, empty[0].length + empty[1].length);
        }
        assertFails("Unsupported_geometry_operation", "Geom3", null, "",
                () -> Geom3.edgeProject(virtualBlock(), 0, new double[][] {{0, 0, 0}}));

        double[] angles = Geom3.edgeMaxFaceAngle(block, new int[] {0, 4}, new int[] {0, 1}, new int[] {2, 2}, false);
        assertEquals(2, angles.length);
        assertEquals("Input_vectors_must_have_the_same_length",
                failure(() -> Geom3.edgeMaxFaceAngle(block, new int[] {0, 4}, new int[] {0}, new int[] {2, 2},
                        false)).message);
        assertEquals("Geom3 object expected",
                failure(() -> Geom3.getVtxCoord(geometry(GeomFixture.SQUARE), 0)).detail);
    }

    // Work planes, face shapes, copy mapping and virtual views.

    @Test
    void workPlanesLieOnTheFaceOrEdge() {
        CPointer block = geometry(GeomFixture.BLOCK);
        assertArrayEquals(Geom3.faceParallelWorkPlane(block, 1, "facecenter", false),
                Geom3.faceParallelWorkPlane(virtualBlock(), 1, "facecenter", false));
        double[][] plane = Geom3.faceParallelWorkPlane(block, 1, "facecenter", false);
        assertEquals(3, plane.length);
        assertArrayEquals(new double[] {0.5, 0.5, 1}, new double[] {plane[0][0], plane[1][0], plane[2][0]}, 1e-12);
        for (int axis = 1; axis <= 2; ++axis) {
            double dx = plane[0][axis] - plane[0][0], dy = plane[1][axis] - plane[1][0];
            assertEquals(1, Math.hypot(dx, dy), 1e-12);
            assertEquals(1, plane[2][axis], 1e-12);
        }
        assertEquals("Internal_geometry_error",
                failure(() -> Geom3.faceParallelWorkPlane(block, 1, "middle", false)).message);
        assertEquals("Face_index_not_valid",
                failure(() -> Geom3.faceParallelWorkPlane(block, -1, "facecenter", false)).message);
        assertEquals("You_must_specify_a_circular_edge",
                failure(() -> Geom3.getWorkPlaneFromCircularEdge(block, 0, false)).message);
        assertEquals("Geom3 object expected", failure(() -> Geom3.faceParallelWorkPlane(
                geometry(GeomFixture.SQUARE), 0, "facecenter", false)).detail);
    }

    @Test
    void faceAndEdgeClassificationsHaveOneValuePerEntity() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer empty = assembly();
        for (CPointer g : new CPointer[] {block, empty}) {
            int[] none = new int[Geom3.getNumFac(g)];
            assertArrayEquals(none, Geom3.isFaceCylindrical(g));
            assertArrayEquals(none, Geom3.isFaceSpherical(g));
            assertArrayEquals(none, Geom3.isFaceVirtual(g));
        }
        assertEquals(12, Geom3.getEdgeSpannedDimension(block).length);
        // Virtual geometry presenting its real faces as they are.
        CPointer v = virtualBlock();
        assertArrayEquals(new int[6], Geom3.isFaceVirtual(v));
        assertFalse(Geom3.isVirtual(block));
        assertFalse(Geom3.isVirtual(empty));
        assertTrue(Geom3.isVirtual(v));
        assertEquals("Geom3 object expected", failure(() -> Geom3.isVirtual(geometry(GeomFixture.SQUARE))).detail);
        // The top and front faces composed into one: it alone is virtual.
        CPointer options = prop();
        Prop.set(options, "compfac", new int[] {1, 2});
        Geom3.virtualize(v, options, prop());
        int[] composed = Geom3.isFaceVirtual(v);
        assertEquals(5, composed.length);
        assertEquals(1, Arrays.stream(composed).sum());
        assertEquals(1, Arrays.stream(composed).max().getAsInt());
    }

    @Test
    void theRealGeometryBehindVirtualGeometryIsSharedNotCopied() {
        CPointer block = geometry(GeomFixture.BLOCK);
        assertEquals("Geom3Virtual object expected", failure(() -> Geom3.getGeomReal(block)).detail);
        CPointer v = fresh();
        Geom3.createVirtual(v, 3);
        Geom3.initVirtual(v, block);
        Geom3[] first = Geom3.getGeomReal(v);
        Geom3[] second = Geom3.getGeomReal(v);
        assertEquals(1, first.length);
        assertNotSame(first[0], second[0]);
        kept(second[0].getCPointer());
        assertEquals(GeomFixture.token(second[0].getCPointer()), GeomFixture.token(first[0].getCPointer()));
        Geom.cleanupWS(first[0].getCPointer());
        assertEquals(6, Geom3.getNumFac(v));

        int[][] identity = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5},
                {0}};
        assertArrayEquals(identity, Geom3.getRealToVirtualMap(block, null));
        assertArrayEquals(identity, Geom3.getRealToVirtualMap(v, null));
    }

    @Test
    void copyMappingRunsOnTheObjectOrItsMeshGeometry() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer options = prop();
        Prop.set(options, "copydimension", 2);
        Prop.set(options, "source", new int[0]);
        Prop.set(options, "target", new int[] {1});
        for (boolean mesh : new boolean[] {false, true}) {
            assertEquals("You_must_specify_the_source",
                    failure(() -> Geom3.getCopyMapping(block, options, prop(), mesh)).message);
        }
        assertEquals("Geom3 object expected", failure(() -> Geom3.getCopyMapping(geometry(GeomFixture.SQUARE),
                options, prop(), false)).detail);
    }

    // Partitioning objects.

    @Test
    void partitioningRectanglesTakeOnlyTheirMatrixShapes() {
        double[][] box = {{0, 1}, {0, 1}, {0, 1}};
        double[][] plane = {{0, 1, 0}, {0, 0, 1}, {0.5, 0.5, 0.5}};
        for (Geom3 made : Geom3.createPartitioningRect(box, plane)) kept(made.getCPointer());
        assertEquals(1, Geom3.createPartitioningRect(box, plane).length);
        assertFails("Illegal_number_of_rows", "Geom3", null, "",
                () -> Geom3.createPartitioningRect(new double[][] {{0, 1}, {0, 1}}, plane));
        assertFails("Irregular_number_of_columns", "Geom3", null, "",
                () -> Geom3.createPartitioningRect(box, new double[][] {{0, 1}, {0, 1}, {0, 1}}));
        assertFails("Illegal_number_of_rows", "Geom3", null, "", () -> Geom3.createPartitioningRect(null, plane));
    }

    @Test
    void partitionFacesRefusesCountsThatDoNotFitTheFacesAndTools() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer[] tools = new CPointer[5];
        for (int k = 0; k < 5; ++k) tools[k] = geometry(GeomFixture.BLOCK);
        CPointer result = fresh();
        for (int[] counts : new int[][] {{2, 0, 4}, {2, 0}, {2, -1, 1}, null}) {
            assertFails("Input_parameters_has_incompatible_sizes", "Geom3", null, "", () -> Geom3.partitionFaces(
                    result, block, new int[] {0, 1, 2}, counts, tools, prop(), prop(), null, null));
        }
        assertEquals(0, result.peer);
        // Fitting counts reach the operation, which the stand-in kernel cannot complete, with a fresh
        // run for a null run handle or one without run, else with the handle's run.
        CPointer options = prop();
        Prop.set(options, "checkignore", 0);
        CPointer bound = new CPointer();
        VnRunnable.createRunInfo(bound);
        try {
            for (CPointer run : new CPointer[] {null, new CPointer(), bound}) {
                VnNativeException e = assertThrows(VnNativeException.class, () -> Geom3.partitionFaces(result,
                        block, new int[] {0, 1, 2}, new int[] {2, 0, 1}, tools, options, prop(), new Object(), run));
                assertTrue(e.getLevels().stream().anyMatch(l -> l.message.equals("Failed_to_partition_face")));
            }
        } finally {
            VnRunnable.cleanupWS(bound);
        }
        assertEquals(0, result.peer);
    }

    /**
     * Squares apart from each other and far from the block: each face's union with its tools is
     * disjoint, so the operation completes, each face with an empty partitioning object.
     */
    private CPointer[] farSquares() {
        CPointer[] tools = new CPointer[5];
        for (int k = 0; k < 5; ++k) {
            double z = 10 + 2 * k;
            double[][] box = {{10, 11}, {10, 11}, {z, z + 1}};
            double[][] plane = {{10, 11, 10}, {10, 10, 11}, {z + 0.5, z + 0.5, z + 0.5}};
            tools[k] = Geom3.createPartitioningRect(box, plane)[0].getCPointer();
            kept(tools[k]);
        }
        return tools;
    }

    private CPointer partitionOptions() {
        CPointer options = prop();
        Prop.set(options, "checkignore", 0);
        Prop.set(options, "toolsassoc", 0);
        return options;
    }

    @Test
    void partitionFacesHandsEachFaceItsOwnTools() {
        CPointer[] tools = farSquares();
        CPointer options = partitionOptions();
        CPointer result = fresh();
        StubLog.clear();
        Geom3.partitionFaces(result, geometry(GeomFixture.BLOCK), new int[] {0, 1, 2}, new int[] {2, 0, 1}, tools,
                options, prop(), null, null);
        kept(result);
        assertEquals(6, Geom3.getNumFac(result));
        List<String> unions =
                Arrays.stream(StubLog.calls()).filter(c -> c.startsWith("ITolvexGeomUtil::csg(")).toList();
        assertTrue(unions.size() >= 4, String.join("\n", unions));
        // The first unions: each face alone with its own tools, [t0, t1], none and [t2].
        String[][] own = {{GeomFixture.token(tools[0]), GeomFixture.token(tools[1])}, {},
                {GeomFixture.token(tools[2])}};
        for (int m = 0; m < 3; ++m) {
            String call = unions.get(m);
            String tail = (own[m].length == 0 ? "" : " " + String.join(" ", own[m])) + "], 3, false)";
            assertTrue(call.startsWith("ITolvexGeomUtil::csg([" + (own[m].length + 1) + ": ") && call.endsWith(tail),
                    call);
        }
    }

    @Test
    void aCancelRequestedThroughTheBoundRunStopsThePartition() {
        CPointer[] tools = farSquares();
        CPointer result = fresh();
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        try {
            VnRunnable.initRun(run, false, false);
            VnRunnable.cancel(run);
            StubLog.clear();
            assertFails("<CANCEL>CSG_operation_cancelled", "geomutil", null, "", () -> Geom3.partitionFaces(result,
                    geometry(GeomFixture.BLOCK), new int[] {0, 1, 2}, new int[] {2, 0, 1}, tools, partitionOptions(),
                    prop(), new Object(), run));
            // The first union reached the kernel, which stopped there.
            assertEquals(1, Arrays.stream(StubLog.calls()).filter(c -> c.startsWith("ITolvexGeomUtil::csg(")).count());
        } finally {
            VnRunnable.cleanupWS(run);
        }
        assertEquals(0, result.peer);
    }

    @Test
    void objectsBetweenSelectedVerticesCountPerFaceAndRecordTheirPairs() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer output = prop();
        int[] counts = {7, 7, 7};
        Geom3[] objects = Geom3.createPartitioningObjectsFromVtx(block, new int[] {1}, new int[] {4, 5, 6}, counts,
                output);
        for (Geom3 g : objects) kept(g.getCPointer());
        assertEquals(objects.length, counts[0]);
        assertEquals(7, counts[1]);
        assertEquals(7, counts[2]);
        int[][] first = Prop.getVector2Int(output, "partobjtovtxpair");
        assertEquals(1, first.length);
        for (Geom3 g : Geom3.createPartitioningObjectsFromVtx(block, new int[] {1}, new int[] {4, 6}, counts, output))
            kept(g.getCPointer());
        assertArrayEquals(new int[][] {{4, 6}}, Prop.getVector2Int(output, "partobjtovtxpair"));

        int[] untouched = {7, 7};
        assertEquals("Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices", failure(
                () -> Geom3.createPartitioningObjectsFromVtx(block, new int[] {1}, new int[] {4}, untouched, prop()))
                .message);
        assertArrayEquals(new int[] {7, 7}, untouched);
        CPointer unwritten = prop();
        assertFails("Input_parameters_has_incompatible_sizes", "Geom3", null, "",
                () -> Geom3.createPartitioningObjectsFromVtx(block, new int[] {1, 0}, new int[] {4, 6}, new int[1],
                        unwritten));
        assertFalse(Prop.got(unwritten, "partobjtovtxpair"));
        assertEquals("Geom3 object expected", failure(() -> Geom3.createPartitioningObjectsFromEdg(
                geometry(GeomFixture.SQUARE), new int[0], new int[0], new int[0])).detail);
    }

    @Test
    void partitioningObjectsMayBeNone() {
        CPointer block = geometry(GeomFixture.BLOCK);
        int[] counts = {7, 7};
        assertEquals(0, Geom3.createPartitioningObjectsFromEdg(block, new int[0], new int[0], counts).length);
        assertArrayEquals(new int[] {7, 7}, counts);
        Geom3[] lines = Geom3.createPartitioningObjectsFromEdg(block, new int[] {1}, new int[] {4}, counts);
        for (Geom3 g : lines) kept(g.getCPointer());
        assertArrayEquals(new int[] {lines.length, 7}, counts);
        // A face without a selected edge: the operation refuses, the counts stay.
        int[] untouched = {7, 7};
        assertEquals("Each_selected_edge_must_be_adjacent_to_a_selected_face", failure(
                () -> Geom3.createPartitioningObjectsFromEdg(block, new int[] {1}, new int[0], untouched)).message);
        assertArrayEquals(new int[] {7, 7}, untouched);
        CPointer options = prop();
        Prop.set(options, "partitionwith", "faces");
        assertEquals(0, Geom3.createPartitioningSurfFromFac(null, null, null, null, options).length);
    }

    @Test
    void handleListsRefuseAnElementWithoutGeometryBeforeAnythingIsComputed() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer options = prop();
        Prop.set(options, "partitionwith", "faces");
        int[][] domains = {{1}};
        int[][] faces = {{0}};
        assertFails("Internal_error_JNI", "Geom3", null, "", () -> Geom3.createPartitioningSurfFromFac(
                new CPointer[] {block}, domains, new CPointer[] {new CPointer()}, faces, options));
        assertFails("Internal_error_JNI", "Geom3", null, "", () -> Geom3.createPartitioningSurfFromFac(
                new CPointer[] {fresh()}, domains, new CPointer[] {block}, faces, options));
        assertEquals("Internal_geometry_error", failure(() -> Geom3.createPartitioningSurfFromFac(
                new CPointer[] {block}, domains, new CPointer[] {geometry(GeomFixture.SQUARE)}, faces, options)).message);
        CPointer result = fresh();
        assertFails("Internal_error_JNI", "Geom3", null, "", () -> Geom3.partitionFaces(result, block, new int[] {0},
                new int[] {1}, new CPointer[] {new CPointer()}, prop(), prop(), null, null));
        assertEquals(0, result.peer);
    }

    @Test
    void refusalsNumberTheLargestIndexWithoutOverflow() {
        CPointer block = geometry(GeomFixture.BLOCK);
        int max = Integer.MAX_VALUE;
        String[] vertex = failure(() -> Geom3.getVtxCoord(block, max)).parameters.get(0);
        assertArrayEquals(new String[] {"Point", "2147483648"}, vertex);
        String[] edge = failure(() -> Geom3.edgeMaxFaceAngle(block, new int[] {max}, new int[] {0}, new int[] {1},
                false)).parameters.get(0);
        assertArrayEquals(new String[] {"Edge", "2147483648"}, edge);
        String[] face = failure(() -> Geom3.edgeMaxFaceAngle(block, new int[] {0}, new int[] {0}, new int[] {max},
                false)).parameters.get(0);
        assertArrayEquals(new String[] {"Face", "2147483648"}, face);
    }
}
