package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Assembly, solution mapping and the counts of the model: option checks, locks and results. */
class XmeshAssemblyTest extends NativeLayerTest {
    // The keys in the order the entries check them, with whether the check supplies the default.
    private static final String[] MAP_KEYS = {"assemtol", "blocksize", "cachepattern", "complexfun", "complex",
        "domwise", "gmap", "hashsize", "matherr", "mcase", "mcasesrc", "assempara", "solcomp"};
    private static final boolean[] MAP_DEFAULTS = {true, true, true, true, true, false, true, true, true, false,
        false, true, true};
    private static final String[] SOR_KEYS = {"assemtol", "blocksize", "hashsize", "mcase", "assempara", "solcomp"};
    private static final boolean[] SOR_DEFAULTS = {true, true, true, false, true, true};

    // A name that the registry knows and no check of these entries accepts.
    @BeforeAll
    static void registerForeignOption() {
        XmeshFixture.registerIntCheck("nokey", 0);
    }

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static String tok(CPointer handle, String kind) {
        return XmeshFixture.token(handle, kind);
    }

    private static String line(String op, String... arguments) {
        return op + "(" + String.join(", ", arguments) + ")";
    }

    // The two assembly entries with options, on a model of their own; the result set is the second.
    static Stream<Arguments> checkedEntries() {
        BiConsumer<CPointer, CPointer> map = (options, result) -> Xmesh.xMapSolJac(newModel(), newModel(), options,
                result);
        BiConsumer<CPointer, CPointer> sor = (options, result) -> Xmesh.xSORVecMatrix(newModel(), options, result);
        return Stream.of(Arguments.of("xMapSolJac", map, MAP_KEYS, MAP_DEFAULTS),
                Arguments.of("xSORVecMatrix", sor, SOR_KEYS, SOR_DEFAULTS));
    }

    // A value that the key's registered check refuses.
    private static void putRefused(CPointer options, String key) {
        if (key.equals("domwise") || key.equals("solcomp")) {
            Prop.init(options, key, 3);
        } else {
            Prop.init(options, key, "refused");
        }
    }

    private static boolean locked() {
        return Arrays.stream(StubLog.calls()).anyMatch(call -> call.startsWith("XmeshLock+"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("checkedEntries")
    void theKeysAreCheckedInTheTablesOrderBeforeAnyLock(String entry, BiConsumer<CPointer, CPointer> call,
                                                        String[] keys, boolean[] defaults) {
        for (int i = 0; i + 1 < keys.length; i++) {
            CPointer options = newProp();
            putRefused(options, keys[i]);
            putRefused(options, keys[i + 1]);
            StubLog.clear();
            VnNativeException.Level level = failure(() -> call.accept(options, newProp()));
            String key = keys[i];
            assertAll(key, () -> assertEquals("Invalid_property_value", level.message),
                    () -> assertArrayEquals(new String[] {"Property_name", key}, level.parameters.get(0)),
                    () -> assertFalse(locked()));
        }
    }

    // A key checked with its default fails without a registration even when the set lacks it.
    @ParameterizedTest(name = "{0}")
    @MethodSource("checkedEntries")
    void theDefaultFlagsAreTheTables(String entry, BiConsumer<CPointer, CPointer> call, String[] keys,
                                     boolean[] defaults) {
        try {
            for (int i = 0; i < keys.length; i++) {
                XmeshFixture.registerSolverChecks();
                XmeshFixture.removeCheck(keys[i]);
                StubLog.clear();
                if (defaults[i]) {
                    String key = keys[i];
                    VnNativeException.Level level = failure(() -> call.accept(newProp(), newProp()));
                    assertAll(key, () -> assertEquals("Unknown_or_unsupported_property", level.message),
                            () -> assertArrayEquals(new String[] {"Property", key}, level.parameters.get(0)),
                            () -> assertFalse(locked()));
                } else {
                    call.accept(newProp(), newProp());
                }
            }
        } finally {
            XmeshFixture.registerSolverChecks();
        }
    }

    private static String[] operationArguments(String op) {
        for (String call : StubLog.calls()) {
            if (call.startsWith(op + "(")) {
                return call.substring(op.length() + 1, call.length() - 1).split(", ");
            }
        }
        throw new AssertionError("no " + op + " in " + Arrays.toString(StubLog.calls()));
    }

    @Test
    void anEmptySetReachesTheOperationsWithTheDefaultsAndWithoutTheCases() {
        CPointer options = newProp();
        Xmesh.xMapSolJac(newModel(), newModel(), options, newProp());
        String[] map = operationArguments("Xmesh::xMapSolJac");
        assertAll(() -> assertEquals("\"double 9.9999999999999998e-13\"", map[4]),
                () -> assertEquals("\"not checked\"", map[5]), () -> assertEquals("\"not checked\"", map[6]),
                () -> assertEquals("on", Prop.getString(options, "cachepattern")),
                () -> assertEquals("off", Prop.getString(options, "complex")),
                () -> assertEquals(0, Prop.getInt(options, "hashsize")),
                () -> assertEquals(1000, Prop.getInt(options, "blocksize")),
                () -> assertFalse(Prop.got(options, "gmap")), () -> assertFalse(Prop.got(options, "domwise")));
        Xmesh.xSORVecMatrix(newModel(), newProp(), newProp());
        String[] sor = operationArguments("Xmesh::xSORVecMatrix");
        assertAll(() -> assertEquals("\"double 9.9999999999999998e-13\"", sor[3]),
                () -> assertEquals("\"not checked\"", sor[4]));
    }

    static Stream<Arguments> domwiseValues() {
        return Stream.of(Arguments.of(null, true), Arguments.of(new String[0], true),
                Arguments.of(new String[] {"auto", "off", "on"}, true), Arguments.of(new String[] {"on", "none"}, false),
                Arguments.of(new String[] {"Auto"}, false));
    }

    @ParameterizedTest
    @MethodSource("domwiseValues")
    void domwiseHoldsOnlyAutoOnAndOff(String[] value, boolean passes) {
        CPointer options = newProp();
        if (value != null) {
            Prop.init(options, "domwise", value);
        }
        // A refused later key shows that the value test runs before it.
        Prop.init(options, "gmap", "refused");
        VnNativeException.Level level = failure(() -> Xmesh.xMapSolJac(newModel(), newModel(), options, newProp()));
        if (passes) {
            assertEquals("Invalid_property_value", level.message);
            return;
        }
        assertAll(() -> assertEquals("Property_Domwise_has_illegal_value", level.message),
                () -> assertEquals("Xmesh", level.file), () -> assertTrue(level.parameters.isEmpty()),
                () -> assertFalse(locked()));
    }

    // Each entry with options on one model; "nokey" unknown to every check.
    static Stream<Arguments> entriesWithOptions() {
        return Stream.of(
                Arguments.of("Xmesh::xMapSolJac",
                        (Consumer<CPointer>) options -> Xmesh.xMapSolJac(newModel(), newModel(), options, newProp())),
                Arguments.of("Xmesh::xSORVecMatrix",
                        (Consumer<CPointer>) options -> Xmesh.xSORVecMatrix(newModel(), options, newProp())),
                Arguments.of("Xmesh::assemInit",
                        (Consumer<CPointer>) options -> Xmesh.assemInit(newModel(), options, newSolution())));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entriesWithOptions")
    void anUnknownKeyFailsBeforeTheLockAndTheOperation(String op, Consumer<CPointer> call) {
        CPointer options = newProp();
        Prop.init(options, "nokey", 1);
        StubLog.clear();
        VnNativeException.Level level = failure(() -> call.accept(options));
        assertAll(() -> assertEquals("Unknown_or_unsupported_property", level.message),
                () -> assertArrayEquals(new String[] {"Property", "nokey"}, level.parameters.get(0)),
                () -> assertFalse(locked()),
                () -> assertTrue(Arrays.stream(StubLog.calls()).noneMatch(c -> c.startsWith(op + "("))));
    }

    @Test
    void xMapSolJacLocksTheModelThenTheOtherAndReleasesInReverse() {
        CPointer m = newModel();
        CPointer other = newModel();
        CPointer options = newProp();
        StubLog.clear();
        Xmesh.xMapSolJac(m, other, options, newProp());
        String[] calls = StubLog.calls();
        String mt = tok(m, "xmesh");
        String ot = tok(other, "xmesh");
        assertEquals(List.of(line("XmeshLock+", mt, "1"), line("XmeshLock+", ot, "1"),
                line("Xmesh::xMapSolJac", mt, "1", "false", tok(options, "prop"), "\"double 9.9999999999999998e-13\"",
                        "\"not checked\"", "\"not checked\"", ot, "1"),
                line("XmeshLock-", ot, "1"), line("XmeshLock-", mt, "1")), List.of(calls));
        StubLog.clear();
        Xmesh.xMapSolJac(m, m, newProp(), newProp());
        String[] twice = StubLog.calls();
        assertAll(() -> assertEquals(line("XmeshLock+", mt, "2"), twice[1]),
                () -> assertTrue(twice[2].endsWith(", " + mt + ", 2)")),
                () -> assertEquals(line("XmeshLock-", mt, "1"), twice[4]), () -> assertFalse(Xmesh.isLocked(m)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("checkedEntries")
    void theMatrixReplacesAnEarlierValueAsTheOperationLeftIt(String entry, BiConsumer<CPointer, CPointer> call) {
        CPointer result = newProp();
        Prop.set(result, "T", 5);
        Prop.set(result, "other", 6);
        call.accept(newProp(), result);
        assertArrayEquals(new long[] {0, 0}, XmeshFixture.sparseShape(result, "T"));
        StubLog.setResult("Xmesh::" + entry, "3,4");
        call.accept(newProp(), result);
        assertAll(() -> assertArrayEquals(new long[] {3, 4}, XmeshFixture.sparseShape(result, "T")),
                () -> assertEquals(6, Prop.getInt(result, "other")));
    }

    @Test
    void theColumnIndicesBecomeARealVectorOrStayAsTheyWere() {
        CPointer result = newProp();
        CPointer m = newModel();
        StubLog.setResult("Xmesh::xSORVecMatrix.colind", "4,-1,7");
        Xmesh.xSORVecMatrix(m, newProp(), result);
        assertArrayEquals(new double[] {4, -1, 7}, XmeshFixture.realVector(result, "colind"));
        StubLog.clear();
        StubLog.setResult("Xmesh::xSORVecMatrix", "2,2");
        Xmesh.xSORVecMatrix(m, newProp(), result);
        assertAll(() -> assertArrayEquals(new double[] {4, -1, 7}, XmeshFixture.realVector(result, "colind")),
                () -> assertArrayEquals(new long[] {2, 2}, XmeshFixture.sparseShape(result, "T")));
        StubLog.setResult("Xmesh::xSORVecMatrix.colind", "");
        Xmesh.xSORVecMatrix(m, newProp(), result);
        assertArrayEquals(new double[0], XmeshFixture.realVector(result, "colind"));
    }

    @Test
    void theColumnIndicesOfThousandsOfElementsArriveInOrder() {
        int[] values = IntStream.range(0, 5000).map(i -> i * 7 - 9000).toArray();
        StubLog.setResult("Xmesh::xSORVecMatrix.colind",
                String.join(",", Arrays.stream(values).mapToObj(Integer::toString).toArray(String[]::new)));
        CPointer result = newProp();
        Xmesh.xSORVecMatrix(newModel(), newProp(), result);
        assertArrayEquals(Arrays.stream(values).asDoubleStream().toArray(), XmeshFixture.realVector(result, "colind"));
    }

    @Test
    void assemInitChecksThenCallsUnderTheLockWithTheSolution() {
        CPointer m = newModel();
        CPointer options = newProp();
        CPointer solution = newSolution();
        StubLog.clear();
        Xmesh.assemInit(m, options, solution);
        String mt = tok(m, "xmesh");
        String ot = tok(options, "prop");
        assertEquals(List.of(line("Xmesh::assemInitCheck", ot), line("XmeshLock+", mt, "1"),
                line("Xmesh::assemInit", mt, "1", ot, "\"double 9.9999999999999998e-13\"", tok(solution, "solution")),
                line("XmeshLock-", mt, "1")), List.of(StubLog.calls()));
    }

    // Each assembly entry with the operation that fails in it and its keys.
    static Stream<Arguments> assemblyFailures() {
        List<Arguments> rows = new ArrayList<>();
        String[][] entries = {{"Xmesh::assemInit", "asseminit"}, {"Xmesh::xMapSolJac", "xmapsoljac"},
            {"Xmesh::xSORVecMatrix", "xSORVecMatrix"}};
        for (String[] entry : entries) {
            rows.add(Arguments.of(entry[0], "bad_alloc", "Out_of_memory_" + entry[1], ""));
            rows.add(Arguments.of(entry[0], "std", "Internal_error_" + entry[1], entry[0]));
            rows.add(Arguments.of(entry[0], "other", "Internal_error_" + entry[1], ""));
        }
        return rows.stream();
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("assemblyFailures")
    void failuresCarryTheEntrysKeysAndReleaseTheLocks(String op, String kind, String key, String detail) {
        CPointer m = newModel();
        CPointer other = newModel();
        StubLog.failOn(op, kind);
        Runnable call = switch (op) {
            case "Xmesh::assemInit" -> () -> Xmesh.assemInit(m, newProp(), newSolution());
            case "Xmesh::xMapSolJac" -> () -> Xmesh.xMapSolJac(m, other, newProp(), newProp());
            default -> () -> Xmesh.xSORVecMatrix(m, newProp(), newProp());
        };
        assertFails(key, "Xmesh", null, detail, call::run);
        assertAll(() -> assertFalse(Xmesh.isLocked(m)), () -> assertFalse(Xmesh.isLocked(other)));
        Xmesh.setDofVersion(m, 2);
        assertEquals(2, Xmesh.getDofVersion(m));
    }

    @Test
    void theCountsPassThroughAndGetNDofsPassesFalse() {
        CPointer m = newModel();
        StubLog.setResult("Xmesh::getNDofs", "11");
        StubLog.setResult("Xmesh::getNStateDofs", "-3");
        StubLog.setResult("Xmesh::getNExplEvents", "4");
        StubLog.setResult("Xmesh::getNImplEvents", "5");
        assertAll(() -> assertEquals(11, Xmesh.getNDofs(m, 7)), () -> assertEquals(-3, Xmesh.getNStateDofs(m, -2)),
                () -> assertEquals(4, Xmesh.getNExplEvents(m)), () -> assertEquals(5, Xmesh.getNImplEvents(m)));
        String mt = tok(m, "xmesh");
        assertAll(() -> assertTrue(List.of(StubLog.calls()).contains(line("Xmesh::getNDofs", mt, "7", "false"))),
                () -> assertTrue(List.of(StubLog.calls()).contains(line("Xmesh::getNStateDofs", mt, "-2"))));
        assertArrayEquals(new int[0], Xmesh.getNDofsAll(m));
        XmeshFixture.setNGdof(m, new int[] {3, 0, 9});
        int[] counts = Xmesh.getNDofsAll(m);
        counts[0] = 99;
        assertArrayEquals(new int[] {3, 0, 9}, Xmesh.getNDofsAll(m));
    }

    @Test
    void failedCountsGiveZeroAndNull() {
        CPointer m = newModel();
        for (String method : new String[] {"getNDofs", "getNStateDofs"}) {
            StubLog.setResult("Xmesh::" + method, "8");
            StubLog.failOn("Xmesh::" + method, "std");
            assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry(method, "int", m, 1), method);
        }
        for (String method : new String[] {"getNExplEvents", "getNImplEvents"}) {
            StubLog.setResult("Xmesh::" + method, "8");
            StubLog.failOn("Xmesh::" + method, "bad_alloc");
            assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry(method, "int", m), method);
        }
        StubLog.failOn("Xmesh::getNGdof", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("getNDofsAll", "array", m));
        StubLog.failOn("Xmesh::getNGdof", "std");
        assertFails("Internal_error_xmesh_processing", "Xmesh", null, "Xmesh::getNGdof", () -> Xmesh.getNDofsAll(m));
    }

    static Stream<Arguments> guards() {
        return Stream.of(Arguments.of("assemInit", "exclusive", (Consumer<CPointer>) m -> Xmesh.assemInit(m, newProp(),
                newSolution())),
                Arguments.of("xMapSolJac", "exclusive",
                        (Consumer<CPointer>) m -> Xmesh.xMapSolJac(m, m, newProp(), newProp())),
                Arguments.of("xSORVecMatrix", "exclusive",
                        (Consumer<CPointer>) m -> Xmesh.xSORVecMatrix(m, newProp(), newProp())),
                Arguments.of("getNDofs", "shared", (Consumer<CPointer>) m -> Xmesh.getNDofs(m, 0)),
                Arguments.of("getNStateDofs", "exclusive", (Consumer<CPointer>) m -> Xmesh.getNStateDofs(m, 0)),
                Arguments.of("getNDofsAll", "shared", (Consumer<CPointer>) Xmesh::getNDofsAll),
                Arguments.of("getNExplEvents", "shared", (Consumer<CPointer>) Xmesh::getNExplEvents),
                Arguments.of("getNImplEvents", "shared", (Consumer<CPointer>) Xmesh::getNImplEvents));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("guards")
    void theOperationRunsUnderTheEntrysGuard(String entry, String guard, Consumer<CPointer> call) {
        CPointer m = newModel();
        assertEquals(guard, XmeshFixture.guardSeenBy(() -> call.accept(m)));
    }

    @Test
    void emptyHandlesAreRefusedBeforeAnyOperation() {
        CPointer m = newModel();
        CPointer empty = new CPointer();
        StubLog.clear();
        assertEquals("Internal_error_JNI", failure(() -> Xmesh.xMapSolJac(m, m, newProp(), empty)).message);
        assertEquals("Internal_error_JNI", failure(() -> Xmesh.assemInit(m, newProp(), empty)).message);
        assertNull(XmeshFixture.sparseShape(newProp(), "T"));
        assertEquals(0, StubLog.calls().length);
    }
}
