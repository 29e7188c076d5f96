package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.NativeModelEntityProvider;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Post evaluation on the extended-mesh model, its temporary databases and constants, spline approximation and edge chains. */
class XmeshPostTest extends NativeLayerTest {
    private static final String[] NAMES = {"u", "v"};
    private static final String NAME_LIST = "[2: \"u\" \"v\"]";

    private final List<CPointer> runs = new ArrayList<>();

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void releaseRuns() {
        runs.forEach(VnRunnable::cleanupWS);
    }

    /** A new model, the log cleared after its making. */
    static CPointer freshModel() {
        CPointer model = XmeshModelTest.newModel();
        StubLog.clear();
        return model;
    }

    static CPointer newPost() {
        CPointer post = new CPointer();
        XmeshFixture.putPostData(post);
        return post;
    }

    /**
     * A run handle whose run was started on another thread, so that only a run rebound to the call
     * reports through the caller's environment; the recorder's lock orders the start first. The
     * caller frees it.
     */
    static CPointer startedRun() throws InterruptedException {
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        Thread starter = new Thread(() -> {
            VnRunnable.initRun(run, false, false);
            StubLog.calls();
        });
        starter.start();
        starter.join();
        StubLog.calls();
        return run;
    }

    private CPointer trackedRun() throws InterruptedException {
        CPointer run = startedRun();
        runs.add(run);
        return run;
    }

    static String model(CPointer model) {
        return XmeshFixture.token(model, "xmesh");
    }

    static String own(CPointer props) {
        return XmeshFixture.pointerToken(props, "prop");
    }

    private static String set(CPointer props) {
        return XmeshFixture.token(props, "prop");
    }

    private static String post(CPointer post) {
        return XmeshFixture.token(post, "postdata");
    }

    static String call(String op, String... arguments) {
        return op + "(" + String.join(", ", arguments) + ")";
    }

    static List<String> locked(CPointer model, String call) {
        return List.of("XmeshLock+(" + model(model) + ", 1)", call, "XmeshLock-(" + model(model) + ", 1)");
    }

    private static String progressOf(CPointer run) {
        return VnRunnable.getRunInfoDescr(run)[0];
    }

    /** The five evaluations that take a run, called with the run handle, and how each records its call. */
    private interface RunEntry {
        void call(CPointer run);
    }

    private record Evaluation(String op, RunEntry entry, String arguments) {}

    private List<Evaluation> runEvaluations(CPointer m, CPointer a, CPointer b, CPointer d, Object runnable) {
        String lists = NAME_LIST + ", " + NAME_LIST;
        String zeros = "[1: 0], [0:], [2: 0 0]";
        return List.of(
                new Evaluation("Xmesh::postEval", run -> Xmesh.postEval(m, NAMES, a, d, runnable, run),
                        String.join(", ", NAME_LIST, own(a), post(d), "2")),
                new Evaluation("Xmesh::postParticlePlot", run -> Xmesh.postParticlePlot(m, a, d, runnable, run),
                        String.join(", ", own(a), post(d), "2")),
                new Evaluation("Xmesh::postMinMax",
                        run -> Xmesh.postMinMax(m, NAMES, NAMES, a, new double[1], new double[0], new double[2],
                                runnable, run),
                        String.join(", ", lists, own(a), zeros)),
                new Evaluation("Xmesh::postInt", run -> Xmesh.postInt(m, NAMES, a, b, runnable, run),
                        String.join(", ", NAME_LIST, own(a), own(b))),
                new Evaluation("Xmesh::postSum", run -> Xmesh.postSum(m, NAMES, a, b, runnable, run),
                        String.join(", ", NAME_LIST, own(a), own(b))));
    }

    // Post data is handed as a copy of the handle's pointer: one more owner during the call.
    @Test
    void theEvaluationsHandTheirArgumentsAndTheBoundRunUnderTheModelLock() throws Exception {
        CPointer m = freshModel();
        CPointer a = newProp();
        CPointer b = newProp();
        CPointer d = newPost();
        CPointer run = trackedRun();
        String runToken = XmeshFixture.runToken(run);
        for (Evaluation e : runEvaluations(m, a, b, d, new Object())) {
            VnRunnable.setProgressMessage(run, "");
            StubLog.clear();
            e.entry().call(run);
            assertAll(e.op(),
                    () -> assertEquals(locked(m, call(e.op(), model(m), "1", e.arguments(), runToken)),
                            List.of(StubLog.calls())),
                    () -> assertEquals(e.op(), progressOf(run)),
                    () -> assertEquals(1, XmeshFixture.owners(d, "postdata")));
        }
        StubLog.clear();
        Xmesh.postCoord(m, a, b);
        assertEquals(locked(m, call("Xmesh::postCoord", model(m), "1", own(a), own(b))), List.of(StubLog.calls()));
    }

    @Test
    void withoutARunInTheRunHandleAFreshRunIsUsedAndTheRunnableIgnored() throws Exception {
        CPointer m = freshModel();
        CPointer run = trackedRun();
        String runToken = XmeshFixture.runToken(run);
        CPointer unstored = new CPointer();
        for (Evaluation e : runEvaluations(m, newProp(), newProp(), newPost(), new Object())) {
            for (CPointer none : new CPointer[] {null, unstored}) {
                VnRunnable.setProgressMessage(run, "");
                StubLog.clear();
                e.entry().call(none);
                String[] calls = StubLog.calls();
                assertEquals(3, calls.length, e.op());
                String recorded = calls[1];
                String runArgument = recorded.substring(recorded.lastIndexOf(", ") + 2, recorded.length() - 1);
                assertAll(e.op(), () -> assertTrue(recorded.startsWith(e.op() + "(")),
                        () -> assertNotEquals(runToken, runArgument), () -> assertEquals("", progressOf(run)));
            }
        }
    }

    // Read as a run handle, a property handle is refused: the run is read before the model is locked.
    @Test
    void theRunHandleIsReadBeforeTheModelIsLocked() {
        CPointer m = freshModel();
        CPointer notARun = newProp();
        for (Evaluation e : runEvaluations(m, newProp(), newProp(), newPost(), new Object())) {
            StubLog.clear();
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> e.entry().call(notARun));
            assertArrayEquals(new String[0], StubLog.calls(), e.op());
        }
        assertFalse(Xmesh.isLocked(m));
    }

    @Test
    void theEntriesRunUnderTheirGuards() {
        CPointer m = freshModel();
        Object[][] cases = {
            {"shared", (Runnable) () -> Xmesh.postEval(m, NAMES, newProp(), newPost(), null, null)},
            {"shared", (Runnable) () -> Xmesh.postCoord(m, newProp(), newProp())},
            {"shared", (Runnable) () -> Xmesh.postParticlePlot(m, newProp(), newPost(), null, null)},
            {"shared", (Runnable) () -> Xmesh.postMinMax(m, NAMES, NAMES, newProp(), new double[1], new double[1],
                    new double[1], null, null)},
            {"shared", (Runnable) () -> Xmesh.postInt(m, NAMES, newProp(), newProp(), null, null)},
            {"shared", (Runnable) () -> Xmesh.postSum(m, NAMES, newProp(), newProp(), null, null)},
            {"none", (Runnable) () -> Xmesh.createTempDatabase(m)},
            {"none", (Runnable) () -> Xmesh.disposeTempDatabase(m, 1)},
            {"none", (Runnable) () -> Xmesh.setTempExpr(m, 1, "a", "b")},
            {"exclusive", (Runnable) () -> Xmesh.createSplineApproximation(m, newProp(), newProp())},
            {"none", (Runnable) () -> Xmesh.decomposeEdgesToChainsN(null, null, false)},
        };
        for (Object[] c : cases) {
            assertEquals(c[0], XmeshFixture.guardSeenBy((Runnable) c[1]));
        }
    }

    // The model's next lock release calls back into Java, which runs callback.
    private static void callBackAtUnlock(CPointer model, Runnable callback) {
        CPointer provider = new CPointer();
        NativeModelEntityProvider.create(provider, callback);
        Xmesh.setNativeModelEntityProvider(model, provider);
        NativeModelEntityProvider.cleanupWS(provider);
        XmeshFixture.callBackOnNext("XmeshLock-");
    }

    // A vector left shorter than its array leaves the further elements; one left longer fills the
    // array and no more.
    @Test
    void theMinMaxArraysReceiveTheVectorsBeforeTheModelIsUnlocked() {
        CPointer m = freshModel();
        CPointer props = newProp();
        double[] minima = {9, 9, 9};
        double[] maxima = {8, 8};
        double[] third = {7};
        List<double[]> atUnlock = new ArrayList<>();
        callBackAtUnlock(m, () -> atUnlock.addAll(List.of(minima.clone(), maxima.clone(), third.clone())));
        StubLog.clear();
        StubLog.setResult("Xmesh::postMinMax.1", "1.5");
        StubLog.setResult("Xmesh::postMinMax.2", "-1,2,3,4");
        StubLog.setResult("Xmesh::postMinMax.3", "0.25");
        Xmesh.postMinMax(m, NAMES, new String[] {"w"}, props, minima, maxima, third, null, null);
        String recorded = StubLog.calls()[1];
        String expected = call("Xmesh::postMinMax", model(m), "1", NAME_LIST, "[1: \"w\"]", own(props),
                "[3: 0 0 0], [2: 0 0], [1: 0]");
        assertAll(() -> assertTrue(recorded.startsWith(expected.substring(0, expected.length() - 1)), recorded),
                () -> assertArrayEquals(new double[] {1.5, 9, 9}, minima),
                () -> assertArrayEquals(new double[] {-1, 2}, maxima),
                () -> assertArrayEquals(new double[] {0.25}, third),
                () -> assertEquals(3, atUnlock.size()),
                () -> assertArrayEquals(minima, atUnlock.get(0)), () -> assertArrayEquals(maxima, atUnlock.get(1)),
                () -> assertArrayEquals(third, atUnlock.get(2)));
    }

    @Test
    void threeEmptyArraysGiveThreeEmptyVectors() {
        CPointer m = freshModel();
        CPointer props = newProp();
        Xmesh.postMinMax(m, null, null, props, new double[0], new double[0], new double[0], null, null);
        String expected = call("Xmesh::postMinMax", model(m), "1", "[0:], [0:]", own(props), "[0:], [0:], [0:]");
        assertTrue(StubLog.calls()[1].startsWith(expected.substring(0, expected.length() - 1)), StubLog.calls()[1]);
    }

    @Test
    void aNullMinMaxArrayIsRefusedBeforeTheModelIsLockedOrCalled() {
        CPointer m = freshModel();
        double[] kept = {5};
        for (int k = 0; k < 3; ++k) {
            double[][] arrays = {kept, kept, kept};
            arrays[k] = null;
            StubLog.clear();
            assertFails("Internal_error_JNI", "Xmesh", null, "",
                    () -> Xmesh.postMinMax(m, NAMES, NAMES, newProp(), arrays[0], arrays[1], arrays[2], null, null));
            assertArrayEquals(new String[0], StubLog.calls());
        }
        assertArrayEquals(new double[] {5}, kept);
    }

    @Test
    void aFailedMinMaxCallLeavesTheArraysUntouchedAndTheModelUnlocked() {
        CPointer m = freshModel();
        double[] minima = {1, 2};
        double[] maxima = {3};
        double[] third = {4, 5, 6};
        StubLog.setResult("Xmesh::postMinMax.1", "10,20");
        StubLog.failOn("Xmesh::postMinMax", "std");
        VnNativeException.Level level =
                failure(() -> Xmesh.postMinMax(m, NAMES, NAMES, newProp(), minima, maxima, third, null, null));
        assertAll(() -> assertEquals("Internal_error_xmesh_processing", level.message),
                () -> assertEquals("Xmesh", level.file), () -> assertEquals("Xmesh::postMinMax", level.detail),
                () -> assertArrayEquals(new double[] {1, 2}, minima), () -> assertArrayEquals(new double[] {3}, maxima),
                () -> assertArrayEquals(new double[] {4, 5, 6}, third),
                () -> assertEquals("XmeshLock-(" + model(m) + ", 1)", StubLog.calls()[2]),
                () -> assertFalse(Xmesh.isLocked(m)));
    }

    @Test
    void theTemporaryDatabasesAndConstantsPassTheirValuesUnchanged() {
        CPointer m = freshModel();
        StubLog.setResult("Xmesh::createTempDatabase", "-42");
        assertEquals(-42, Xmesh.createTempDatabase(m));
        Xmesh.disposeTempDatabase(m, 17);
        // The number comes first in Java and last to the model; a unit above 255 becomes "_".
        Xmesh.setTempExpr(m, 3, "name", "v\u0101lue");
        assertEquals(List.of(call("Xmesh::createTempDatabase", model(m)), call("Xmesh::disposeTempDatabase", model(m), "17"),
                call("Xmesh::xSetConst", model(m), "\"name\"", "\"v_lue\"", "3")), List.of(StubLog.calls()));

        StubLog.failOn("Xmesh::createTempDatabase", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("createTempDatabase", "int", m));
    }

    @Test
    void theSplineApproximationHandsTheTwoSetsUnderTheModelLock() {
        CPointer m = freshModel();
        CPointer a = newProp();
        CPointer b = newProp();
        Xmesh.createSplineApproximation(m, a, b);
        assertEquals(locked(m, call("Xmesh::createSplineApproximation", model(m), "1", set(a), set(b))),
                List.of(StubLog.calls()));
    }

    @Test
    void theEdgePairsComeBackAsTwoRows() {
        Object[][] cases = {
            {new int[] {1, 3}, new int[] {2, 4}, true, new int[][] {{1, 3}, {2, 4}}, "[2: 1 3], [2: 2 4], true"},
            {new int[0], new int[0], false, new int[][] {{}, {}}, "[0:], [0:], false"},
            {null, null, true, new int[][] {{}, {}}, "[0:], [0:], true"},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            int[][] rows = Xmesh.decomposeEdgesToChainsN((int[]) c[0], (int[]) c[1], (boolean) c[2]);
            assertAll(Arrays.toString((int[]) c[0]), () -> assertArrayEquals((int[][]) c[3], rows),
                    () -> assertEquals(List.of("Xmesh::decomposeEdgesToChains(0, 0, " + c[4] + ")"),
                            List.of(StubLog.calls())));
        }
        StubLog.failOn("Xmesh::decomposeEdgesToChains", "std");
        assertArrayEquals(new long[] {0, 1},
                XmeshFixture.callPairEntry("decomposeEdgesToChainsN", new int[] {1}, new int[] {2}, true));
    }

    @Test
    void anEmptyPostDataHandleIsRefusedBeforeTheModelIsLocked() {
        CPointer m = freshModel();
        assertAll(() -> assertFails("Internal_error_JNI", "vnjutil", null, "",
                        () -> Xmesh.postEval(m, NAMES, newProp(), new CPointer(), null, null)),
                () -> assertFails("Internal_error_JNI", "vnjutil", null, "",
                        () -> Xmesh.postParticlePlot(m, newProp(), new CPointer(), null, null)));
        assertArrayEquals(new String[0], StubLog.calls());
    }
}
