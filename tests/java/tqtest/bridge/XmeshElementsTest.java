package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.Arrays;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Element definitions, fields, settings, the extension steps and least-squares data of the model. */
class XmeshElementsTest extends NativeLayerTest {
    private static final String[] THREE = {"a", "b", "c"};
    private static final String OWN_MCASE_CHECK = "An int or a vector of ints.";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static String model(CPointer model) {
        return XmeshFixture.token(model, "xmesh");
    }

    private static String line(String op, String... arguments) {
        return op + "(" + String.join(", ", arguments) + ")";
    }

    private static int[] filled(int length) {
        int[] array = new int[length];
        Arrays.fill(array, -1);
        return array;
    }

    interface AddCall {
        void add(CPointer model, String[] specs, int[] result);
    }

    static Stream<Arguments> adds() {
        return Stream.of(Arguments.of("addElems", (AddCall) Xmesh::addElems),
                Arguments.of("addElemInit", (AddCall) Xmesh::addElemInit),
                Arguments.of("addElemReinit", (AddCall) (m, s, r) -> Xmesh.addElemReinit(m, s, r, new int[] {4}, 1)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("adds")
    void addedIndicesFillTheFrontOfTheCallersArray(String method, AddCall call) {
        CPointer m = newModel();
        call.add(m, new String[] {"x", "y"}, new int[2]);
        int[] result = filled(5);
        call.add(m, THREE, result);
        assertArrayEquals(new int[] {2, 3, 4, -1, -1}, result);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("adds")
    void noIndicesLeaveTheArrayUntouchedAndPassWithANullOrEmptyArray(String method, AddCall call) {
        CPointer m = newModel();
        StubLog.clear();
        int[] result = filled(3);
        call.add(m, new String[0], result);
        call.add(m, null, null);
        call.add(m, new String[0], new int[0]);
        assertArrayEquals(filled(3), result);
        assertEquals(3, StubLog.calls().length);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("adds")
    void aNullArrayForIndicesIsRefusedAfterTheModelWasCalledAndAShortOneLeavesTheBoundsException(
            String method, AddCall call) {
        CPointer m = newModel();
        StubLog.clear();
        assertFails("Internal_error_JNI", "Xmesh", null, "", () -> call.add(m, THREE, null));
        assertEquals(1, StubLog.calls().length);
        assertTrue(StubLog.calls()[0].startsWith("Xmesh::" + method + "("), StubLog.calls()[0]);
        int[] result = filled(2);
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> call.add(m, THREE, result));
        assertArrayEquals(filled(2), result);
        assertEquals(2, StubLog.calls().length);
    }

    @Test
    void reinitialisationReadsItsFourthParameterAndWritesOnlyItsThird() {
        CPointer m = newModel();
        StubLog.clear();
        int[] result = filled(3);
        int[] indices = {7, 8};
        Xmesh.addElemReinit(m, new String[] {"r", "s"}, result, indices, 9);
        assertArrayEquals(new int[] {0, 1, -1}, result);
        assertArrayEquals(new int[] {7, 8}, indices);
        assertArrayEquals(new String[] {line("Xmesh::addElemReinit", model(m), "[2: \"r\" \"s\"]", "[2: 7 8]", "9")},
                          StubLog.calls());
    }

    @Test
    void replacedDefinitionsAreReadBackAndAnIndexOutsideTheListFails() {
        CPointer m = newModel();
        Xmesh.addElems(m, THREE, new int[3]);
        Xmesh.replaceElems(m, new String[] {"B", "A"}, new int[] {1, 0});
        Xmesh.addElemInit(m, new String[] {"i", "j"}, new int[2]);
        Xmesh.replaceElemInit(m, new String[] {"J"}, new int[] {1});
        assertAll(() -> assertArrayEquals(new String[] {"A", "B", "c"}, Xmesh.getElems(m)),
                () -> assertArrayEquals(new String[] {"i", "J"}, Xmesh.getElemInit(m)));
        assertFails("Internal_error_xmesh_processing", "tqxmesh", null, "",
                    () -> Xmesh.replaceElems(m, new String[] {"z"}, new int[] {3}));
        assertFails("Internal_error_xmesh_processing", "tqxmesh", null, "",
                    () -> Xmesh.replaceElemInit(m, new String[] {"z"}, null));
        assertArrayEquals(new String[] {"A", "B", "c"}, Xmesh.getElems(m));
    }

    @Test
    void theGettersReturnTheModelsListsInOrderAndTheTwoComponentListsApart() {
        CPointer m = newModel();
        assertAll(() -> assertArrayEquals(new String[0], Xmesh.getElems(m)),
                () -> assertArrayEquals(new String[0], Xmesh.getMCaseTags(m)),
                () -> assertArrayEquals(new String[0][], Xmesh.getFieldCompNames(m)),
                () -> assertArrayEquals(new String[0][], Xmesh.getFieldCompNamesInternal(m)));
        String[][] pub = {{"u", "v"}, {}, {"w"}};
        String[][] internal = {{"u_int"}};
        Xmesh.setMCaseTags(m, new String[] {"t2", "t1"});
        Xmesh.setFieldNames(m, new String[] {"u", "p"});
        Xmesh.setFieldCompNames(m, pub);
        Xmesh.setFieldCompNamesInternal(m, internal);
        assertAll(() -> assertArrayEquals(new String[] {"t2", "t1"}, Xmesh.getMCaseTags(m)),
                () -> assertArrayEquals(new String[] {"u", "p"}, Xmesh.getFieldNames(m)),
                () -> assertArrayEquals(pub, Xmesh.getFieldCompNames(m)),
                () -> assertArrayEquals(internal, Xmesh.getFieldCompNamesInternal(m)));
    }

    @Test
    void theSettersHandTheirConvertedValuesInJavaOrder() {
        CPointer m = newModel();
        String t = model(m);
        CPointer props = newProp();
        Object[][] cases = {
            {(Executable) () -> Xmesh.setTimeNames(m, "t\u0101", new String[] {"t0", "t1"}),
             line("Xmesh::setTimeNames", t, "\"t_\"", "[2: \"t0\" \"t1\"]")},
            {(Executable) () -> Xmesh.setFieldCompNames(m, new String[][] {{"a"}, null, {}}),
             line("Xmesh::setFieldCompNames", t, "[3: [1: \"a\"] [0:] [0:]]")},
            {(Executable) () -> Xmesh.setFieldCompNamesInternal(m, null),
             line("Xmesh::setFieldCompNamesInternal", t, "[0:]")},
            {(Executable) () -> Xmesh.setResidMCase(m, 3, -7), line("Xmesh::setResidMCase", t, "3", "-7")},
            {(Executable) () -> Xmesh.setXmeshScopeDot(m, 5, "dot\u20ac"),
             line("Xmesh::setXmeshScopeDot", t, "5", "\"dot_\"")},
            {(Executable) () -> Xmesh.setReconstructions(m, null), line("Xmesh::setReconstructions", t, "\"\"")},
            {(Executable) () -> XmeshFixture.callFlagEntry("setSplitComplex", m, 2),
             line("Xmesh::setSplitComplex", t, "true")},
            {(Executable) () -> Xmesh.setSplitComplex(m, false), line("Xmesh::setSplitComplex", t, "false")},
            {(Executable) () -> Xmesh.getSolverMCase(m, props),
             line("Xmesh::getSolverMCase", t, XmeshFixture.token(props, "prop"))},
            {(Executable) () -> Xmesh.isVar(m, 2, "\u0100x"), line("Xmesh::isVar", t, "2", "\"_x\"")},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            assertAll(() -> ((Executable) c[0]).execute());
            assertArrayEquals(new String[] {(String) c[1]}, StubLog.calls());
        }
    }

    @Test
    void intAndBooleanResultsPassThroughUnchanged() {
        CPointer m = newModel();
        CPointer props = newProp();
        Xmesh.setResidMCase(m, 3, -7);
        Xmesh.setFieldNames(m, new String[] {"u"});
        assertAll(() -> assertEquals(-7, Xmesh.getResidMCase(m, 3)), () -> assertEquals(0, Xmesh.getResidMCase(m, 4)),
                () -> assertEquals(0, Xmesh.getSolverMCase(m, props)), () -> assertTrue(Xmesh.isVar(m, 1, "u")),
                () -> assertFalse(Xmesh.isVar(m, 1, "v")), () -> assertEquals(1, Xmesh.varExtend(m)),
                () -> assertFalse(Xmesh.meshExtendOK(m)));
        Prop.set(props, "mcase", new int[] {-4, 5});
        StubLog.setResult("Xmesh::varExtend", "-123456");
        Xmesh.meshExtend(m, newProp(), null, null);
        assertAll(() -> assertEquals(-4, Xmesh.getSolverMCase(m, props)),
                () -> assertEquals(-123456, Xmesh.varExtend(m)), () -> assertTrue(Xmesh.meshExtendOK(m)));
    }

    @Test
    void failuresGiveZeroFalseOrNullWithTheFramesKeys() {
        CPointer m = newModel();
        String[][] direct = {{"varExtend", "int", "varExtend"}, {"meshExtendOK", "boolean", "getMeshExtendOK"},
                             {"getElems", "array", "getElemSpecs"},
                             {"getFieldCompNamesInternal", "array", "getFieldCompNamesInternal"}};
        for (String[] c : direct) {
            StubLog.failOn("Xmesh::" + c[2], "std");
            assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry(c[0], c[1], m), c[0]);
        }
        StubLog.failOn("Xmesh::getResidMCase", "std");
        assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("getResidMCase", "int", m, 1));
        StubLog.failOn("Xmesh::isVar", "std");
        assertFails("Internal_error_xmesh_processing", "Xmesh", null, "Xmesh::isVar", () -> Xmesh.isVar(m, 1, "u"));
        StubLog.failOn("Xmesh::addElems", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", "Xmesh", null, "", () -> Xmesh.addElems(m, THREE, new int[3]));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.isVar(new CPointer(), 1, "u"));
        assertEquals(0, StubLog.calls().length);
    }

    static Stream<Arguments> guards() {
        return Stream.of(
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.replaceElems(m, null, null)),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getElems),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.addElemInit(m, null, null)),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.replaceElemInit(m, null, null)),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getElemInit),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.addElemReinit(m, null, null, null, 0)),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setTimeNames(m, "t", null)),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setMCaseTags(m, null)),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getMCaseTags),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setResidMCase(m, 1, 1)),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getFieldNames),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getFieldCompNames),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::getFieldCompNamesInternal),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setSplitComplex(m, true)),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setXmeshScopeDot(m, 1, "s")),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setReconstructions(m, "r")),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::varExtend),
                Arguments.of("exclusive", (Consumer<CPointer>) Xmesh::meshExtendOK),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.parseLSQFile(m, newProp(), newProp(), null)),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.getLSQtListsAndParams(m, newProp(), newProp())),
                Arguments.of("exclusive", (Consumer<CPointer>) m -> Xmesh.setGlobalPnamesAndValues(m, newProp())),
                Arguments.of("shared", (Consumer<CPointer>) m -> Xmesh.getResidMCase(m, 1)),
                Arguments.of("shared", (Consumer<CPointer>) m -> Xmesh.getSolverMCase(m, newProp())),
                Arguments.of("shared", (Consumer<CPointer>) m -> Xmesh.isVar(m, 1, "u")),
                Arguments.of("none", (Consumer<CPointer>) m -> Xmesh.addElems(m, null, null)),
                Arguments.of("none", (Consumer<CPointer>) m -> Xmesh.setFieldNames(m, null)),
                Arguments.of("none", (Consumer<CPointer>) m -> Xmesh.setFieldCompNames(m, null)),
                Arguments.of("none", (Consumer<CPointer>) m -> Xmesh.setFieldCompNamesInternal(m, null)),
                Arguments.of("none", (Consumer<CPointer>) m -> Xmesh.meshExtend(m, newProp(), null, null)));
    }

    @ParameterizedTest(name = "{index}: {0}")
    @MethodSource("guards")
    void theOutsideOperationRunsUnderTheEntrysGuard(String guard, Consumer<CPointer> call) {
        CPointer m = newModel();
        XmeshFixture.observeGuards(true);
        try {
            call.accept(m);
            assertEquals(guard, XmeshFixture.observedGuard());
        } finally {
            XmeshFixture.observeGuards(false);
        }
    }

    @Test
    void unguardedEntriesRunWhileAnExclusiveOneHoldsTheMarkAndAnExclusiveOneIsRefused() throws Throwable {
        CPointer m = newModel();
        XmeshGuardTest.whileAnotherThreadIsInside(m, "Xmesh::setMCaseTags",
                () -> Xmesh.setMCaseTags(m, new String[] {"held"}), () -> {
                    Xmesh.addElems(m, THREE, new int[3]);
                    Xmesh.setFieldNames(m, new String[] {"u"});
                    Xmesh.setFieldCompNames(m, new String[][] {{"u"}});
                    assertEquals("Only_one_thread_allowed",
                                 failure(() -> Xmesh.addElemInit(m, THREE, new int[3])).message);
                });
        assertArrayEquals(THREE, Xmesh.getElems(m));
        assertArrayEquals(new String[0], Xmesh.getElemInit(m));
    }

    // meshExtend.

    private static String[] meshExtendArguments() {
        for (String call : StubLog.calls()) {
            if (call.startsWith("Xmesh::meshExtend(")) {
                return call.substring("Xmesh::meshExtend(".length(), call.length() - 1).split(", ");
            }
        }
        throw new AssertionError("no meshExtend in " + Arrays.toString(StubLog.calls()));
    }

    @Test
    void theCheckedOptionsReachTheModelAndStayInTheCallersSet() {
        CPointer m = newModel();
        CPointer props = newProp();
        Prop.init(props, "mcase", 3);
        Xmesh.meshExtend(m, props, null, null);
        String[] arguments = meshExtendArguments();
        assertAll(() -> assertEquals(XmeshFixture.token(props, "prop"), arguments[2]),
                () -> assertEquals("\"int 1000\"", arguments[3]), () -> assertEquals("\"ints [1: 3]\"", arguments[4]),
                () -> assertTrue(Prop.got(props, "blocksize")), () -> assertEquals(1000, Prop.getInt(props, "blocksize")),
                () -> assertTrue(Prop.got(props, "mcase")), () -> assertTrue(Prop.isVectorInt(props, "mcase")),
                () -> assertArrayEquals(new int[] {3}, Prop.getVectorInt(props, "mcase")));
    }

    @Test
    void withoutMcaseTheSetKeepsAnEmptyEntryWithItsOwnCheck() {
        CPointer m = newModel();
        CPointer props = newProp();
        Prop.init(props, "blocksize", 64);
        Xmesh.meshExtend(m, props, null, null);
        String[] arguments = meshExtendArguments();
        assertAll(() -> assertEquals("\"int 64\"", arguments[3]), () -> assertEquals("\"not checked\"", arguments[4]),
                () -> assertFalse(Prop.got(props, "mcase")),
                () -> assertTrue(Arrays.asList(Prop.getPropNames(props)).contains("mcase")),
                () -> assertEquals(OWN_MCASE_CHECK, Prop.typeDescr(props, "mcase").strip()));
    }

    @Test
    void aRefusedMcaseFailsBeforeTheRunHandleIsReadOrTheModelCalled() {
        CPointer m = newModel();
        CPointer props = newProp();
        Prop.init(props, "mcase", "three");
        // Read as a run handle, a property handle would be refused.
        CPointer unread = newProp();
        StubLog.clear();
        VnNativeException.Level level = failure(() -> Xmesh.meshExtend(m, props, new Object(), unread));
        assertAll(() -> assertEquals("Invalid_property_value", level.message),
                () -> assertArrayEquals(new String[] {"Property_name", "mcase"}, level.parameters.get(0)),
                () -> assertArrayEquals(new String[] {"Property_value", "three"}, level.parameters.get(1)),
                () -> assertEquals("Valid_value", level.parameters.get(2)[0]),
                () -> assertEquals(OWN_MCASE_CHECK, level.parameters.get(2)[1].strip()),
                () -> assertEquals(0, StubLog.calls().length), () -> assertTrue(Prop.got(props, "blocksize")));
    }

    @Test
    void withoutARegisteredBlocksizeCheckTheCallFailsAndMcaseStaysUntouched() {
        CPointer m = newModel();
        CPointer props = newProp();
        Prop.init(props, "mcase", 3);
        String before = Prop.typeDescr(props, "mcase");
        StubLog.clear();
        XmeshFixture.removeCheck("blocksize");
        try {
            VnNativeException.Level level = failure(() -> Xmesh.meshExtend(m, props, null, null));
            assertAll(() -> assertEquals("Unknown_or_unsupported_property", level.message),
                    () -> assertArrayEquals(new String[] {"Property", "blocksize"}, level.parameters.get(0)),
                    () -> assertEquals(before, Prop.typeDescr(props, "mcase")),
                    () -> assertFalse(Prop.got(props, "mcase")), () -> assertEquals(0, StubLog.calls().length));
        } finally {
            XmeshFixture.registerIntCheck("blocksize", 1000);
        }
    }

    @Test
    void aRunHandleIsReboundToTheCallAndOtherwiseAFreshRunIsUsed() throws Exception {
        CPointer m = newModel();
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        // Started on another thread: only a rebound run reports through this thread's environment.
        // The recorder's lock, taken on both threads, orders the start before the call natively too.
        Thread starter = new Thread(() -> {
            VnRunnable.initRun(run, false, false);
            StubLog.clear();
        });
        starter.start();
        starter.join();
        StubLog.clear();
        String runToken = XmeshFixture.runToken(run);
        try {
            Xmesh.meshExtend(m, newProp(), new Object(), run);
            assertEquals(runToken, meshExtendArguments()[1]);
            assertEquals("Xmesh::meshExtend", VnRunnable.getRunInfoDescr(run)[0]);
            CPointer unstored = new CPointer();
            for (CPointer none : new CPointer[] {null, unstored}) {
                VnRunnable.setProgressMessage(run, "");
                StubLog.clear();
                Xmesh.meshExtend(m, newProp(), null, none);
                assertNotEquals(runToken, meshExtendArguments()[1]);
                assertEquals("", VnRunnable.getRunInfoDescr(run)[0]);
            }
        } finally {
            VnRunnable.cleanupWS(run);
        }
    }

    // Least-squares data and global parameters.

    interface LsqCall {
        void call(CPointer model, CPointer first, CPointer second);
    }

    static Stream<Arguments> lsqEntries() {
        return Stream.of(
                Arguments.of("parseLSQFile", 2,
                             (LsqCall) (m, a, b) -> Xmesh.parseLSQFile(m, a, b, new String[] {"f\u0101"}), ", [1: \"f_\"]"),
                Arguments.of("getLSQtListsAndParams", 2, (LsqCall) Xmesh::getLSQtListsAndParams, ""),
                Arguments.of("setGlobalPnamesAndValues", 1, (LsqCall) (m, a, b) -> Xmesh.setGlobalPnamesAndValues(m, a),
                             ""));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("lsqEntries")
    void theHandlesOwnPointersAreHandedAndASetPutIntoOneBecomesTheHandlesSet(String method, int handles,
                                                                             LsqCall call, String tail) {
        CPointer m = newModel();
        CPointer a = newProp();
        CPointer b = newProp();
        String own = String.join(", ", List.of(XmeshFixture.pointerToken(a, "prop"), XmeshFixture.pointerToken(b, "prop"))
                .subList(0, handles));
        StubLog.clear();
        call.call(m, a, b);
        assertArrayEquals(new String[] {"Xmesh::" + method + "(" + model(m) + ", " + own + tail + ")"}, StubLog.calls());

        CPointer target = handles == 2 ? b : a;
        long peer = target.peer;
        int watched = XmeshFixture.watch(target, "prop");
        long other = XmeshFixture.address(a, "prop");
        StubLog.setResult("Xmesh::" + method, Integer.toString(handles));
        call.call(m, a, b);
        assertAll(() -> assertEquals(peer, target.peer), () -> assertFalse(XmeshFixture.alive(watched)),
                () -> assertEquals(handles, Prop.getInt(target, "replaced")),
                () -> assertEquals(handles == 2, other == XmeshFixture.address(a, "prop")));
    }
}
