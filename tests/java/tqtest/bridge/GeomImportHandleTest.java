package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.geom.GeomImporterJNI;
import com.tolvex.nativejni.geom.StlReaderJNI;
import com.tolvex.nativejni.geom.VrmlReaderJNI;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The STL and VRML reader natives driving an import in steps, and the import options' defaults. */
class GeomImportHandleTest extends GeomTestBase {
    /** The unit cube's corners, corner i at (i & 1, (i >> 1) & 1, (i >> 2) & 1). */
    private static final double[][] CORNERS = new double[8][];
    /** Its twelve triangles, turned outwards. */
    private static final int[][] CUBE = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
        {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

    static {
        for (int i = 0; i < 8; ++i) CORNERS[i] = new double[] {i & 1, (i >> 1) & 1, (i >> 2) & 1};
    }

    private static final String MESH_OP = "ITolvexGeomUtil::createGeomFromMesh";

    @TempDir
    Path dir;

    private final List<CPointer> stlReaders = new ArrayList<>();
    private final List<CPointer> vrmlReaders = new ArrayList<>();

    @BeforeAll
    static void startApplication() {
        GeomFixture.startApplication();
    }

    @AfterEach
    void freeReaders() {
        stlReaders.forEach(StlReaderJNI::cleanupStlReader);
        vrmlReaders.forEach(VrmlReaderJNI::cleanupVrmlReader);
    }

    private static List<double[][]> cubeTriangles() {
        List<double[][]> triangles = new ArrayList<>();
        for (int[] t : CUBE) triangles.add(new double[][] {CORNERS[t[0]], CORNERS[t[1]], CORNERS[t[2]]});
        return triangles;
    }

    /** The point moved by dx along x, as "x y z". */
    private static String point(double[] p, double dx) {
        return (p[0] + dx) + " " + p[1] + " " + p[2];
    }

    private static String asciiStl(List<double[][]> triangles) {
        StringBuilder out = new StringBuilder("solid cube\n");
        for (double[][] t : triangles) {
            out.append(" facet normal 0 0 0\n  outer loop\n");
            for (double[] p : t) out.append("   vertex ").append(point(p, 0)).append('\n');
            out.append("  endloop\n endfacet\n");
        }
        return out.append("endsolid cube\n").toString();
    }

    private static byte[] binaryStl(List<double[][]> triangles) {
        ByteBuffer out = ByteBuffer.allocate(84 + 50 * triangles.size()).order(ByteOrder.LITTLE_ENDIAN);
        out.put(new byte[80]).putInt(triangles.size());
        for (double[][] t : triangles) {
            out.putFloat(0).putFloat(0).putFloat(0);
            for (double[] p : t) out.putFloat((float) p[0]).putFloat((float) p[1]).putFloat((float) p[2]);
            out.putShort((short) 0);
        }
        return out.array();
    }

    /** The box [0, 1] x [0, 1] x [0, 2] with its faces cut into squares of side 0.01, each in two triangles. */
    private static List<double[][]> finelyCutBox() {
        List<double[][]> triangles = new ArrayList<>();
        int[] cells = {100, 100, 200};
        for (int axis = 0; axis < 3; ++axis) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int side = 0; side <= 1; ++side) {
                for (int i = 0; i < cells[u]; ++i) {
                    for (int j = 0; j < cells[v]; ++j) {
                        double[][] q = new double[4][];
                        for (int c = 0; c < 4; ++c) {
                            double[] p = new double[3];
                            p[axis] = side * cells[axis] * 0.01;
                            p[u] = (i + (c & 1)) * 0.01;
                            p[v] = (j + (c >> 1)) * 0.01;
                            q[c] = p;
                        }
                        // Turned outwards: (u, v, axis) is right-handed.
                        if (side == 1) {
                            triangles.add(new double[][] {q[0], q[1], q[3]});
                            triangles.add(new double[][] {q[0], q[3], q[2]});
                        } else {
                            triangles.add(new double[][] {q[0], q[3], q[1]});
                            triangles.add(new double[][] {q[0], q[2], q[3]});
                        }
                    }
                }
            }
        }
        return triangles;
    }

    private static String vrml(int shapes) {
        StringBuilder out = new StringBuilder("#VRML V1.0 ascii\n");
        for (int k = 0; k < shapes; ++k) {
            out.append("Separator {\n Coordinate3 { point [\n");
            for (double[] p : CORNERS) out.append(point(p, 2 * k)).append(",\n");
            out.append("] }\n IndexedFaceSet { coordIndex [\n");
            // Each face set numbers the points of its own Coordinate3.
            for (int[] t : CUBE) {
                out.append(t[0]).append(", ").append(t[1]).append(", ").append(t[2]);
                out.append(", -1,\n");
            }
            out.append("] }\n}\n");
        }
        return out.toString();
    }

    private Path file(String name, byte[] content) throws IOException {
        Path path = dir.resolve(name);
        Files.write(path, content);
        return path;
    }

    private CPointer stl(byte[] content) throws IOException {
        CPointer handle = new CPointer();
        stlReaders.add(handle);
        StlReaderJNI.createStlReader(handle, file("in.stl", content).toString());
        return handle;
    }

    private CPointer vrmlReader(String content) throws IOException {
        CPointer handle = new CPointer();
        vrmlReaders.add(handle);
        VrmlReaderJNI.createVrmlReader(handle, file("in.wrl", content.getBytes(StandardCharsets.US_ASCII)).toString());
        return handle;
    }

    @Test
    void filesThatCannotBeReadLeaveTheResultEmpty() throws IOException {
        CPointer result = new CPointer();
        String missing = dir.resolve("missing.stl").toString();
        assertFails("Cannot_open_STL_file", "stlreader", null, missing,
                () -> StlReaderJNI.createStlReader(result, missing));
        assertEquals(0, result.peer);

        String second = file("v2.wrl", "#VRML V2.0 utf8\nTransform { children [ Shape { } ] }\n"
                .getBytes(StandardCharsets.US_ASCII)).toString();
        assertFails("VRML_version_2.0_is_not_supported", "vrmlreader", null, "",
                () -> VrmlReaderJNI.createVrmlReader(result, second));
        assertEquals(0, result.peer);
    }

    @Test
    void aResultHandleHoldingAWorkspaceIsRefusedAndKeepsIt() throws IOException {
        CPointer held = geometry(GeomFixture.BLOCK);
        long peer = held.peer;
        String path = file("in.stl", asciiStl(cubeTriangles()).getBytes(StandardCharsets.US_ASCII)).toString();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> StlReaderJNI.createStlReader(held, path));
        assertEquals(peer, held.peer);
    }

    @Test
    void beforeAConversionTheReaderHoldsNoObjects() throws IOException {
        CPointer reader = stl(asciiStl(cubeTriangles()).getBytes(StandardCharsets.US_ASCII));
        assertEquals(0, StlReaderJNI.getNofGeoms(reader));
        StlReaderJNI.getGeoms(reader, new CPointer[0]);
        CPointer[] some = fresh(2);
        StlReaderJNI.getGeoms(reader, some);
        assertTrue(Arrays.stream(some).allMatch(h -> h.peer == 0));
    }

    @Test
    void aCubeInAsciiOrBinaryBecomesOneObjectOfSixFaces() throws IOException {
        byte[] ascii = asciiStl(cubeTriangles()).getBytes(StandardCharsets.US_ASCII);
        for (byte[] content : List.of(ascii, binaryStl(cubeTriangles()))) {
            CPointer reader = stl(content);
            StlReaderJNI.convertToGeoms(reader, prop(), null, null);
            assertEquals(1, StlReaderJNI.getNofGeoms(reader));
            CPointer[] objects = fresh(3);
            StlReaderJNI.getGeoms(reader, objects);
            assertArrayEquals(new int[] {3, 8, 12, 1}, GeomFixture.counts(objects[0]));
            assertEquals(6, Geom3.getNumFac(objects[0]));
            assertEquals(0, objects[1].peer);
            assertEquals(0, objects[2].peer);
        }
    }

    @Test
    void eachFetchGivesNewWorkspacesSharingTheObjectsWhichOutliveTheReader() throws IOException {
        CPointer reader = stl(binaryStl(cubeTriangles()));
        StlReaderJNI.convertToGeoms(reader, prop(), null, null);
        CPointer[] first = fresh(1);
        CPointer[] second = fresh(1);
        StlReaderJNI.getGeoms(reader, first);
        StlReaderJNI.getGeoms(reader, second);
        assertNotEquals(first[0].peer, second[0].peer);
        assertEquals(GeomFixture.token(first[0]), GeomFixture.token(second[0]));
        assertEquals(3, GeomFixture.useCount(first[0]));

        StlReaderJNI.cleanupStlReader(reader);
        assertEquals(0, reader.peer);
        StlReaderJNI.cleanupStlReader(reader);
        assertEquals(2, GeomFixture.useCount(first[0]));
        assertEquals(6, Geom3.getNumFac(second[0]));
    }

    @Test
    void aFetchIntoTooFewOrHeldHandlesIsRefused() throws IOException {
        CPointer reader = stl(binaryStl(cubeTriangles()));
        StlReaderJNI.convertToGeoms(reader, prop(), null, null);
        assertFails("JNI_exception", "vnjarray", null, "", () -> StlReaderJNI.getGeoms(reader, new CPointer[0]));

        CPointer held = geometry(GeomFixture.BLOCK);
        String token = GeomFixture.token(held);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> StlReaderJNI.getGeoms(reader, new CPointer[] {held}));
        assertEquals(token, GeomFixture.token(held));
    }

    @Test
    void aSecondConversionFailsAsTheReaderSaysAndKeepsTheFirstObjects() throws IOException {
        CPointer reader = stl(binaryStl(cubeTriangles()));
        StlReaderJNI.convertToGeoms(reader, prop(), null, null);
        CPointer[] first = fresh(1);
        StlReaderJNI.getGeoms(reader, first);
        // The reader's points are snapped once.
        assertFails("Internal_geometry_error", "stlreader", null, "",
                () -> StlReaderJNI.convertToGeoms(reader, prop(), null, null));
        assertEquals(1, StlReaderJNI.getNofGeoms(reader));
        CPointer[] again = fresh(1);
        StlReaderJNI.getGeoms(reader, again);
        assertEquals(GeomFixture.token(first[0]), GeomFixture.token(again[0]));
    }

    @Test
    void theConversionReportsToTheBoundRunOrToARunOfItsOwn() throws IOException {
        CPointer unbound = vrmlReader(vrml(1));
        VrmlReaderJNI.convertToGeoms(unbound, prop(), new Object(), new CPointer());
        assertEquals(1, VrmlReaderJNI.getNofGeoms(unbound));

        CPointer reader = vrmlReader(vrml(1));
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        try {
            VnRunnable.initRun(run, false, false);
            VrmlReaderJNI.convertToGeoms(reader, prop(), new Object(), run);
            assertTrue(Arrays.asList(VnRunnable.getMessages(run)).contains("VRML_file_contains_X_triangles#12"));
        } finally {
            VnRunnable.cleanupWS(run);
        }
    }

    @Test
    void failuresOutsideTheReadersReportUnderTheReaderClasses() throws IOException {
        CPointer stl = stl(binaryStl(cubeTriangles()));
        CPointer vrml = vrmlReader(vrml(1));
        StubLog.failOn(MESH_OP, "bad_alloc");
        assertFails("Out_of_memory_geometry_processing", "stlreaderjni", null, "",
                () -> StlReaderJNI.convertToGeoms(stl, prop(), null, null));
        StubLog.failOn(MESH_OP, "std");
        assertFails("Internal_error_geometry_processing", "vrmlreaderjni", null, MESH_OP,
                () -> VrmlReaderJNI.convertToGeoms(vrml, prop(), null, null));
        assertEquals(0, VrmlReaderJNI.getNofGeoms(vrml));
    }

    @Test
    void aVrmlSceneOfTwoShapesBecomesOneObjectHoldingBoth() throws IOException {
        CPointer reader = vrmlReader(vrml(2));
        VrmlReaderJNI.convertToGeoms(reader, prop(), null, null);
        assertEquals(1, VrmlReaderJNI.getNofGeoms(reader));
        CPointer[] objects = fresh(1);
        VrmlReaderJNI.getGeoms(reader, objects);
        assertArrayEquals(new int[] {3, 16, 24, 1}, GeomFixture.counts(objects[0]));
        assertEquals(12, Geom3.getNumFac(objects[0]));
    }

    @Test
    void aLargeBinaryMeshBecomesOneClosedObject() throws IOException {
        List<double[][]> box = finelyCutBox();
        assertEquals(200_000, box.size());
        CPointer reader = stl(binaryStl(box));
        StlReaderJNI.convertToGeoms(reader, prop(), null, null);
        assertEquals(1, StlReaderJNI.getNofGeoms(reader));
        CPointer[] objects = fresh(1);
        StlReaderJNI.getGeoms(reader, objects);
        assertEquals(List.of(3, 1), List.of(GeomFixture.counts(objects[0])[0], GeomFixture.counts(objects[0])[3]));
        assertEquals(6, Geom3.getNumFac(objects[0]));
    }

    @Test
    void theImportDefaultsCompleteAnEmptySetAndRefuseAForeignProperty() {
        CPointer options = prop();
        GeomImporterJNI.getDefaults(options);
        assertEquals("solid", Prop.getString(options, "coercion"));
        assertEquals(0, Prop.getInt(options, "simplify"));
        assertEquals("none", Prop.getString(options, "edge"));
        assertEquals(Prop.getDouble(options, "importtol"), Prop.getDouble(options, "repairtol"));
        assertTrue(Arrays.asList(Prop.getPropNames(options)).containsAll(List.of("faceangle", "importtol", "out")));

        // Known to the option schema, validated by no import.
        CPointer foreign = prop();
        Prop.init(foreign, "solidify", "on");
        assertEquals("Unknown_or_unsupported_property", failure(() -> GeomImporterJNI.getDefaults(foreign)).message);
    }
}
