package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.mesh.MeshImporterJNI;
import com.tolvex.nativejni.mesh.ThreeMFReaderJNI;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A reader's handle as importer: its conversion with two property sets and a run, and its meshes shared. */
class MeshImporterTest extends MeshFileTest {
    static final String CONVERT = "vnmesh::ThreeMFReader::convertToMeshes";

    final Object runnable = new Object();
    CPointer reader;
    CPointer a;
    CPointer b;
    CPointer run;

    @BeforeEach
    void makeReaderOfThreeObjects() {
        reader = kept(new CPointer());
        ThreeMFReaderJNI.createThreeMFReader(reader);
        for (int k = 0; k < 3; ++k) {
            ThreeMFReaderJNI.addMesh(reader, k + 1, new double[][] {{0, 1, 0}, {0, 0, 1}, {k, k, k}},
                    new int[][] {{0}, {1}, {2}}, new int[] {10 + k});
        }
        a = props();
        b = props();
        run = new CPointer();
        VnRunnable.createRunInfo(run);
        VnRunnable.initRun(run, false, false);
    }

    @AfterEach
    void freeRun() {
        VnRunnable.cleanupWS(run);
    }

    /** The tokens of the meshes behind the handles. */
    static String[] tokens(CPointer[] meshes) {
        return Arrays.stream(meshes).map(MeshTest::tokenOf).toArray(String[]::new);
    }

    CPointer[] meshHandles(int n) {
        CPointer[] meshes = new CPointer[n];
        for (int i = 0; i < n; ++i) {
            meshes[i] = mesh();
        }
        return meshes;
    }

    @Test
    void theConversionGetsBothSetsInOrderAndAStartedRunOrAFreshOne() {
        assertEquals(0, MeshImporterJNI.getNofMeshes(reader));
        Mesh.del(mesh(), a, b);
        String[] sets = arguments(last());
        String runToken = MeshFixture.runToken(run);
        StubLog.clear();
        MeshImporterJNI.convertToMeshes(reader, a, b, runnable, run);
        String[] passed = arguments(lineOf(CONVERT));
        assertArrayEquals(new String[] {sets[1], sets[2], runToken}, Arrays.copyOfRange(passed, 1, 4));
        assertEquals(CONVERT, VnRunnable.getRunInfoDescr(run)[0]);
        assertEquals(3, MeshImporterJNI.getNofMeshes(reader));

        VnRunnable.setProgressMessage(run, "");
        for (CPointer none : new CPointer[] {null, new CPointer()}) {
            StubLog.clear();
            MeshImporterJNI.convertToMeshes(reader, a, b, runnable, none);
            String fresh = arguments(lineOf(CONVERT))[3];
            assertNotEquals(runToken, fresh);
            assertNotEquals("null", fresh);
        }
        assertEquals("", VnRunnable.getRunInfoDescr(run)[0]);
    }

    @Test
    void handlesWithoutWorkspaceAreRefusedBeforeTheConversion() {
        CPointer empty = new CPointer();
        Runnable[] calls = {
            () -> MeshImporterJNI.convertToMeshes(empty, a, b, runnable, run),
            () -> MeshImporterJNI.convertToMeshes(reader, empty, b, runnable, run),
            () -> MeshImporterJNI.convertToMeshes(reader, a, empty, runnable, run),
            () -> MeshImporterJNI.convertToMeshes(reader, a, mesh(), runnable, run),
        };
        for (Runnable call : calls) {
            assertEquals("Internal_error_JNI", failure(call::run).message);
        }
        assertTrue(lines().stream().noneMatch(l -> l.startsWith(CONVERT)), lines().toString());
        assertEquals("Internal_error_JNI", failure(() -> MeshImporterJNI.getNofMeshes(empty)).message);
        assertEquals(0, MeshImporterJNI.getNofMeshes(reader));
    }

    @Test
    void meshHandlesShareTheImportersMeshesAndOutliveTheReader() {
        MeshImporterJNI.convertToMeshes(reader, a, b, null, null);
        CPointer[] first = meshHandles(3);
        CPointer[] second = meshHandles(3);
        MeshImporterJNI.getMeshes(reader, first);
        MeshImporterJNI.getMeshes(reader, second);
        assertArrayEquals(tokens(first), tokens(second));
        assertEquals(3, Arrays.stream(tokens(first)).distinct().count());
        int watched = MeshFixture.watch(first[2]);
        ThreeMFReaderJNI.cleanUp(reader);
        assertTrue(MeshFixture.alive(watched));
        for (int k = 0; k < 3; ++k) {
            assertArrayEquals(new double[] {k, k, k}, MeshFixture.vertices(second[k])[2]);
            assertArrayEquals(new int[] {0, 1, 2}, MeshFixture.block(second[k], "tri"));
            assertArrayEquals(new int[] {10 + k}, MeshFixture.domains(second[k])[2]);
        }
    }

    @Test
    void arraysOfAnotherLengthChangeNoHandleAndAnEmptyHandleStopsTheSharing() {
        MeshImporterJNI.convertToMeshes(reader, a, b, null, null);
        CPointer[] handles = meshHandles(4);
        String[] before = tokens(handles);
        for (CPointer[] array : new CPointer[][] {Arrays.copyOf(handles, 2), handles, null}) {
            assertFails("JNI_exception", "vnjarray", null, "", () -> MeshImporterJNI.getMeshes(reader, array));
            assertArrayEquals(before, tokens(handles));
        }
        CPointer[] shared = meshHandles(3);
        CPointer[] gaps = {shared[0], shared[1], new CPointer()};
        assertEquals("Internal_error_JNI", failure(() -> MeshImporterJNI.getMeshes(reader, gaps)).message);
        CPointer[] nullAtTheEnd = {shared[0], shared[1], null};
        assertEquals("Internal_error_JNI", failure(() -> MeshImporterJNI.getMeshes(reader, nullAtTheEnd)).message);
        CPointer[] all = meshHandles(3);
        MeshImporterJNI.getMeshes(reader, all);
        assertArrayEquals(Arrays.copyOf(tokens(all), 2), Arrays.copyOf(tokens(shared), 2));

        CPointer unconverted = kept(new CPointer());
        ThreeMFReaderJNI.createThreeMFReader(unconverted);
        MeshImporterJNI.getMeshes(unconverted, new CPointer[0]);
        MeshImporterJNI.getMeshes(unconverted, null);
        assertEquals("JNI_exception", failure(() -> MeshImporterJNI.getMeshes(unconverted, meshHandles(1))).message);
    }
}
