package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.XEvalConstNative;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The constant evaluator behind its handle: made on a model with an optional parent, and its operations. */
class XEvalConstNativeTest extends NativeLayerTest {
    private static final String SOURCE = "XEvalConstNative";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newEvaluator(CPointer model, CPointer parent, String name) {
        CPointer evaluator = new CPointer();
        XEvalConstNative.create(evaluator, model, parent, name);
        return evaluator;
    }

    private static String token(CPointer evaluator) {
        return XmeshFixture.token(evaluator, "xevalconst");
    }

    private static List<String> callsOf(String op) {
        return Stream.of(StubLog.calls()).filter(c -> c.startsWith(op + "(")).collect(Collectors.toList());
    }

    @Test
    void createHandsTheModelAnEmptyOrTheGivenParentAndTheConvertedName() {
        CPointer m = newModel();
        String model = XmeshFixture.token(m, "xmesh");
        CPointer parent = newEvaluator(m, null, "p\u0101");
        assertEquals(List.of("XEvalConst::XEvalConst(" + token(parent) + ", " + model + ", null, \"p_\")"),
                     callsOf("XEvalConst::XEvalConst"));
        StubLog.clear();
        CPointer child = newEvaluator(m, parent, null);
        assertAll(() -> assertEquals(List.of("XEvalConst::XEvalConst(" + String.join(", ", token(child), model,
                                                                                       token(parent), "\"\"") + ")"),
                                     callsOf("XEvalConst::XEvalConst")),
                () -> assertEquals(3, XmeshFixture.owners(m, "xmesh")),
                () -> assertEquals(2, XmeshFixture.owners(parent, "xevalconst")),
                () -> assertEquals(1, XmeshFixture.owners(child, "xevalconst")));
        XEvalConstNative.cleanupWS(child);
        XEvalConstNative.cleanupWS(parent);
        assertEquals(1, XmeshFixture.owners(m, "xmesh"));
    }

    @Test
    void aParentLivesWhileAChildHoldsIt() {
        CPointer m = newModel();
        CPointer parent = newEvaluator(m, null, "p");
        String parentToken = token(parent);
        int watched = XmeshFixture.watch(parent, "xevalconst");
        CPointer child = newEvaluator(m, parent, "c");
        XEvalConstNative.cleanupWS(parent);
        assertTrue(XmeshFixture.alive(watched));
        StubLog.clear();
        XEvalConstNative.cleanupWS(child);
        assertFalse(XmeshFixture.alive(watched));
        assertTrue(List.of(StubLog.calls()).contains("XEvalConst::~XEvalConst(" + parentToken + ")"));
    }

    @Test
    void aModelHandleWithoutModelFailsAtALineOfItsOwnBeforeTheEvaluatorIsMade() {
        CPointer m = newModel();
        StubLog.failOn("XEvalConst::XEvalConst", "std");
        CPointer evaluator = new CPointer();
        VnNativeException.Level handled = failure(() -> XEvalConstNative.create(evaluator, m, null, "e"));
        CPointer empty = new CPointer();
        XmeshFixture.emptyModel(empty);
        StubLog.clear();
        VnNativeException.Level asserted = failure(() -> XEvalConstNative.create(evaluator, empty, null, "e"));
        assertAll(() -> assertEquals("Internal_error_file_processing", handled.message),
                () -> assertEquals("XEvalConst::XEvalConst", handled.detail),
                () -> assertEquals("TOLVEX_assertion_failure", asserted.message),
                () -> assertEquals(SOURCE, asserted.file), () -> assertEquals(SOURCE, handled.file),
                () -> assertNotEquals(handled.line, asserted.line),
                () -> assertEquals(0, StubLog.calls().length), () -> assertEquals(0, evaluator.peer));
    }

    @Test
    void handlesWithoutWorkspaceAreRefused() {
        CPointer m = newModel();
        CPointer parent = newEvaluator(m, null, "p");
        XEvalConstNative.cleanupWS(parent);
        CPointer evaluator = new CPointer();
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> XEvalConstNative.create(evaluator, m, parent, "c"));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> XEvalConstNative.create(evaluator, new CPointer(), null, "c"));
        assertEquals(0, StubLog.calls().length);
        assertEquals(0, evaluator.peer);
    }

    @Test
    void aSecondCreateIsRefusedTheFirstEvaluatorStaysAndTheNewOneDies() {
        CPointer m = newModel();
        CPointer evaluator = newEvaluator(m, null, "first");
        long first = XmeshFixture.address(evaluator, "xevalconst");
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> XEvalConstNative.create(evaluator, m, null, "second"));
        String[] calls = StubLog.calls();
        assertEquals(2, calls.length);
        String second = calls[0].substring(calls[0].indexOf('(') + 1, calls[0].indexOf(','));
        assertAll(() -> assertEquals(first, XmeshFixture.address(evaluator, "xevalconst")),
                () -> assertTrue(calls[0].startsWith("XEvalConst::XEvalConst("), calls[0]),
                () -> assertTrue(calls[0].endsWith(", \"second\")"), calls[0]),
                () -> assertEquals("XEvalConst::~XEvalConst(" + second + ")", calls[1]),
                () -> assertNotEquals(token(evaluator), second));
    }

    @Test
    void aFailingConstructorLeavesTheHandleEmptyWithTheFileKeys() {
        CPointer m = newModel();
        CPointer evaluator = new CPointer();
        StubLog.failOn("XEvalConst::XEvalConst", "bad_alloc");
        assertFails("Out_of_memory_file_processing", SOURCE, null, "", () -> XEvalConstNative.create(evaluator, m, null, "e"));
        assertEquals(0, evaluator.peer);
        assertEquals(1, XmeshFixture.owners(m, "xmesh"));
    }

    @Test
    void theOperationsHandTheirConvertedArgumentsInJavaOrder() {
        CPointer m = newModel();
        CPointer e = newEvaluator(m, null, "e");
        String t = token(e);
        CPointer a = newProp();
        CPointer b = newProp();
        Object[][] cases = {
            {(Executable) () -> XEvalConstNative.constEval(e, "x\u0101", a, b),
             "XEvalConst::constEval(" + String.join(", ", t, "\"x_\"", XmeshFixture.token(a, "prop"),
                                                      XmeshFixture.token(b, "prop")) + ")"},
            {(Executable) () -> XEvalConstNative.removeParameter(e, "p"), "XEvalConst::removeParameter(" + t + ", \"p\")"},
            {(Executable) () -> assertEquals(0, XEvalConstNative.addFunctions(e, new String[] {"f", "g"}, null)),
             "XEvalConst::addFunctions(" + t + ", [2: \"f\" \"g\"], [0:])"},
            {(Executable) () -> XEvalConstNative.removeFunctions(e, null), "XEvalConst::removeFunctions(" + t + ", [0:])"},
            {(Executable) () -> XEvalConstNative.addErrorFunction(e, "err", "body"),
             "XEvalConst::addErrorFunction(" + t + ", \"err\", \"body\")"},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            assertAll(() -> ((Executable) c[0]).execute());
            assertArrayEquals(new String[] {(String) c[1]}, StubLog.calls());
        }
    }

    @Test
    void addParameterReturnsTheFilledTableAnEmptyOneOrNullOnFailure() {
        CPointer e = newEvaluator(newModel(), null, "e");
        assertArrayEquals(new String[][] {{"p", "2*x"}}, XEvalConstNative.addParameter(e, "p", "2*x"));
        StubLog.setResult("XEvalConst::addParameter", "empty");
        assertArrayEquals(new String[0][], XEvalConstNative.addParameter(e, "q", "1"));
        StubLog.failOn("XEvalConst::addParameter", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callEvaluatorPair("addParameter", "array", e, "r", "1"));
    }

    @Test
    void addFunctionsReturnsZeroAlsoAfterAFailure() {
        CPointer e = newEvaluator(newModel(), null, "e");
        StubLog.failOn("XEvalConst::addFunctions", "vnbase");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callEvaluatorPair("addFunctions", "int", e, null, null));
        StubLog.failOn("XEvalConst::removeParameter", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "XEvalConst::removeParameter",
                    () -> XEvalConstNative.removeParameter(e, "p"));
        StubLog.failOn("XEvalConst::constEval", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "",
                    () -> XEvalConstNative.constEval(e, "1", newProp(), newProp()));
    }

    @Test
    void theRevisionCountsChangesAndPassesLargeValuesUnchanged() {
        CPointer e = newEvaluator(newModel(), null, "e");
        assertEquals(0, XEvalConstNative.getRevision(e));
        XEvalConstNative.removeParameter(e, "p");
        XEvalConstNative.addParameter(e, "p", "1");
        assertEquals(2, XEvalConstNative.getRevision(e));
        long large = (1L << 32) + 5;
        StubLog.setResult("XEvalConst::getRevision", Long.toString(large));
        assertEquals(large, XEvalConstNative.getRevision(e));
        StubLog.failOn("XEvalConst::getRevision", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("XEvalConstNative.getRevision", "long", e));
    }

    static Stream<Arguments> entries() {
        return Stream.of(
                Arguments.of("create", (Consumer<CPointer>) e -> newEvaluator(newModel(), e, "c")),
                Arguments.of("constEval", (Consumer<CPointer>) e -> XEvalConstNative.constEval(e, "1", newProp(), newProp())),
                Arguments.of("removeParameter", (Consumer<CPointer>) e -> XEvalConstNative.removeParameter(e, "p")),
                Arguments.of("addFunctions", (Consumer<CPointer>) e -> XEvalConstNative.addFunctions(e, null, null)),
                Arguments.of("removeFunctions", (Consumer<CPointer>) e -> XEvalConstNative.removeFunctions(e, null)),
                Arguments.of("addParameter", (Consumer<CPointer>) e -> XEvalConstNative.addParameter(e, "p", "1")),
                Arguments.of("getRevision", (Consumer<CPointer>) XEvalConstNative::getRevision),
                Arguments.of("addErrorFunction", (Consumer<CPointer>) e -> XEvalConstNative.addErrorFunction(e, "f", "b")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void everyEntryButCleanupHoldsTheSharedGuardAndRefusesAnEmptyEvaluator(String entry, Consumer<CPointer> call) {
        CPointer e = newEvaluator(newModel(), null, "e");
        XmeshFixture.observeGuards(true);
        try {
            call.accept(e);
            assertEquals("shared", XmeshFixture.observedGuard());
        } finally {
            XmeshFixture.observeGuards(false);
        }
        if (!"create".equals(entry)) {
            CPointer empty = new CPointer();
            XmeshFixture.emptyEvaluator(empty);
            assertFails("Internal_error_JNI", SOURCE, null, "", () -> call.accept(empty));
        }
    }

    @Test
    void cleanupRunsUnguardedMayBeRepeatedAndDestroysTheEvaluatorOnce() {
        CPointer e = newEvaluator(newModel(), null, "e");
        String t = token(e);
        StubLog.clear();
        XmeshFixture.observeGuards(true);
        try {
            XEvalConstNative.cleanupWS(e);
            assertEquals("none", XmeshFixture.observedGuard());
        } finally {
            XmeshFixture.observeGuards(false);
        }
        XEvalConstNative.cleanupWS(e);
        XEvalConstNative.cleanupWS(null);
        assertEquals(0, e.peer);
        assertEquals(List.of("XEvalConst::~XEvalConst(" + t + ")"), List.of(StubLog.calls()));
    }
}
