package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshAdaptationTest.newMesh;
import static tqtest.bridge.XmeshGuardTest.whileAnotherThreadIsInside;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The geometries, meshes, tags, names and frames of the extended-mesh model. */
class XmeshGeometryTest extends NativeLayerTest {
    private static final long BIG = (1L << 40) + 5;

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newGeom() {
        CPointer geom = new CPointer();
        XmeshFixture.putGeom(geom);
        return geom;
    }

    private static String token(CPointer handle, String kind) {
        return XmeshFixture.token(handle, kind);
    }

    private static String own(CPointer handle, String kind) {
        return XmeshFixture.pointerToken(handle, kind);
    }

    private static String call(String op, String... arguments) {
        return "Xmesh::" + op + "(" + String.join(", ", arguments) + ")";
    }

    private static void assertCalls(String... expected) {
        assertArrayEquals(expected, StubLog.calls());
    }

    // Registers geometry number with a new point geometry, scale and mesh, under the tags.
    private static void register(CPointer model, int number, double scale, CPointer mesh, String geomTag,
                                 long geomTagNumber, String meshTag, long meshTagNumber) {
        Xmesh.addGeometry(model, number, newGeom(), scale, mesh, true, null, null, geomTag, geomTagNumber, "",
                          meshTag, meshTagNumber);
    }

    @Test
    void theRegistrationsHandTheirArgumentsInOrder() {
        CPointer m = newModel();
        CPointer geom = newGeom();
        CPointer mesh = newMesh(2);
        String model = token(m, "xmesh");
        Object[][] cases = {
            {(Executable) () -> Xmesh.addGeometry(m, 7, geom, 2.5, mesh, true, new String[][] {{"a", "b"}, {}},
                                                  new String[] {"n1", "n2"}, "geo\u00e9\u0101", BIG, "plain",
                                                  "msh", -BIG),
             call("addGeometry", model, "7", own(geom, "geom"), "2.5", own(mesh, "mesh"), "true",
                  "[2: [2: \"a\" \"b\"] [0:]]", "[2: \"n1\" \"n2\"]", Long.toString(BIG), "\"geo\u00e9_\"",
                  "\"plain\"", Long.toString(-BIG), "\"msh\"")},
            {(Executable) () -> Xmesh.addGeometry(m, 8, geom, 1, mesh, false, null, null, null, 0, null, null, 0),
             call("addGeometry", model, "8", own(geom, "geom"), "1", own(mesh, "mesh"), "false", "[0:]", "[0:]", "0",
                  "\"\"", "\"\"", "0", "\"\"")},
            {(Executable) () -> Xmesh.addUndefGeomTag(m, 3, "u\u0101", BIG), call("addUndefGeomTag", model, "3",
                                                                                   Long.toString(BIG), "\"u_\"")},
            {(Executable) () -> Xmesh.setGeomMap(m, new int[] {4, -1}), call("setGeomMap", model, "[2: 4 -1]")},
            {(Executable) () -> Xmesh.setGeomMap(m, null), call("setGeomMap", model, "[0:]")},
            {(Executable) () -> Xmesh.setUseInteriorBnd(m, true), call("setUseInteriorBnd", model, "true")},
            {(Executable) () -> Xmesh.setMesh(m, 7, mesh, "m2", BIG, new int[] {1}),
             call("setMesh", model, "7", token(mesh, "mesh"), Long.toString(BIG), "\"m2\"", "[1: 1]")},
            {(Executable) () -> Xmesh.setMesh(m, 7, mesh, "m3", 1, null),
             call("setMesh", model, "7", token(mesh, "mesh"), "1", "\"m3\"", "[0:]")},
            {(Executable) () -> Xmesh.addXDAttachment(m, 1, 2, new int[] {3}, new int[] {4, 5}),
             call("addXDAttachment", model, "1", "2", "[1: 3]", "[2: 4 5]")},
            {(Executable) () -> Xmesh.addXDAttachment(m, 1, 2, null, null),
             call("addXDAttachment", model, "1", "2", "[0:]", "[0:]")},
            {(Executable) () -> Xmesh.setPointsToAttach(m, 6, new int[] {9}), call("setPointsToAttach", model, "6",
                                                                                   "[1: 9]")},
            {(Executable) () -> Xmesh.setPointsToAttach(m, 6, null), call("setPointsToAttach", model, "6", "[0:]")},
            {(Executable) () -> Xmesh.setExtraDimension(m, 6, true), call("setExtraDimension", model, "6", "true")},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            assertAll(() -> ((Executable) c[0]).execute());
            assertCalls((String) c[1]);
        }
    }

    @Test
    void theRegisteredMeshAndGeometryAreSharedWithTheModel() {
        CPointer m = newModel();
        CPointer geom = newGeom();
        CPointer mesh = newMesh(3);
        Xmesh.addGeometry(m, 1, geom, 1, mesh, true, null, null, "g", 1, "", "m", 1);
        // The model keeps the geometry, and the mesh both with it and in the geometry's meshes.
        assertAll(() -> assertEquals(2, XmeshFixture.owners(geom, "geom")),
                () -> assertEquals(3, XmeshFixture.owners(mesh, "mesh")));
        CPointer other = newMesh(2);
        long peer = other.peer;
        Xmesh.setMesh(m, 1, other, "m2", 2, null);
        // The model keeps its own share of the same mesh; the handle keeps its workspace.
        assertAll(() -> assertEquals(2, XmeshFixture.owners(other, "mesh")), () -> assertEquals(peer, other.peer));
        CPointer back = newMesh(1);
        Xmesh.getMesh(m, 1, 1, back);
        assertEquals(XmeshFixture.address(other, "mesh"), XmeshFixture.address(back, "mesh"));
    }

    @Test
    void aMeshHandleWithoutWorkspaceIsRefusedAfterTheTextsWereConverted() {
        CPointer m = newModel();
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> Xmesh.addGeometry(m, 1, newGeom(), 1, new CPointer(), true, new String[][] {{"a"}},
                                            new String[] {"b"}, "g", 1, "t", "m", 2));
        // A text list that cannot be read fails first: the texts are converted before the handle.
        VnNativeException.Level level = failure(() -> Xmesh.addGeometry(m, 1, newGeom(), 1, new CPointer(), true,
                                                                         null, new String[] {null}, "g", 1, "t", "m", 2));
        assertEquals("JNI_exception", level.message);
        assertCalls();
    }

    @Test
    void tagPairsComeBackAsTextThenLongInListOrder() {
        CPointer m = newModel();
        assertAll(() -> assertArrayEquals(new Object[0], Xmesh.getGeomTagPairs(m)),
                () -> assertArrayEquals(new String[0], Xmesh.getGeomTags(m)),
                () -> assertArrayEquals(new int[0], Xmesh.getGeomNums(m)),
                () -> assertArrayEquals(new int[0], Xmesh.getGeomMap(m)),
                () -> assertArrayEquals(new Object[0], Xmesh.getUsedMeshes(m, 5)));

        long first = (1L << 40) + 1;
        register(m, 5, 1, newMesh(2), "g1", first, "m1", BIG);
        Xmesh.addUndefGeomTag(m, 9, "g2", -3);
        Xmesh.setMesh(m, 5, newMesh(2), "m2", -7, null);
        Xmesh.setGeomMap(m, new int[] {2, 0, 1});
        StubLog.clear();
        Object[] pairs = Xmesh.getGeomTagPairs(m);
        assertAll(() -> assertArrayEquals(new Object[] {"g1", first, "g2", -3L}, pairs),
                () -> assertEquals(Long.class, pairs[1].getClass()),
                () -> assertArrayEquals(new Object[] {"m1", BIG, "m2", -7L}, Xmesh.getUsedMeshes(m, 5)),
                () -> assertArrayEquals(new String[] {"g1", "g2"}, Xmesh.getGeomTags(m)),
                () -> assertArrayEquals(new int[] {5}, Xmesh.getGeomNums(m)),
                () -> assertArrayEquals(new int[] {2, 0, 1}, Xmesh.getGeomMap(m)),
                () -> assertEquals(9, Xmesh.getGeomNum(m, "g2")),
                () -> assertEquals(-1, Xmesh.getGeomNum(m, "none")));
        String model = token(m, "xmesh");
        assertCalls(call("getGeomTagPairs", model), call("getUsedMeshes", model, "5"), call("getGeomTags", model),
                    call("getGeomNums", model), call("getGeomMap", model), call("getGeomNum", model, "\"g2\""),
                    call("getGeomNum", model, "\"none\""));
    }

    // A tag list longer than a few entries keeps its order element by element.
    @Test
    void manyTagsKeepTheirOrder() {
        CPointer m = newModel();
        int n = 3000;
        for (int i = 0; i < n; i++) Xmesh.addUndefGeomTag(m, i, "t" + i, (long) i << 33);
        Object[] pairs = Xmesh.getGeomTagPairs(m);
        String[] tags = Xmesh.getGeomTags(m);
        assertEquals(2 * n, pairs.length);
        for (int i = 0; i < n; i++) {
            assertEquals("t" + i, pairs[2 * i]);
            assertEquals((long) i << 33, pairs[2 * i + 1]);
            assertEquals("t" + i, tags[i]);
        }
    }

    static Stream<Arguments> meshFetches() {
        BiConsumer<CPointer, CPointer> byIndex = (m, target) -> Xmesh.getMesh(m, 4, 0, target);
        BiConsumer<CPointer, CPointer> byGeometry = (m, target) -> Xmesh.getMeshGeom(m, 4, target);
        return Stream.of(Arguments.of("getMesh", byIndex), Arguments.of("getMeshGeom", byGeometry));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("meshFetches")
    void theFetchedMeshReplacesOnlyThePointerOfTheMeshHandle(String op, BiConsumer<CPointer, CPointer> fetch) {
        CPointer m = newModel();
        CPointer registered = newMesh(2);
        register(m, 4, 1, registered, "g", 1, "m", 1);
        CPointer target = newMesh(1);
        long peer = target.peer;
        int previous = XmeshFixture.watch(target, "mesh");
        long owners = XmeshFixture.owners(registered, "mesh");

        fetch.accept(m, target);
        assertAll(() -> assertEquals(peer, target.peer),
                () -> assertEquals(XmeshFixture.address(registered, "mesh"), XmeshFixture.address(target, "mesh")),
                () -> assertEquals(owners + 1, XmeshFixture.owners(registered, "mesh")),
                () -> assertFalse(XmeshFixture.alive(previous)));

        // A failed call leaves the handle's mesh; so does a handle without workspace, refused first.
        long held = XmeshFixture.address(target, "mesh");
        StubLog.failOn("Xmesh::" + op, "std");
        failure(() -> fetch.accept(m, target));
        assertEquals(held, XmeshFixture.address(target, "mesh"));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> fetch.accept(m, new CPointer()));
        assertCalls();
    }

    @Test
    void aMeshTheModelDoesNotHaveLeavesTheHandleEmpty() {
        CPointer m = newModel();
        CPointer target = newMesh(1);
        Xmesh.getMesh(m, 1, 0, target);
        assertEquals(0, XmeshFixture.address(target, "mesh"));
    }

    @Test
    void getGeomHandsTheHandlesOwnPointerForTheModelToSet() {
        CPointer m = newModel();
        CPointer registered = newGeom();
        Xmesh.addGeometry(m, 2, registered, 1, newMesh(2), true, null, null, "g", 1, "", "m", 1);
        CPointer target = newGeom();
        long peer = target.peer;
        StubLog.clear();
        Xmesh.getGeom(m, 2, target);
        assertAll(() -> assertCalls(call("getGeom", token(m, "xmesh"), "2", own(target, "geom"))),
                () -> assertEquals(peer, target.peer),
                () -> assertEquals(XmeshFixture.address(registered, "geom"), XmeshFixture.address(target, "geom")));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.getGeom(m, 2, new CPointer()));
    }

    @Test
    void answersAndCountsPassThrough() {
        CPointer m = newModel();
        CPointer other = newModel();
        String model = token(m, "xmesh");
        String otherModel = token(other, "xmesh");
        assertAll(() -> assertFalse(Xmesh.existGeom(m, 1)), () -> assertFalse(Xmesh.checkSameGeometries(m, other)),
                () -> assertFalse(Xmesh.isParticleGeometry(m, 1)), () -> assertEquals(1.0, Xmesh.getGeometryScale(m, 1)));
        register(m, 1, 0.125, newMesh(2), "g", 1, "m", 1);
        StubLog.clear();
        StubLog.setResult("Xmesh::checkSameGeometries", "true");
        StubLog.setResult("Xmesh::checkSameGeometry", "true");
        StubLog.setResult("Xmesh::isParticleGeometry", "true");
        StubLog.setResult("Xmesh::getSdim", "-2");
        StubLog.setResult("Xmesh::getNParticles", "2147483647");
        assertAll(() -> assertTrue(Xmesh.existGeom(m, 1)), () -> assertTrue(Xmesh.checkSameGeometries(m, other)),
                () -> assertTrue(Xmesh.checkSameGeometry(m, 1, other, 6)),
                () -> assertTrue(Xmesh.isParticleGeometry(m, 1)), () -> assertEquals(-2, Xmesh.getSdim(m, 1)),
                () -> assertEquals(Integer.MAX_VALUE, Xmesh.getNParticles(m, 1)),
                () -> assertEquals(0.125, Xmesh.getGeometryScale(m, 1)));
        assertCalls(call("existGeom", model, "1"), call("checkSameGeometries", model, otherModel),
                    call("checkSameGeometry", model, "1", otherModel, "6"), call("isParticleGeometry", model, "1"),
                    call("getSdim", model, "1"), call("getNParticles", model, "1"), call("getGeometryScale", model, "1"));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.checkSameGeometries(m, new CPointer()));
    }

    @Test
    void aFailedScaleIsOneWithTheExceptionPending() {
        CPointer m = newModel();
        register(m, 1, 4.0, newMesh(2), "g", 1, "m", 1);
        StubLog.failOn("Xmesh::getGeometryScale", "vnbase");
        assertArrayEquals(new double[] {1.0, 1}, XmeshFixture.callNumberedEntry("getGeometryScale", "double", m, 1));
        StubLog.failOn("Xmesh::getGeomSDimNames", "vnbase");
        assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("getGeomSDimNames", "array", m, 1));
    }

    @Test
    void namesAndFramesComeBackOneUnitPerCharacter() {
        CPointer m = newModel();
        XmeshFixture.setSDim(m, 2);
        CPointer props = newProp();
        String model = token(m, "xmesh");
        StubLog.clear();
        StubLog.setResult("Xmesh::getSpatialFrame", "sp\u00e9");
        StubLog.setResult("Xmesh::getReferenceFrame", "");
        StubLog.setResult("Xmesh::getHorder", "0.5,2,-1.25");
        assertAll(() -> assertArrayEquals(new String[] {"x", "y"}, Xmesh.getGeomSDimNames(m, 3)),
                () -> assertArrayEquals(new String[] {"x", "y"}, Xmesh.getGeomSDimNamesFrame(m, 3, "")),
                () -> assertArrayEquals(new String[] {"fr\u00e9_.x", "fr\u00e9_.y"},
                                        Xmesh.getGeomSDimNamesFrame(m, 3, "fr\u00e9\u0101")),
                () -> assertEquals("sp\u00e9", Xmesh.getSpatialFrame(m, 3)),
                () -> assertEquals("", Xmesh.getReferenceFrame(m, 4)),
                () -> assertArrayEquals(new String[] {"px", "py"}, Xmesh.getParticlePosNames(m)),
                () -> assertArrayEquals(new String[] {"x", "y"}, Xmesh.getDimNames(m, props)),
                () -> assertArrayEquals(new double[] {0.5, 2, -1.25}, Xmesh.getHorder(m)));
        String[] calls = StubLog.calls();
        assertAll(() -> assertEquals(call("getGeomSDimNames", model, "3", "\"\""), calls[0]),
                () -> assertEquals(calls[0], calls[1]),
                () -> assertEquals(call("getGeomSDimNames", model, "3", "\"fr\u00e9_\""), calls[2]),
                () -> assertEquals(call("xFindDofNames", model, "4"), calls[5]),
                () -> assertEquals(call("getDimNames", model, token(props, "prop")), calls[6]));
        StubLog.setResult("Xmesh::getHorder", "");
        assertArrayEquals(new double[0], Xmesh.getHorder(m));
    }

    // A model handle without model, and a missing other model, are refused before any call.
    @Test
    void handlesWithoutTheirObjectAreRefused() {
        CPointer m = newModel();
        CPointer empty = new CPointer();
        XmeshFixture.emptyModel(empty);
        Object[][] cases = {
            {"vnjutil", (Executable) () -> Xmesh.getGeomNums(new CPointer())},
            {"Xmesh", (Executable) () -> Xmesh.getGeomNums(empty)},
            {"Xmesh", (Executable) () -> Xmesh.checkSameGeometry(m, 1, empty, 1)},
            {"vnjutil", (Executable) () -> Xmesh.getDimNames(m, new CPointer())},
            {"vnjutil", (Executable) () -> Xmesh.setMesh(m, 1, new CPointer(), "t", 1, null)},
        };
        StubLog.clear();
        for (Object[] c : cases) assertFails("Internal_error_JNI", (String) c[0], null, "", (Executable) c[1]);
        assertCalls();
    }

    // The handles an entry of the guard table works on: a model with geometry 1 registered.
    private record Handles(CPointer m, CPointer other, CPointer geom, CPointer mesh, CPointer target, CPointer props) {
        static Handles make() {
            Handles h = new Handles(newModel(), newModel(), newGeom(), newMesh(2), newMesh(1), newProp());
            Xmesh.addGeometry(h.m, 1, h.geom, 1, h.mesh, true, null, null, "g", 1, "", "m", 1);
            return h;
        }
    }

    private static Arguments guardRow(String entry, String guard, Consumer<Handles> call) {
        return Arguments.of(entry, guard, call);
    }

    static Stream<Arguments> guards() {
        return Stream.of(
                guardRow("addGeometry", "exclusive", h -> Xmesh.addGeometry(h.m, 2, h.geom, 1, h.mesh, true, null, null, "g2", 2, "", "m2", 2)),
                guardRow("addUndefGeomTag", "exclusive", h -> Xmesh.addUndefGeomTag(h.m, 3, "u", 3)),
                guardRow("getGeomTagPairs", "exclusive", h -> Xmesh.getGeomTagPairs(h.m)),
                guardRow("getGeomNums", "shared", h -> Xmesh.getGeomNums(h.m)),
                guardRow("getGeomTags", "exclusive", h -> Xmesh.getGeomTags(h.m)),
                guardRow("getGeomNum", "exclusive", h -> Xmesh.getGeomNum(h.m, "g")),
                guardRow("setGeomMap", "exclusive", h -> Xmesh.setGeomMap(h.m, null)),
                guardRow("getGeomMap", "exclusive", h -> Xmesh.getGeomMap(h.m)),
                guardRow("getUsedMeshes", "exclusive", h -> Xmesh.getUsedMeshes(h.m, 1)),
                guardRow("setUseInteriorBnd", "exclusive", h -> Xmesh.setUseInteriorBnd(h.m, false)),
                guardRow("setMesh", "exclusive", h -> Xmesh.setMesh(h.m, 1, h.mesh, "m3", 3, null)),
                guardRow("getMesh", "shared", h -> Xmesh.getMesh(h.m, 1, 0, h.target)),
                guardRow("existGeom", "shared", h -> Xmesh.existGeom(h.m, 1)),
                guardRow("getGeom", "shared", h -> Xmesh.getGeom(h.m, 1, h.geom)),
                guardRow("getGeometryScale", "shared", h -> Xmesh.getGeometryScale(h.m, 1)),
                guardRow("getMeshGeom", "shared", h -> Xmesh.getMeshGeom(h.m, 1, h.target)),
                guardRow("checkSameGeometries", "shared", h -> Xmesh.checkSameGeometries(h.m, h.other)),
                guardRow("checkSameGeometry", "shared", h -> Xmesh.checkSameGeometry(h.m, 1, h.other, 1)),
                guardRow("getSdim", "shared", h -> Xmesh.getSdim(h.m, 1)),
                guardRow("getGeomSDimNames", "shared", h -> Xmesh.getGeomSDimNames(h.m, 1)),
                guardRow("getGeomSDimNamesFrame", "shared", h -> Xmesh.getGeomSDimNamesFrame(h.m, 1, "f")),
                guardRow("getSpatialFrame", "shared", h -> Xmesh.getSpatialFrame(h.m, 1)),
                guardRow("getReferenceFrame", "shared", h -> Xmesh.getReferenceFrame(h.m, 1)),
                guardRow("getParticlePosNames", "shared", h -> Xmesh.getParticlePosNames(h.m)),
                guardRow("getNParticles", "shared", h -> Xmesh.getNParticles(h.m, 1)),
                guardRow("isParticleGeometry", "shared", h -> Xmesh.isParticleGeometry(h.m, 1)),
                guardRow("addXDAttachment", "exclusive", h -> Xmesh.addXDAttachment(h.m, 1, 2, null, null)),
                guardRow("setPointsToAttach", "exclusive", h -> Xmesh.setPointsToAttach(h.m, 1, null)),
                guardRow("setExtraDimension", "exclusive", h -> Xmesh.setExtraDimension(h.m, 1, true)),
                guardRow("getDimNames", "shared", h -> Xmesh.getDimNames(h.m, h.props)),
                guardRow("getHorder", "shared", h -> Xmesh.getHorder(h.m)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("guards")
    void theOutsideOperationRunsUnderTheEntrysGuard(String entry, String guard, Consumer<Handles> call) {
        Handles handles = Handles.make();
        XmeshFixture.observeGuards(true);
        try {
            call.accept(handles);
            assertEquals(guard, XmeshFixture.observedGuard());
        } finally {
            XmeshFixture.observeGuards(false);
        }
    }

    @Test
    void sharedEntriesRunWhileAnExclusiveOneIsInProgressExclusiveOnesAreRefused() throws Throwable {
        CPointer m = newModel();
        register(m, 3, 1, newMesh(2), "g", 1, "m", 1);
        whileAnotherThreadIsInside(m, "Xmesh::setExtraDimension", () -> Xmesh.setExtraDimension(m, 3, true), () -> {
            StubLog.clear();
            assertArrayEquals(new int[] {3}, Xmesh.getGeomNums(m));
            VnNativeException.Level level = failure(() -> Xmesh.setGeomMap(m, new int[] {1}));
            assertAll(() -> assertEquals("Only_one_thread_allowed", level.message),
                    () -> assertCalls(call("getGeomNums", token(m, "xmesh"))));
        });
        assertArrayEquals(new int[0], Xmesh.getGeomMap(m));
    }
}
