package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.alive;
import static tqtest.bridge.MeshFixture.geometryToken;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The operations on a whole mesh: runs, guards, optional handles and results. */
class MeshOperationTest extends MeshTest {
    final Object runnable = new Object();
    CPointer mesh;
    CPointer props1;
    CPointer props2;
    CPointer geometry;
    CPointer emptyGeometry;
    CPointer other;
    CPointer run;
    String meshToken;
    String p1;
    String p2;

    @BeforeEach
    void makeHandles() {
        mesh = MeshFixture.fixtureMesh();
        props1 = new CPointer();
        props2 = new CPointer();
        Prop.constructProp(props1);
        Prop.constructProp(props2);
        geometry = MeshFixture.geometry(false);
        emptyGeometry = MeshFixture.geometry(true);
        other = newMesh(3);
        run = new CPointer();
        VnRunnable.createRunInfo(run);
        VnRunnable.initRun(run, false, false);
        meshToken = tokenOf(mesh);
        Mesh.del(mesh, props1, props2);
        String[] tokens = arguments(last());
        p1 = tokens[1];
        p2 = tokens[2];
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        Mesh.cleanupWS(mesh);
        Prop.cleanupProp(props1);
        Prop.cleanupProp(props2);
        MeshFixture.cleanupGeometry(geometry);
        MeshFixture.cleanupGeometry(emptyGeometry);
        Mesh.cleanupWS(other);
        VnRunnable.cleanupWS(run);
    }

    /** The operations that take a run, each called with the given run handle. */
    Map<String, Consumer<CPointer>> runOperations() {
        Map<String, Consumer<CPointer>> calls = new LinkedHashMap<>();
        calls.put("Mesh::enrich", r -> Mesh.enrich(mesh, props1, props2, runnable, r));
        calls.put("Mesh::copy", r -> Mesh.copy(mesh, geometry, props1, props2, runnable, r));
        calls.put("Mesh::copy ", r -> Mesh.copyGeneral(null, other, mesh, null, props1, props2, runnable, r));
        calls.put("Mesh::toGeom", r -> Mesh.toGeom(mesh, emptyGeometry, props1, runnable, r));
        calls.put("Mesh::improveParameterization", r -> Mesh.improveParameterization(mesh, null, props1, runnable, r));
        calls.put("Mesh::buildMeshImportOperation", r -> Mesh.buildMeshImportOperation(mesh, props1, props2, runnable, r));
        calls.put("Mesh::buildMeshOperation", r -> Mesh.buildMeshOperation(mesh, null, props1, props2, runnable, r));
        return calls;
    }

    @Test
    void aStartedRunReportsTheOperationAndOtherwiseAPrivateRunIsUsed() {
        String runToken = MeshFixture.runToken(run);
        CPointer unstored = new CPointer();
        for (Map.Entry<String, Consumer<CPointer>> call : runOperations().entrySet()) {
            String op = call.getKey().trim();
            VnRunnable.setProgressMessage(run, "");
            StubLog.clear();
            call.getValue().accept(run);
            String line = lineOf(op);
            assertTrue(line.startsWith(op + "(" + meshToken), line);
            assertTrue(line.endsWith(", " + runToken + ")"), line);
            assertEquals(op, VnRunnable.getRunInfoDescr(run)[0], op);
            for (CPointer none : new CPointer[] {null, unstored}) {
                VnRunnable.setProgressMessage(run, "");
                StubLog.clear();
                call.getValue().accept(none);
                String[] arguments = arguments(lineOf(op));
                assertNotEquals(runToken, arguments[arguments.length - 1]);
                assertNotEquals("null", arguments[arguments.length - 1]);
                assertEquals("", VnRunnable.getRunInfoDescr(run)[0], op);
            }
        }
    }

    @Test
    void theLibrarysCallbackCheckFailsWithoutTheGuard() {
        assertEquals("Internal_callback_error", failure(() -> MeshFixture.copyUnguarded(mesh, geometry, props1)).message);
        assertTrue(lines().isEmpty());
        Mesh.copy(mesh, geometry, props1, props2, runnable, run);
        assertEquals("Mesh::copy(" + String.join(", ", meshToken, geometryToken(geometry), p1, p2,
                MeshFixture.runToken(run)) + ")", last());
    }

    @Test
    void copyGeneralPassesTheSourceObjectOrTheSourceMeshAndAnOptionalGeometry() {
        CPointer source = newMesh(3);
        CPointer target = newMesh(3);
        CPointer third = newMesh(2);
        String sourceToken = tokenOf(source);
        String targetToken = tokenOf(target);
        String geomToken = geometryToken(geometry);
        Object[][] cases = {
            {null, null, sourceToken, "null"},
            {new CPointer(), emptyGeometry, sourceToken, "null"},
            {geometry, geometry, geomToken, geomToken},
            {third, null, tokenOf(third), "null"},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            Mesh.copyGeneral((CPointer) c[0], source, target, (CPointer) c[1], props1, props2, runnable, run);
            String[] arguments = arguments(last());
            assertEquals(List.of(targetToken, (String) c[2], sourceToken, (String) c[3], p1, p2),
                    List.of(arguments).subList(0, 6), last());
        }
        for (CPointer handle : new CPointer[] {source, target, third}) {
            Mesh.cleanupWS(handle);
        }
    }

    @Test
    void optionalGeometriesOfBuildMeshOperationAndSmooth() {
        String geomToken = geometryToken(geometry);
        for (CPointer geom : new CPointer[] {null, new CPointer(), geometry}) {
            String expected = geom == geometry ? geomToken : "null";
            StubLog.clear();
            Mesh.buildMeshOperation(mesh, geom, props1, props2, runnable, run);
            Mesh.smooth(mesh, props1, props2, geom);
            assertEquals(List.of("Mesh::buildMeshOperation(" + String.join(", ", meshToken, expected, p1, p2,
                            MeshFixture.runToken(run)) + ")",
                    "Mesh::smooth(" + String.join(", ", meshToken, p1, p2, expected) + ")"), lines());
        }
    }

    @Test
    void canonizeConvertsStringsAndReferenceAndReturnsTheRows() {
        CPointer reference = newMesh(3);
        String referenceToken = tokenOf(reference);
        StubLog.setResult("Mesh::canonize", "1,2,3;;4");
        assertArrayEquals(new int[][] {{1, 2, 3}, {}, {4}}, Mesh.canonize(mesh, null, "a\u0100b", reference));
        assertEquals("Mesh::canonize(" + meshToken + ", \"\", \"a_b\", " + referenceToken + ")", last());
        StubLog.clear();
        assertArrayEquals(new int[0][], Mesh.canonize(mesh, "x", "y", null));
        assertEquals("Mesh::canonize(" + meshToken + ", \"x\", \"y\", null)", last());
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.canonize(mesh, "x", "y", new CPointer()));
        assertTrue(lines().isEmpty());
        StubLog.failOn("Mesh::canonize", "vnbase");
        assertStubFailure("Mesh::canonize", () -> Mesh.canonize(mesh, "x", "y", null));
        Mesh.cleanupWS(reference);
    }

    @Test
    void partitionClosedEdgesReturnsTheList() {
        StubLog.setResult("Mesh::partitionClosedEdges", "4,0,7");
        assertArrayEquals(new int[] {4, 0, 7}, Mesh.partitionClosedEdges(mesh, 2));
        assertEquals("Mesh::partitionClosedEdges(" + meshToken + ", 2)", last());
        StubLog.clear();
        assertArrayEquals(new int[0], Mesh.partitionClosedEdges(mesh, -1));
        StubLog.failOn("Mesh::partitionClosedEdges", "vnbase");
        assertStubFailure("Mesh::partitionClosedEdges", () -> Mesh.partitionClosedEdges(mesh, 0));
    }

    @Test
    void toGeomReplacesTheGeometryAndKeepsItOnFailure() {
        int former = MeshFixture.watchGeometry(geometry);
        String formerToken = geometryToken(geometry);
        long peer = geometry.peer;
        Mesh.toGeom(mesh, geometry, props1, runnable, run);
        assertEquals(peer, geometry.peer);
        assertFalse(alive(former));
        int made = MeshFixture.watchGeometry(geometry);
        String madeToken = geometryToken(geometry);
        assertNotEquals(formerToken, madeToken);
        StubLog.failOn("Mesh::toGeom", "vnbase");
        assertStubFailure("Mesh::toGeom", () -> Mesh.toGeom(mesh, geometry, props1, runnable, run));
        assertTrue(alive(made));
        assertEquals(madeToken, geometryToken(geometry));
        Mesh.toGeom(mesh, emptyGeometry, props1, runnable, null);
        assertNotEquals("null", geometryToken(emptyGeometry));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Mesh.toGeom(mesh, new CPointer(), props1, runnable, run));
        assertTrue(lines().isEmpty());
    }

    @Test
    void improveParameterizationLeavesTheNewMeshInTheSecondHandle() {
        CPointer second = newMesh(1);
        int former = MeshFixture.watch(second);
        String formerToken = tokenOf(second);
        Mesh.improveParameterization(mesh, second, props1, runnable, run);
        assertEquals("Mesh::improveParameterization(" + String.join(", ", meshToken, formerToken, p1,
                MeshFixture.runToken(run)) + ")", lines().get(0));
        assertFalse(alive(former));
        assertEquals(3, MeshFixture.sdim(second));
        StubLog.clear();
        Mesh.improveParameterization(mesh, null, props1, runnable, run);
        assertTrue(lines().get(0).startsWith("Mesh::improveParameterization(" + meshToken + ", null, "), lines().get(0));
        Mesh.cleanupWS(second);
    }

    @Test
    void scaleMultipliesTheCoordinates() {
        Mesh.scale(mesh, 2, 3, 4);
        assertEquals(List.of("Mesh::transform(" + meshToken + ", [3: 0 0 0], [3: 0 0 0], 0, [3: 2 3 4], [3: 0 0 0])"),
                lines());
        double[][] vertices = MeshFixture.vertices(mesh);
        assertArrayEquals(new double[] {0, 2, 0, 0, 4, -2}, vertices[0]);
        assertArrayEquals(new double[] {0, 0, 3, 0, 6, 9}, vertices[1]);
        assertArrayEquals(new double[] {0, 0, 0, 4, 8, 2}, vertices[2]);
    }

    @Test
    void theOtherOperationsForwardTheirArguments() {
        Mesh.del(mesh, props1, props2);
        Mesh.getCopyMapping(mesh, props1, props2);
        Mesh.removeUnusedMeshVtx(mesh);
        Mesh.makeLinear(mesh);
        Mesh.convertTo3D(mesh);
        Mesh.renumberElem(mesh, true);
        Mesh.renumberElem(mesh, false);
        Mesh.buildMeshImportOperation(mesh, props1, props2, runnable, run);
        String props = meshToken + ", " + p1 + ", " + p2;
        assertEquals(List.of("Mesh::del(" + props + ")", "Mesh::getCopyMapping(" + props + ")",
                "Mesh::removeUnusedMeshVtx(" + meshToken + ")", "Mesh::makeLinear(" + meshToken + ")",
                "Mesh::convertTo3D(" + meshToken + ")", "Mesh::renumberElem(" + meshToken + ", true)",
                "Mesh::renumberElem(" + meshToken + ", false)",
                "Mesh::buildMeshImportOperation(" + props + ", " + MeshFixture.runToken(run) + ")"), lines());
    }

    @Test
    void aRequiredHandleWithoutWorkspaceFailsBeforeTheLibrary() {
        CPointer none = new CPointer();
        Executable[] calls = {
            () -> Mesh.enrich(mesh, none, props2, runnable, run),
            () -> Mesh.del(none, props1, props2),
            () -> Mesh.copy(mesh, none, props1, props2, runnable, run),
            () -> Mesh.copyGeneral(null, mesh, none, null, props1, props2, runnable, run),
            () -> Mesh.copyGeneral(null, none, mesh, null, props1, props2, runnable, run),
            () -> Mesh.improveParameterization(mesh, null, none, runnable, run),
            () -> Mesh.buildMeshImportOperation(mesh, props1, none, runnable, run),
            () -> Mesh.buildMeshOperation(none, null, props1, props2, runnable, run),
            () -> Mesh.smooth(mesh, props1, none, null),
            () -> Mesh.scale(none, 1, 1, 1),
            () -> Mesh.renumberElem(none, true),
            () -> Mesh.partitionClosedEdges(none, 0),
        };
        for (Executable call : calls) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", call);
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }
}
