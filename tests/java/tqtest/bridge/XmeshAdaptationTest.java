package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The deformed mesh, mesh adaptation and undefined-value reports of the extended-mesh model. */
class XmeshAdaptationTest extends NativeLayerTest {
    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newMesh(int sdim) {
        CPointer mesh = new CPointer();
        XmeshFixture.putMesh(mesh, sdim);
        return mesh;
    }

    private static String model(CPointer model) {
        return XmeshFixture.token(model, "xmesh");
    }

    // The handle's own pointer, and its set.
    private static String own(CPointer props) {
        return XmeshFixture.pointerToken(props, "prop");
    }

    private static String set(CPointer props) {
        return XmeshFixture.token(props, "prop");
    }

    private static String mesh(CPointer mesh) {
        return XmeshFixture.token(mesh, "mesh");
    }

    private static void assertCalls(String... expected) {
        assertArrayEquals(expected, StubLog.calls());
    }

    @Test
    void eachEntryHandsItsArgumentsInTheFormsOfItsOperationInJavaOrder() {
        CPointer m = newModel();
        CPointer a = newProp();
        CPointer b = newProp();
        CPointer d = newProp();
        CPointer mesh = newMesh(2);
        String fresh = "\"fresh\"";
        Object[][] cases = {
            {(Executable) () -> Xmesh.getMeshSizeField(m, a, b),
             "Xmesh::getMeshSizeField(" + String.join(", ", model(m), fresh, own(a), set(b)) + ")"},
            {(Executable) () -> Xmesh.getMeshSizeFieldFromErrorSol(m, a, b, d),
             "Xmesh::getMeshSizeFieldFromErrorSol(" + String.join(", ", model(m), fresh, set(a), set(b), own(d)) + ")"},
            {(Executable) () -> Xmesh.getMeshRefinementVectorFromSizeSol(m, mesh, a, b),
             "Xmesh::getMeshRefinementVectorFromSizeSol("
                     + String.join(", ", model(m), fresh, mesh(mesh), own(a), own(b)) + ")"},
            {(Executable) () -> Xmesh.getMeshRefinementVectorFromErrorSol(m, a, b, mesh),
             "Xmesh::getMeshRefinementVectorFromErrorSol("
                     + String.join(", ", model(m), fresh, set(a), own(b), mesh(mesh)) + ")"},
            {(Executable) () -> Xmesh.getUndefValuesCoords(m, a),
             "Xmesh::getUndefValuesCoord(" + model(m) + ", " + own(a) + ")"},
            {(Executable) () -> Xmesh.getUndefValuesCoordVecSize(m, d),
             "Xmesh::getUndefValuesCoordVecSize(" + model(m) + ", " + own(d) + ")"},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            assertAll(() -> ((Executable) c[0]).execute());
            assertCalls((String) c[1]);
        }
    }

    @Test
    void theRefinementVectorFromTheSizeSolutionReturnsTheOutsideResult() {
        CPointer m = newModel();
        StubLog.setResult("Xmesh::getMeshRefinementVectorFromSizeSol", "-7");
        assertEquals(-7, Xmesh.getMeshRefinementVectorFromSizeSol(m, newMesh(3), newProp(), newProp()));
    }

    @Test
    void theDeformedMeshReplacesOnlyTheMeshOfTheHandlePassedThird() {
        CPointer m = newModel();
        XmeshFixture.setSDim(m, 2);
        CPointer props = newProp();
        CPointer target = newMesh(1);
        CPointer sharer = new CPointer();
        XmeshFixture.shareMesh(target, sharer);
        long previous = XmeshFixture.address(target, "mesh");
        long peer = target.peer;
        StubLog.clear();

        Xmesh.getDeformedMesh(m, props, target);
        List<String> calls = List.of(StubLog.calls());
        assertAll(() -> assertEquals(peer, target.peer),
                () -> assertNotEquals(previous, XmeshFixture.address(target, "mesh")),
                () -> assertEquals(2, XmeshFixture.meshSDim(target)),
                () -> assertEquals(1, XmeshFixture.owners(target, "mesh")),
                () -> assertEquals(previous, XmeshFixture.address(sharer, "mesh")),
                () -> assertEquals(1, XmeshFixture.owners(sharer, "mesh")),
                () -> assertEquals(List.of("Xmesh::getDeformedMesh(" + model(m) + ", \"fresh\", " + own(props) + ")",
                                           "Mesh::Mesh(" + mesh(target) + ", 2)"), calls));

        // The handle was the deformed mesh's only owner: the next one frees it.
        int watched = XmeshFixture.watch(target, "mesh");
        Xmesh.getDeformedMesh(m, props, target);
        assertFalse(XmeshFixture.alive(watched));
    }

    static Stream<Arguments> refusedDeformations() {
        return Stream.of(
                Arguments.of("TOLVEX_assertion_failure", (Consumer<String>) op -> StubLog.setResult(op, "empty")),
                Arguments.of("Internal_error_xmesh_processing", (Consumer<String>) op -> StubLog.failOn(op, "std")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusedDeformations")
    void aRefusedDeformationLeavesTheMeshHandleAsItWas(String key, Consumer<String> arm) {
        CPointer m = newModel();
        CPointer target = newMesh(1);
        long previous = XmeshFixture.address(target, "mesh");
        arm.accept("Xmesh::getDeformedMesh");
        VnNativeException.Level level = failure(() -> Xmesh.getDeformedMesh(m, newProp(), target));
        assertAll(() -> assertEquals(key, level.message), () -> assertEquals("Xmesh", level.file),
                () -> assertEquals(previous, XmeshFixture.address(target, "mesh")),
                () -> assertEquals(1, XmeshFixture.owners(target, "mesh")));
    }

    // A handle without workspace is refused by the handle layer; one whose mesh the entry reads
    // and finds empty, by the entry.
    @Test
    void meshHandlesWithoutMeshAreRefusedBeforeTheModelIsAsked() {
        CPointer m = newModel();
        CPointer empty = newMesh(-1);
        StubLog.clear();
        Object[][] cases = {
            {"vnjutil", (Executable) () -> Xmesh.getDeformedMesh(m, newProp(), new CPointer())},
            {"vnjutil",
             (Executable) () -> Xmesh.getMeshRefinementVectorFromSizeSol(m, new CPointer(), newProp(), newProp())},
            {"Xmesh", (Executable) () -> Xmesh.getMeshRefinementVectorFromSizeSol(m, empty, newProp(), newProp())},
            {"Xmesh", (Executable) () -> Xmesh.getMeshRefinementVectorFromErrorSol(m, newProp(), newProp(), empty)},
        };
        for (Object[] c : cases) assertFails("Internal_error_JNI", (String) c[0], null, "", (Executable) c[1]);
        assertCalls();
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"getUndefValuesNames", "getUndefValuesMeshList"})
    void aFailedReportReturnsNull(String method) {
        StubLog.failOn("Xmesh::" + method, "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry(method, "array", newModel()));
    }

    @Test
    void theReportsKeepTheirListsShapeEmptyListsIncluded() {
        CPointer m = newModel();
        assertAll(() -> assertArrayEquals(new String[0][], Xmesh.getUndefValuesNames(m)),
                () -> assertArrayEquals(new String[0], Xmesh.getUndefValuesMeshList(m)));
        String[][] names = {{"u", "v"}, {}, {"p"}};
        String[] meshes = {"mesh1", "mesh2"};
        XmeshFixture.setUndefValues(m, names, meshes);
        assertAll(() -> assertArrayEquals(names, Xmesh.getUndefValuesNames(m)),
                () -> assertArrayEquals(meshes, Xmesh.getUndefValuesMeshList(m)));
    }

    @Test
    void theOutsideOperationsRunUnderTheEntrysGuard() {
        CPointer m = newModel();
        Object[][] cases = {
            {"shared", (Executable) () -> Xmesh.getDeformedMesh(m, newProp(), newMesh(1))},
            {"shared", (Executable) () -> Xmesh.getMeshSizeField(m, newProp(), newProp())},
            {"shared", (Executable) () -> Xmesh.getMeshSizeFieldFromErrorSol(m, newProp(), newProp(), newProp())},
            {"shared",
             (Executable) () -> Xmesh.getMeshRefinementVectorFromSizeSol(m, newMesh(1), newProp(), newProp())},
            {"shared",
             (Executable) () -> Xmesh.getMeshRefinementVectorFromErrorSol(m, newProp(), newProp(), newMesh(1))},
            {"shared", (Executable) () -> Xmesh.getUndefValuesCoords(m, newProp())},
            {"exclusive", (Executable) () -> Xmesh.getUndefValuesCoordVecSize(m, newProp())},
            {"exclusive", (Executable) () -> Xmesh.getUndefValuesNames(m)},
            {"shared", (Executable) () -> Xmesh.getUndefValuesMeshList(m)},
        };
        XmeshFixture.observeGuards(true);
        try {
            for (Object[] c : cases) {
                assertAll(() -> ((Executable) c[1]).execute());
                assertEquals(c[0], XmeshFixture.observedGuard());
            }
        } finally {
            XmeshFixture.observeGuards(false);
        }
    }
}
