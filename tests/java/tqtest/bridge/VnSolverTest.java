package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.solver.OptimRunnable;
import com.tolvex.nativejni.solver.VnSolver;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The solver drivers: guard, run binding, option checks, model lock and temporary database. */
class VnSolverTest extends NativeLayerTest {
    private static final long WAIT_SECONDS = 120;

    /** A driver entry called with every handle a row may take; rows without some ignore them. */
    interface Entry {
        void call(Object runnable, CPointer run, CPointer model, CPointer options, CPointer second, CPointer solution);
    }

    /** One row of the driver table. */
    record Driver(String name, Entry entry, String check, boolean checkGetsRun, boolean model, boolean solution,
                  boolean database, String outOfMemory, String internalError) {
        @Override
        public String toString() {
            return name;
        }
    }

    static final List<Driver> DRIVERS = List.of(
            new Driver("femStatic", VnSolver::femStatic, "femStaticCheck", true, true, true, true,
                    "Out_of_memory_in_stationary_solver", "Internal_error_in_stationary_solver"),
            new Driver("femEig", VnSolver::femEig, "femEigCheck", true, true, true, true,
                    "Out_of_memory_in_eigenvalue_solver", "Internal_error_in_eigenvalue_solver"),
            new Driver("femTime", VnSolver::femTime, "femTimeCheck", true, true, true, true,
                    "Out_of_memory_in_time-dependent_solver", "Internal_error_in_time-dependent_solver"),
            new Driver("femCmbSol", VnSolver::femCmbSol, "femCmbSolCheck", true, true, true, false,
                    "Out_of_memory_in_combine_solutions_solver", "Internal_error_in_combine_solutions_solver"),
            new Driver("femOptim", VnSolver::femOptim, "femOptimCheck", true, true, true, false,
                    "Out_of_memory_in_optimization", "Internal_error_optim"),
            new Driver("Assemble", (r, h, m, o, s, sol) -> VnSolver.assemble(r, h, m, o, s), "AssembleCheck", false,
                    true, false, false, "Out_of_memory_during_assembly", "Internal_error_during_assembly"),
            new Driver("femState", (r, h, m, o, s, sol) -> VnSolver.femState(r, h, m, o, s), "femStateCheck", true,
                    true, false, false, "Out_of_memory_in_state-space_export", "Internal_error_in_state-space_export"),
            new Driver("femAwe", VnSolver::femAwe, "femAweCheck", true, true, true, false,
                    "Out_of_memory_in_AWE_solver", "Internal_error_in_AWE_solver"),
            new Driver("femFFT", VnSolver::femFFT, "femFFTCheck", true, true, true, false,
                    "Out_of_memory_in_FFT_solver", "Internal_error_in_FFT_solver"),
            new Driver("femModal", VnSolver::femModal, "femModalCheck", true, true, true, false,
                    "Out_of_memory_in_modal_solver", "Internal_error_in_modal_solver"),
            new Driver("vnNull", (r, h, m, o, s, sol) -> VnSolver.vnnull(r, h, o, s), "vnNullCheck", false, false,
                    false, false, "Out_of_memory_during_constraint_handling",
                    "Internal_error_during_constraint_handling"),
            new Driver("solutionMerge", VnSolver::solutionMerge, "solutionMergeCheck", true, true, true, true,
                    "Out_of_memory_in_solutionmerge_solver", "Internal_error_in_solutionmerge_solver"));

    static Stream<Driver> drivers() {
        return DRIVERS.stream();
    }

    /** The handles of one driver call. */
    static final class Call {
        final Object runnable = new Object();
        final CPointer run = new CPointer();
        final CPointer model = newModel();
        final CPointer options = newProp();
        final CPointer second = newProp();
        final CPointer solution = newSolution();

        // The run is started on another thread, so that only a rebound run reports through the
        // caller's environment. The recorder's lock, taken on both threads, orders the start first.
        Call() {
            VnRunnable.createRunInfo(run);
            Thread starter = new Thread(() -> {
                VnRunnable.initRun(run, false, false);
                StubLog.calls();
            });
            starter.start();
            try {
                starter.join();
            } catch (InterruptedException e) {
                throw new AssertionError(e);
            }
            StubLog.calls();
        }

        void on(Driver driver) {
            driver.entry().call(runnable, run, model, options, second, solution);
        }

        void release() {
            VnRunnable.cleanupWS(run);
            Xmesh.cleanupWS(model);
        }
    }

    private final List<Call> calls = new ArrayList<>();

    private Call newCall() {
        Call call = new Call();
        calls.add(call);
        return call;
    }

    // Names that the registry knows and no driver's check accepts.
    @BeforeAll
    static void registerForeignOptions() {
        XmeshFixture.registerIntCheck("aaunknown", 0);
        XmeshFixture.registerIntCheck("zzunknown", 0);
    }

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void releaseCalls() {
        XmeshFixture.releaseKeptDatabases();
        calls.forEach(Call::release);
        StubLog.clear();
    }

    private static String line(String op, String... arguments) {
        return op + "(" + String.join(", ", arguments) + ")";
    }

    private static String tok(CPointer handle, String kind) {
        return XmeshFixture.token(handle, kind);
    }

    private static List<String> log() {
        return List.of(StubLog.calls());
    }

    private static String checkLine(Driver driver, Call call) {
        String options = tok(call.options, "prop");
        return driver.checkGetsRun() ? line(driver.check(), XmeshFixture.runToken(call.run), options)
                : line(driver.check(), options);
    }

    // The token of the database the log shows made, or none.
    private static String databaseToken() {
        for (String call : StubLog.calls()) {
            if (call.startsWith("TempDbsHandle::TempDbsHandle(")) {
                return call.substring("TempDbsHandle::TempDbsHandle(".length(), call.indexOf(','));
            }
        }
        return null;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("drivers")
    void theCheckRunsBeforeTheLockAndTheDriverGetsItsRowUnderIt(Driver driver) {
        Call call = newCall();
        Prop.init(call.options, "tol", 1e-3);
        Prop.init(call.options, "maxiter", 5);
        StubLog.clear();
        call.on(driver);
        String run = XmeshFixture.runToken(call.run);
        String model = tok(call.model, "xmesh");
        String database = databaseToken();
        List<String> arguments = new ArrayList<>(List.of(run));
        if (driver.model()) {
            arguments.add(model);
        }
        arguments.add(tok(call.options, "prop"));
        arguments.add(tok(call.second, "prop"));
        if (driver.solution()) {
            arguments.add(tok(call.solution, "solution"));
        }
        if (driver.database()) {
            arguments.add(database);
            arguments.add("2");
        }
        List<String> expected = new ArrayList<>(List.of(checkLine(driver, call)));
        if (driver.model()) {
            expected.add(line("XmeshLock+", model, "1"));
        }
        if (driver.database()) {
            expected.add(line("TempDbsHandle::TempDbsHandle", database, model));
        }
        expected.add(line(driver.name(), arguments.toArray(String[]::new)));
        if (driver.database()) {
            expected.add(line("TempDbsHandle::~TempDbsHandle", database));
        }
        if (driver.model()) {
            expected.add(line("XmeshLock-", model, "1"));
        }
        assertEquals(expected, log());
        String message = driver.checkGetsRun() ? driver.check() : "";
        assertAll(() -> assertEquals(message, VnRunnable.getRunInfoDescr(call.run)[0]),
                () -> assertTrue(Prop.got(call.options, "tol")), () -> assertFalse(Xmesh.isLocked(call.model)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("drivers")
    void theCheckAndTheDriverHoldTheExclusiveGuard(Driver driver) {
        Call call = newCall();
        assertEquals("exclusive", XmeshFixture.guardSeenBy(() -> call.on(driver)));
        StubLog.failOn(driver.check(), "vnbase");
        assertEquals("exclusive",
                XmeshFixture.guardSeenBy(() -> assertStubFailure(driver.check(), () -> call.on(driver))));
    }

    static Stream<Arguments> driverFailures() {
        return drivers().flatMap(driver -> Stream.of(Arguments.of(driver, "bad_alloc", driver.outOfMemory(), ""),
                Arguments.of(driver, "std", driver.internalError(), driver.name()),
                Arguments.of(driver, "other", driver.internalError(), "")));
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("driverFailures")
    void aFailingDriverGivesItsKeysAndReleasesEverything(Driver driver, String kind, String key, String detail) {
        Call call = newCall();
        StubLog.failOn(driver.name(), kind);
        assertFails(key, "VnSolver", null, detail, () -> call.on(driver));
        List<String> log = log();
        String database = databaseToken();
        if (driver.database()) {
            assertEquals(line("TempDbsHandle::~TempDbsHandle", database), log.get(log.size() - 2));
        }
        if (driver.model()) {
            assertEquals(line("XmeshLock-", tok(call.model, "xmesh"), "1"), log.get(log.size() - 1));
        }
        StubLog.clear();
        call.on(driver);
        assertTrue(log().contains(checkLine(driver, call)));
    }

    // The check's own failure, or an option it does not know: no lock, no database, no driver.
    private static void assertOnlyTheCheckRan(Driver driver, Call call) {
        assertEquals(List.of(checkLine(driver, call)), log());
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("drivers")
    void unknownOptionsAreNamedTogetherBeforeTheLock(Driver driver) {
        Call call = newCall();
        Prop.init(call.options, "aaunknown", 1);
        Prop.init(call.options, "maxiter", 2);
        Prop.init(call.options, "zzunknown", 3);
        StubLog.clear();
        VnNativeException.Level level = failure(() -> call.on(driver));
        assertAll(() -> assertEquals("Unknown_or_unsupported_property", level.message),
                () -> assertArrayEquals(new String[] {"Property", "aaunknown zzunknown"}, level.parameters.get(0)));
        assertOnlyTheCheckRan(driver, call);
        Prop.remove(call.options, "zzunknown");
        StubLog.clear();
        assertArrayEquals(new String[] {"Property", "aaunknown"}, failure(() -> call.on(driver)).parameters.get(0));
        Prop.remove(call.options, "aaunknown");
        StubLog.clear();
        StubLog.failOn(driver.check(), "std");
        assertFails(driver.internalError(), "VnSolver", null, driver.check(), () -> call.on(driver));
        assertOnlyTheCheckRan(driver, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("drivers")
    void aRunHandleWithoutRunIsRefusedBeforeTheCheck(Driver driver) {
        Call call = newCall();
        CPointer noRun = new CPointer();
        StubLog.clear();
        assertEquals("Internal_error_JNI", failure(() -> driver.entry().call(call.runnable, noRun, call.model,
                call.options, call.second, call.solution)).message);
        assertEquals(List.of(), log());
    }

    @Test
    void aDriverThatKeepsItsDatabaseKeepsItAlivePastTheLock() {
        Call call = newCall();
        Driver femStatic = DRIVERS.get(0);
        StubLog.setResult("femStatic", "keep");
        call.on(femStatic);
        String database = databaseToken();
        List<String> log = log();
        assertAll(() -> assertEquals(line("XmeshLock-", tok(call.model, "xmesh"), "1"), log.get(log.size() - 1)),
                () -> assertFalse(log.contains(line("TempDbsHandle::~TempDbsHandle", database))));
        StubLog.clear();
        XmeshFixture.releaseKeptDatabases();
        assertEquals(List.of(line("TempDbsHandle::~TempDbsHandle", database)), log());
    }

    @Test
    void whileADriverRunsASecondIsRefusedAndSharedEntriesRun() throws Exception {
        Call running = newCall();
        Call refused = newCall();
        Driver femStatic = DRIVERS.get(0);
        CPointer first = newProp();
        CPointer second = newProp();
        StubLog.setResult("Xmesh::getNDofs", "12");
        List<String> inside = new ArrayList<>();
        XmeshFixture.callBackOnDriver("femStatic", () -> {
            try {
                Together.run(List.of(() -> assertEquals("Only_one_thread_allowed",
                                failure(() -> refused.on(femStatic)).message),
                        () -> OptimRunnable.paramOptimSolver(first, second),
                        () -> assertEquals(12, Xmesh.getNDofs(running.model, 1))), WAIT_SECONDS);
            } catch (InterruptedException e) {
                throw new AssertionError(e);
            }
            inside.addAll(log());
        });
        running.on(femStatic);
        assertAll(() -> assertTrue(inside.contains(line("paramOptimSolver", tok(first, "prop"), tok(second, "prop")))),
                () -> assertFalse(inside.contains(checkLine(femStatic, refused))),
                () -> assertTrue(log().contains(line("XmeshLock-", tok(running.model, "xmesh"), "1"))));
    }

    @Test
    void paramOptimSolverRunsUnderTheSharedGuardWithItsOwnKeys() {
        CPointer first = newProp();
        CPointer second = newProp();
        Prop.init(first, "aaunknown", 1);
        assertEquals("shared", XmeshFixture.guardSeenBy(() -> OptimRunnable.paramOptimSolver(first, second)));
        assertEquals(List.of(line("paramOptimSolver", tok(first, "prop"), tok(second, "prop"))), log());
        StubLog.failOn("paramOptimSolver", "std");
        assertFails("Internal_error_in_optimization_solver", "OptimRunnable", null, "paramOptimSolver",
                () -> OptimRunnable.paramOptimSolver(first, second));
        StubLog.failOn("paramOptimSolver", "bad_alloc");
        assertFails("Out_of_memory_in_optimization_solver", "OptimRunnable", null, "",
                () -> OptimRunnable.paramOptimSolver(first, second));
    }
}
