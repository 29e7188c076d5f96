package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newProp;
import static tqtest.bridge.XmeshPostTest.call;
import static tqtest.bridge.XmeshPostTest.freshModel;
import static tqtest.bridge.XmeshPostTest.locked;
import static tqtest.bridge.XmeshPostTest.model;
import static tqtest.bridge.XmeshPostTest.newPost;
import static tqtest.bridge.XmeshPostTest.own;
import static tqtest.bridge.XmeshPostTest.startedRun;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.PostInterp;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The post interpolator on an extended-mesh model: its making from a point matrix, its inputs and its evaluations. */
class PostInterpTest extends NativeLayerTest {
    private static final double[][] POINTS = {{1, 2, 3}, {4, 5, 6}};
    private static final String[] NAMES = {"u"};
    private static final String NAME_LIST = "[1: \"u\"]";

    private final List<CPointer> handles = new ArrayList<>();

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void releaseHandles() {
        handles.forEach(PostInterp::cleanupWS);
    }

    private CPointer interpolatorOn(CPointer model) {
        CPointer interp = new CPointer();
        handles.add(interp);
        PostInterp.createPostInterp(interp, model, newProp(), POINTS, 2, 3);
        StubLog.clear();
        return interp;
    }

    private static String interp(CPointer interp) {
        return XmeshFixture.token(interp, "postinterp");
    }

    private static List<String> calls() {
        return List.of(StubLog.calls());
    }

    static Stream<Arguments> pointMatrices() {
        return Stream.of(Arguments.of(POINTS, 2, 3, "2, 3, [6: 1 4 2 5 3 6]"),
                Arguments.of(POINTS, 2, 2, "2, 2, [4: 1 4 2 5]"),
                Arguments.of(new double[0][], 0, 5, "0, 5, [0:]"),
                Arguments.of(null, 0, 0, "0, 0, [0:]"));
    }

    // Column-major: element (i, j) is value j of Java row i.
    @ParameterizedTest(name = "{1} by {2}")
    @MethodSource("pointMatrices")
    void theModelReceivesTheColumnMajorMatrixAndTheHandleItsInterpolator(double[][] points, int rows, int columns,
            String matrix) {
        CPointer m = freshModel();
        CPointer props = newProp();
        CPointer interp = new CPointer();
        handles.add(interp);
        assertEquals("shared",
                XmeshFixture.guardSeenBy(() -> PostInterp.createPostInterp(interp, m, props, points, rows, columns)));
        assertAll(() -> assertEquals(List.of(call("Xmesh::createPostInterp", model(m), "0", own(props), matrix)),
                        calls()),
                () -> assertNotEquals(0, XmeshFixture.address(interp, "postinterp")),
                () -> assertEquals(1, XmeshFixture.owners(interp, "postinterp")));
    }

    @Test
    void aSecondMakingIntoTheHandleFailsAndKeepsTheFirstInterpolator() {
        CPointer m = freshModel();
        CPointer interp = interpolatorOn(m);
        long first = XmeshFixture.address(interp, "postinterp");
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> PostInterp.createPostInterp(interp, m, newProp(), POINTS, 2, 3));
        assertAll(() -> assertEquals(first, XmeshFixture.address(interp, "postinterp")),
                () -> assertEquals(1, XmeshFixture.owners(interp, "postinterp")));
    }

    static Stream<Arguments> refusedMatrices() {
        return Stream.of(Arguments.of(POINTS, 3, 3, "Illegal_number_of_rows"),
                Arguments.of(POINTS, 1, 3, "Illegal_number_of_rows"),
                Arguments.of(null, 2, 3, "Illegal_number_of_rows"),
                Arguments.of(null, -1, 0, "Illegal_number_of_rows"),
                Arguments.of(new double[][] {{1, 2, 3}, {4, 5}}, 2, 2, "Irregular_number_of_columns"),
                Arguments.of(POINTS, 2, 4, "Irregular_number_of_columns"),
                Arguments.of(POINTS, 2, -1, "Irregular_number_of_columns"),
                Arguments.of(new double[0][], 0, -1, "Irregular_number_of_columns"));
    }

    @ParameterizedTest(name = "{1} by {2}: {3}")
    @MethodSource("refusedMatrices")
    void aMisshapenMatrixIsRefusedWithNothingCalledAndTheHandleUnchanged(double[][] points, int rows, int columns,
            String key) {
        CPointer m = freshModel();
        CPointer interp = new CPointer();
        VnNativeException.Level level =
                failure(() -> PostInterp.createPostInterp(interp, m, newProp(), points, rows, columns));
        assertAll(() -> assertEquals(key, level.message), () -> assertEquals(List.of(), calls()),
                () -> assertEquals(0, interp.peer));
    }

    @Test
    void pointsAndVariablesReachTheInterpolatorWithoutGuard() {
        CPointer i = interpolatorOn(freshModel());
        CPointer post = newPost();
        String data = XmeshFixture.token(post, "postdata");
        StubLog.clear();
        assertEquals("none", XmeshFixture.guardSeenBy(() -> PostInterp.setPoints(i, post)));
        assertEquals("none", XmeshFixture.guardSeenBy(() -> PostInterp.setVar(i, "v\u0101r", post)));
        assertEquals(List.of(call("PostInterp::setPoints", interp(i), data, "1", "5000"),
                call("PostInterp::setVar", interp(i), "\"v_r\"", data)), calls());
    }

    // The scratch solution is the one made for the call, and it ends after the lock.
    private static void assertEvaluated(CPointer m, CPointer i, CPointer props, CPointer post, String cancel,
            String run) {
        List<String> calls = calls();
        assertEquals(6, calls.size(), calls::toString);
        String made = calls.get(1);
        assertTrue(made.startsWith("FullSol::FullSol("), made);
        String scratch = made.substring("FullSol::FullSol(".length(), made.length() - 1);
        String data = XmeshFixture.token(post, "postdata");
        assertEquals(List.of(call("PostInterp::setCancel", interp(i), cancel), made, "XmeshLock+(" + model(m) + ", 1)",
                call("PostInterp::eval", interp(i), "1", NAME_LIST, own(props), scratch, data, run),
                "XmeshLock-(" + model(m) + ", 1)", call("FullSol::~FullSol", scratch)), calls);
    }

    @Test
    void evaluationWithARunHandleHandsTheRunsCancelAddressAndTheReboundRun() throws Exception {
        CPointer m = freshModel();
        CPointer i = interpolatorOn(m);
        CPointer props = newProp();
        CPointer post = newPost();
        CPointer run = startedRun();
        try {
            StubLog.clear();
            assertEquals("shared",
                    XmeshFixture.guardSeenBy(() -> PostInterp.eval(i, NAMES, props, post, new Object(), run)));
            assertEvaluated(m, i, props, post, XmeshFixture.cancelToken(run), XmeshFixture.runToken(run));
            assertEquals("PostInterp::eval", VnRunnable.getRunInfoDescr(run)[0]);

            // Without a run: a fresh run, a null cancel address, the runnable ignored.
            for (CPointer none : new CPointer[] {null, new CPointer()}) {
                VnRunnable.setProgressMessage(run, "");
                StubLog.clear();
                PostInterp.eval(i, NAMES, props, post, new Object(), none);
                String evaluated = calls().get(3);
                String fresh = evaluated.substring(evaluated.lastIndexOf(", ") + 2, evaluated.length() - 1);
                assertNotEquals(XmeshFixture.runToken(run), fresh);
                assertEvaluated(m, i, props, post, "null", fresh);
                assertEquals("", VnRunnable.getRunInfoDescr(run)[0]);
            }
        } finally {
            VnRunnable.cleanupWS(run);
        }
    }

    interface Jacobian {
        void call(CPointer interp, String[] names, CPointer first, CPointer second);
    }

    static Stream<Arguments> jacobians() {
        return Stream.of(Arguments.of("evalJac", (Jacobian) PostInterp::evalJac),
                Arguments.of("evalJac2", (Jacobian) PostInterp::evalJac2));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("jacobians")
    void jacobiansClearTheCancelAddressAndRunUnderTheLock(String method, Jacobian jacobian) throws Exception {
        CPointer m = freshModel();
        CPointer i = interpolatorOn(m);
        CPointer a = newProp();
        CPointer b = newProp();
        CPointer run = startedRun();
        try {
            PostInterp.eval(i, NAMES, newProp(), newPost(), new Object(), run);
            StubLog.clear();
            assertEquals("shared", XmeshFixture.guardSeenBy(() -> jacobian.call(i, NAMES, a, b)));
            List<String> expected = new ArrayList<>();
            expected.add(call("PostInterp::setCancel", interp(i), "null"));
            expected.addAll(locked(m, call("PostInterp::" + method, interp(i), "1", NAME_LIST, own(a), own(b))));
            assertEquals(expected, calls());
        } finally {
            VnRunnable.cleanupWS(run);
        }
    }

    static Stream<Arguments> failures() {
        List<Arguments> cases = new ArrayList<>();
        String[][] kinds = {{"std", "Internal_error_xmesh_processing"}, {"bad_alloc", "Out_of_memory_xmesh_processing"}};
        for (String op : new String[] {"eval", "evalJac", "evalJac2"}) {
            for (String[] kind : kinds) {
                cases.add(Arguments.of(op, kind[0], kind[1]));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("failures")
    void aFailedEvaluationCarriesTheAreaKeyAndReleasesTheLock(String op, String kind, String key) {
        CPointer m = freshModel();
        CPointer i = interpolatorOn(m);
        Executable evaluation = switch (op) {
            case "eval" -> () -> PostInterp.eval(i, NAMES, newProp(), newPost(), null, null);
            case "evalJac" -> () -> PostInterp.evalJac(i, NAMES, newProp(), newProp());
            default -> () -> PostInterp.evalJac2(i, NAMES, newProp(), newProp());
        };
        StubLog.failOn("PostInterp::" + op, kind);
        VnNativeException.Level level = failure(evaluation);
        assertAll(() -> assertEquals(key, level.message), () -> assertEquals("PostInterp", level.file),
                () -> assertTrue(calls().contains("XmeshLock-(" + model(m) + ", 1)"), calls()::toString),
                () -> assertFalse(Xmesh.isLocked(m)));
    }

    // The interpolator keeps its model alive; freeing the handle frees both.
    @Test
    void cleanupFreesTheInterpolatorAndMayBeRepeated() {
        CPointer m = freshModel();
        CPointer i = interpolatorOn(m);
        int interpolator = XmeshFixture.watch(i, "postinterp");
        int xmesh = XmeshFixture.watch(m, "xmesh");
        Xmesh.cleanupWS(m);
        assertTrue(XmeshFixture.alive(xmesh));
        assertDoesNotThrow(() -> {
            PostInterp.cleanupWS(i);
            PostInterp.cleanupWS(i);
            PostInterp.cleanupWS(new CPointer());
            PostInterp.cleanupWS(null);
        });
        assertAll(() -> assertEquals(0, i.peer), () -> assertFalse(XmeshFixture.alive(interpolator)),
                () -> assertFalse(XmeshFixture.alive(xmesh)));
    }

    // Evaluations on interpolators of one model from several threads: the model lock lets one in at a time.
    @Test
    void concurrentEvaluationsOfOneModelHoldItsLockOneAtATime() throws Exception {
        CPointer m = freshModel();
        List<CPointer> interpolators = new ArrayList<>();
        for (int k = 0; k < 4; ++k) {
            interpolators.add(interpolatorOn(m));
        }
        List<Runnable> work = new ArrayList<>();
        for (CPointer i : interpolators) {
            work.add(() -> {
                CPointer props = newProp();
                CPointer post = newPost();
                for (int n = 0; n < 50; ++n) {
                    PostInterp.eval(i, NAMES, props, post, null, null);
                    PostInterp.evalJac(i, NAMES, props, props);
                }
            });
        }
        StubLog.clear();
        Together.run(work, 60);
        List<String> calls = calls();
        long evaluations = calls.stream().filter(c -> c.startsWith("PostInterp::eval")).count();
        List<String> locks = calls.stream().filter(c -> c.startsWith("XmeshLock")).toList();
        assertAll(() -> assertEquals(4 * 50 * 2, evaluations), () -> assertEquals(2 * evaluations, locks.size()),
                () -> assertTrue(locks.stream().allMatch(c -> c.endsWith(", 1)")), locks::toString),
                () -> assertTrue(calls.stream().filter(c -> c.startsWith("PostInterp::eval"))
                        .allMatch(c -> c.contains(", 1, [1: ")), "evaluated unlocked"),
                () -> assertFalse(Xmesh.isLocked(m)));
    }
}
