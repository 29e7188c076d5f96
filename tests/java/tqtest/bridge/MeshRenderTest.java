package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.carrierFields;
import static tqtest.bridge.MeshFixture.carrierToken;
import static tqtest.bridge.MeshFixture.geometryToken;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import java.lang.reflect.Constructor;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Render data of a mesh, of a list of geometries and of a collection, and a mesh from render data. */
class MeshRenderTest extends MeshTest {
    VnRunnable runnable;
    CPointer mesh;
    CPointer geometry;
    CPointer run;
    String meshToken;
    String runToken;

    @BeforeEach
    void makeHandles() throws ReflectiveOperationException {
        Constructor<VnRunnable> make = VnRunnable.class.getDeclaredConstructor();
        make.setAccessible(true);
        runnable = make.newInstance();
        mesh = MeshFixture.fixtureMesh();
        geometry = kept(MeshFixture.geometry(false));
        run = new CPointer();
        VnRunnable.createRunInfo(run);
        VnRunnable.initRun(run, false, false);
        meshToken = tokenOf(mesh);
        runToken = MeshFixture.runToken(run);
    }

    @AfterEach
    void freeHandles() {
        Mesh.cleanupWS(mesh);
        VnRunnable.cleanupWS(run);
    }

    /** The line of the full form with the carrier recorded as what it held and the given run token. */
    String renderLine(String geom, String lists, String held, String run) {
        return "Mesh::generateRenderDrawGeom(" + String.join(", ", meshToken, geom, lists, "5", "6", "7", "\"Label\"",
                held, run) + ")";
    }

    @Test
    void fullFormPassesTheRowsTheIntsAndTheTextAndFillsAnEmptyCarrier() {
        String geom = geometryToken(geometry);
        Object[][] cases = {
            {new int[][] {{1, 2, 3}, {}, {4}}, "[3: [3: 1 2 3] [0:] [1: 4]]"},
            {new int[0][], "[0:]"},
            {null, "[0:]"},
        };
        for (Object[] c : cases) {
            CPointer renderDraw = kept(MeshFixture.renderDraw(true));
            StubLog.clear();
            Mesh.generateRenderDrawGeom(mesh, geometry, 5, 6, 7, renderDraw, (int[][]) c[0], "Label", runnable, run);
            assertEquals(List.of(renderLine(geom, (String) c[1], "null", runToken)), lines());
            assertEquals("RenderDraw3D, 3, 5, Label", carrierFields(renderDraw));
        }
    }

    /** Thousands of rows stay within the local references the entry asks the VM for. */
    @Test
    void fullFormReadsThousandsOfRows() {
        int[][] rows = new int[5000][];
        StringBuilder shown = new StringBuilder("[5000:");
        for (int i = 0; i < rows.length; ++i) {
            rows[i] = new int[] {i, -i};
            if (i < 8) {
                shown.append(" [2: ").append(i).append(' ').append(-i).append(']');
            }
        }
        CPointer renderDraw = kept(MeshFixture.renderDraw(true));
        Mesh.generateRenderDrawGeom(mesh, geometry, 5, 6, 7, renderDraw, rows, "Label", runnable, run);
        assertEquals(renderLine(geometryToken(geometry), shown + "]", "null", runToken), last());
    }

    @Test
    void fullFormFillsAHeldCarrierInPlace() {
        CPointer renderDraw = kept(MeshFixture.renderDraw(false));
        CPointer emptyGeometry = kept(MeshFixture.geometry(true));
        String held = carrierToken(renderDraw);
        Mesh.generateRenderDrawGeom(mesh, emptyGeometry, 5, 6, 7, renderDraw, new int[][] {{9}}, "Label", runnable, run);
        assertEquals(renderLine("null", "[1: [1: 9]]", held, runToken), last());
        assertEquals(held, carrierToken(renderDraw));
        assertEquals("RenderDraw3D, 3, 5, Label", carrierFields(renderDraw));
    }

    @Test
    void theRunOfTheHandleReportsTheOperationAndOtherwiseAPrivateRunIsUsed() {
        CPointer renderDraw = kept(MeshFixture.renderDraw(true));
        CPointer carrier = kept(MeshFixture.renderObject(3));
        Executable[] calls = {
            () -> Mesh.generateRenderDrawGeom(mesh, geometry, 5, 6, 7, renderDraw, null, "Label", runnable, run),
            () -> Mesh.generateRenderDraw(new CPointer[] {carrier}, new CPointer[] {geometry}, null, 0, "", runnable,
                    run),
        };
        String[] ops = {"Mesh::generateRenderDrawGeom", "Mesh::generateRenderDraw"};
        for (int k = 0; k < calls.length; ++k) {
            VnRunnable.setProgressMessage(run, "");
            StubLog.clear();
            assertDoesNotFail(calls[k]);
            assertTrue(lineOf(ops[k]).endsWith(", " + runToken + ")"), lineOf(ops[k]));
            assertEquals(ops[k], VnRunnable.getRunInfoDescr(run)[0]);
        }
        for (CPointer none : new CPointer[] {null, new CPointer()}) {
            VnRunnable.setProgressMessage(run, "");
            StubLog.clear();
            Mesh.generateRenderDrawGeom(mesh, geometry, 5, 6, 7, renderDraw, null, "Label", runnable, none);
            String[] arguments = arguments(last());
            assertNotEquals(runToken, arguments[arguments.length - 1]);
            assertNotEquals("null", arguments[arguments.length - 1]);
            assertEquals("", VnRunnable.getRunInfoDescr(run)[0]);
        }
    }

    static void assertDoesNotFail(Executable call) {
        try {
            call.execute();
        } catch (Throwable e) {
            throw new AssertionError(e);
        }
    }

    @Test
    void shortFormPassesTheDefaultsAndAPrivateRun() {
        CPointer renderDraw = kept(MeshFixture.renderDraw(false));
        String held = carrierToken(renderDraw);
        VnRunnable.setProgressMessage(run, "");
        Mesh.generateRenderDrawGeom(mesh, renderDraw);
        String line = last();
        String expected = "Mesh::generateRenderDrawGeom(" + String.join(", ", meshToken, "null", "[0:]", "-1", "-1",
                "-1", "\"Creating_visualization_mesh\"", held) + ", ";
        assertTrue(line.startsWith(expected), line);
        String[] arguments = arguments(line);
        assertNotEquals(runToken, arguments[arguments.length - 1]);
        assertEquals("", VnRunnable.getRunInfoDescr(run)[0]);
        assertEquals("RenderDraw3D, 3, -1, Creating_visualization_mesh", carrierFields(renderDraw));
    }

    @Test
    void generateRenderDrawFillsTheCarriersOfTheGeometriesInPlace() {
        CPointer second = kept(MeshFixture.geometry(false));
        CPointer carrier1 = kept(MeshFixture.renderObject(2));
        CPointer carrier2 = kept(MeshFixture.renderDraw(false));
        String tokens = "[2: " + carrierToken(carrier1) + " " + carrierToken(carrier2) + "]";
        CPointer[] carriers = {carrier1, carrier2, new CPointer()};
        Mesh.generateRenderDraw(carriers, new CPointer[] {geometry, second}, new boolean[] {true, false, true}, 4,
                "Label", runnable, run);
        assertEquals(List.of("Mesh::generateRenderDraw([2: " + geometryToken(geometry) + " " + geometryToken(second)
                + "], [3: 1 0 1], 4, \"Label\", " + tokens + ", " + runToken + ")"), lines());
        assertEquals("RenderDraw2D, 7, 0, Label", carrierFields(carrier1));
        assertEquals("RenderDraw3D, 3, 1, Label", carrierFields(carrier2));
        assertEquals(tokens, "[2: " + carrierToken(carrier1) + " " + carrierToken(carrier2) + "]");

        for (CPointer[] geometries : new CPointer[][] {null, {}}) {
            StubLog.clear();
            Mesh.generateRenderDraw(null, geometries, new boolean[] {false, true}, 0, null, runnable, run);
            assertEquals(List.of("Mesh::generateRenderDraw([0:], [2: 0 1], 0, \"\", [0:], " + runToken + ")"), lines());
        }
        StubLog.clear();
        Mesh.generateRenderDraw(new CPointer[0], new CPointer[0], null, 0, "", runnable, run);
        assertTrue(last().startsWith("Mesh::generateRenderDraw([0:], [0:], 0, "), last());
    }

    @Test
    void generateRenderDrawRefusesMissingAndEmptyCarriersAndBadGeometriesBeforeTheLibrary() {
        CPointer carrier = kept(MeshFixture.renderObject(1));
        CPointer emptyCarrier = kept(MeshFixture.renderDraw(true));
        CPointer[] two = {geometry, geometry};
        for (CPointer[] carriers : new CPointer[][] {null, {}, {carrier}}) {
            assertFails("Incorrect_size_of_input_argument", "Mesh", null, "",
                    () -> Mesh.generateRenderDraw(carriers, two, null, 0, "", runnable, run));
        }
        assertFails("Internal_error_JNI", "Mesh", null, "",
                () -> Mesh.generateRenderDraw(new CPointer[] {carrier, emptyCarrier}, two, null, 0, "", runnable, run));
        Executable[] refusedHandles = {
            () -> Mesh.generateRenderDraw(new CPointer[] {carrier}, new CPointer[] {null}, null, 0, "", runnable, run),
            () -> Mesh.generateRenderDraw(new CPointer[] {null}, new CPointer[] {geometry}, null, 0, "", runnable, run),
            () -> Mesh.generateRenderDraw(new CPointer[] {new CPointer()}, new CPointer[] {geometry}, null, 0, "",
                    runnable, run),
            () -> Mesh.generateRenderDraw(new CPointer[] {carrier}, new CPointer[] {carrier}, null, 0, "", runnable,
                    run),
        };
        for (Executable call : refusedHandles) {
            assertEquals("Internal_error_JNI", failure(call).message);
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void renderMeshCollectionTakesOneRowPerDimension() {
        CPointer collection = kept(MeshFixture.collection(3));
        String target = MeshFixture.collectionToken(collection);
        int[][] four = {{0}, {1, 2}, {}, {3}};
        String lists = "[4: [1: 0] [2: 1 2] [0:] [1: 3]]";
        Mesh.getRenderMeshCollection(mesh, geometry, four, collection);
        Mesh.getRenderMeshCollection(mesh, four, collection);
        assertEquals(List.of("Mesh::getSDim(" + meshToken + ")",
                "Mesh::generateMeshCollection(" + String.join(", ", meshToken, geometryToken(geometry), lists, target)
                        + ")",
                "Mesh::getSDim(" + meshToken + ")",
                "Mesh::generateMeshCollection(" + String.join(", ", meshToken, "null", lists, target) + ")"), lines());
        for (int[][] rows : new int[][][] {{{0}, {1}, {2}}, {{0}, {1}, {2}, {3}, {4}}}) {
            StubLog.clear();
            assertFails("Illegal_number_of_rows", "vnjarray", null, "",
                    () -> Mesh.getRenderMeshCollection(mesh, geometry, rows, collection));
            assertFails("Illegal_number_of_rows", "vnjarray", null, "",
                    () -> Mesh.getRenderMeshCollection(mesh, rows, collection));
            assertEquals(List.of("Mesh::getSDim", "Mesh::getSDim"), ops());
        }
        StubLog.clear();
        assertEquals("Illegal_number_of_rows", failure(() -> Mesh.getRenderMeshCollection(mesh, null, collection)).message);
        assertEquals("JNI_exception",
                failure(() -> Mesh.getRenderMeshCollection(mesh, new int[][] {{0}, null, {}, {}}, collection)).message);
        assertEquals(List.of("Mesh::getSDim", "Mesh::getSDim"), ops());
    }

    @Test
    void createFromRenderDrawGeomPassesTheHandlesCarrier() {
        CPointer renderDraw = kept(MeshFixture.renderDraw(false));
        CPointer renderObject = kept(MeshFixture.renderObject(2));
        Mesh.createFromRenderDrawGeom(mesh, renderDraw);
        Mesh.createFromRenderDrawGeom(mesh, renderObject);
        assertEquals(List.of("Mesh::createFromRenderDrawGeom(" + meshToken + ", " + carrierToken(renderDraw) + ")",
                "Mesh::createFromRenderDrawGeom(" + meshToken + ", " + carrierToken(renderObject) + ")"), lines());
        StubLog.clear();
        CPointer empty = kept(MeshFixture.renderDraw(true));
        assertFails("Internal_error_JNI", "Mesh", null, "", () -> Mesh.createFromRenderDrawGeom(mesh, empty));
        assertTrue(lines().isEmpty());
    }

    @Test
    void updateTriMeshCollEdgPassesZeroBasedIndices() {
        Mesh.updateTriMeshCollEdg(mesh, 1, new int[] {1, 5});
        Mesh.updateTriMeshCollEdg(mesh, 3, new int[0]);
        Mesh.updateTriMeshCollEdg(mesh, 2, null);
        assertEquals(List.of("Mesh::updateTriMeshCollEdg(" + meshToken + ", 0, [2: 0 4])",
                "Mesh::updateTriMeshCollEdg(" + meshToken + ", 2, [0:])",
                "Mesh::updateTriMeshCollEdg(" + meshToken + ", 1, [0:])"), lines());
        StubLog.clear();
        assertEquals("Invalid_function_argument",
                failure(() -> Mesh.updateTriMeshCollEdg(mesh, Integer.MIN_VALUE, null)).message);
        assertEquals("Invalid_function_argument",
                failure(() -> Mesh.updateTriMeshCollEdg(mesh, 1, new int[] {2, Integer.MIN_VALUE})).message);
        assertTrue(lines().isEmpty());
    }

    @Test
    void aHandleWithoutWorkspaceFailsBeforeTheLibrary() {
        CPointer none = new CPointer();
        CPointer renderDraw = kept(MeshFixture.renderDraw(true));
        CPointer collection = kept(MeshFixture.collection(3));
        int[][] four = {{}, {}, {}, {}};
        Executable[] calls = {
            () -> Mesh.generateRenderDrawGeom(none, geometry, 0, 0, 0, renderDraw, null, "", runnable, run),
            () -> Mesh.generateRenderDrawGeom(mesh, none, 0, 0, 0, renderDraw, null, "", runnable, run),
            () -> Mesh.generateRenderDrawGeom(mesh, geometry, 0, 0, 0, none, null, "", runnable, run),
            () -> Mesh.generateRenderDrawGeom(mesh, geometry, 0, 0, 0, collection, null, "", runnable, run),
            () -> Mesh.generateRenderDrawGeom(mesh, none),
            () -> Mesh.getRenderMeshCollection(mesh, none, four, collection),
            () -> Mesh.getRenderMeshCollection(mesh, four, none),
            () -> Mesh.getRenderMeshCollection(none, four, collection),
            () -> Mesh.createFromRenderDrawGeom(mesh, none),
            () -> Mesh.createFromRenderDrawGeom(none, renderDraw),
            () -> Mesh.updateTriMeshCollEdg(none, 1, null),
        };
        for (Executable call : calls) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", call);
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }
}
