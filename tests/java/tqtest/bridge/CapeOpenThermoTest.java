package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.CapeOpenThermo;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The thermodynamics workspace and its entries, each handing its Java arguments to one member of the component. */
class CapeOpenThermoTest extends NativeLayerTest {
    private static final String SOURCE = "capeopenthermojni";
    /** A text with a character above U+00FF: a narrow text records it as "_", a wide one keeps it. */
    private static final String T = "a\u00e9\u0100";
    private static final String NARROW = "\"a\u00e9_\"";
    private static final String WIDE = "\"a\\u00E9\\u0100\"";

    private final List<CPointer> handles = new ArrayList<>();

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        handles.forEach(CapeOpenThermo::cleanupWS);
    }

    private CPointer handle() {
        CPointer handle = new CPointer();
        handles.add(handle);
        return handle;
    }

    /** A handle with a new component, the log cleared after its construction. */
    private CPointer thermo() {
        CPointer handle = handle();
        CapeOpenThermo.create(handle, true);
        StubLog.clear();
        return handle;
    }

    private static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }

    /** An entry: the line it records (%t the component's token), the result canned for its member, the call and what Java gets. */
    record Entry(String line, String canned, Function<CPointer, Object> call, Object result) {
        String op() {
            return line.substring(0, line.indexOf('('));
        }

        String lineFor(CPointer handle) {
            return line.contains("%t") ? line.replace("%t", ThermoFixture.token(handle)) : line;
        }

        boolean hasArrayResult() {
            return result instanceof Object[] || result instanceof double[];
        }

        boolean needsWorkspace() {
            return line.contains("%t") && !op().endsWith("~CapeOpenThermo");
        }

        public String toString() {
            return op();
        }
    }

    private static Entry entry(String line, String canned, Function<CPointer, Object> call, Object result) {
        return new Entry("CapeOpenThermo::" + line, canned, call, result);
    }

    private static Entry update(String line, Consumer<CPointer> call) {
        return entry(line, null, h -> {
            call.accept(h);
            return null;
        }, null);
    }

    private static final String[] NONE = {};

    static Stream<Entry> entries() {
        return Stream.of(
                update("initCapeOpenManagers(%t, true)", CapeOpenThermo::initCapeOpenManagers),
                update("clear(%t)", CapeOpenThermo::clear),
                update("cleanUp()", h -> CapeOpenThermo.cleanUpOnExit()),
                update("~CapeOpenThermo(%t)", CapeOpenThermo::cleanupWS),
                entry("getNManagers(%t)", "-5", CapeOpenThermo::getNManagers, -5),
                entry("getManagerData(%t, 7, " + NARROW + ")", "x\\u20ACy", h -> CapeOpenThermo.getManagerData(h, 7, T), "x\u20acy"),
                entry("getManagerIndex(%t, " + WIDE + ", \"\")", "3", h -> CapeOpenThermo.getManagerIndex(h, T, null), 3),
                entry("isCapeOpenManager(%t, -1)", "true", h -> CapeOpenThermo.isCapeOpenManager(h, -1), true),
                entry("getNPackages(%t, 7)", "12", h -> CapeOpenThermo.getNPackages(h, 7), 12),
                entry("getPackageData(%t, 7, -2, " + NARROW + ")", "\\u0100\u00e9", h -> CapeOpenThermo.getPackageData(h, 7, -2, T),
                        "\u0100\u00e9"),
                update("createPackage(%t, 7, " + NARROW + ", \"b\")", h -> CapeOpenThermo.createPackage(h, 7, T, "b")),
                update("createPackageFromFile(%t, 7, \"\", " + NARROW + ")", h -> CapeOpenThermo.createPackageFromFile(h, 7, null, T)),
                entry("createPackageFromPersistenceData(%t, 7, " + WIDE + ", \"p\")", "-1",
                        h -> CapeOpenThermo.createPackageFromPersistenceData(h, 7, T, "p"), -1),
                update("clearPackageFromPersistenceData(%t, 7, " + WIDE + ")", h -> CapeOpenThermo.clearPackageFromPersistenceData(h, 7, T)),
                update("savePackage(%t, 7, -2, " + NARROW + ")", h -> CapeOpenThermo.savePackage(h, 7, -2, T)),
                update("setPackageName(%t, 7, -2, \"name\")", h -> CapeOpenThermo.setPackageName(h, 7, -2, "name")),
                update("removePackage(%t, 7, -2)", h -> CapeOpenThermo.removePackage(h, 7, -2)),
                entry("getLog(%t, 7, -2)", null, h -> CapeOpenThermo.getLog(h, 7, -2), NONE),
                update("clearLog(%t, 7, -2)", h -> CapeOpenThermo.clearLog(h, 7, -2)),
                update("addToLog(%t, 7, -2, " + NARROW + ")", h -> CapeOpenThermo.addToLog(h, 7, -2, T)),
                entry("checkCalculator(%t, 7, -2)", "a,b;;c", h -> CapeOpenThermo.checkCalculator(h, 7, -2),
                        new String[][] {{"a", "b"}, {}, {"c"}}),
                entry("getNPhases(%t, 7, -2)", "4", h -> CapeOpenThermo.getNPhases(h, 7, -2), 4),
                entry("getNCompounds(%t, 7, -2)", "9", h -> CapeOpenThermo.getNCompounds(h, 7, -2), 9),
                entry("getNProps(%t, 7, -2, " + NARROW + ")", "2", h -> CapeOpenThermo.getNProps(h, 7, -2, T), 2),
                entry("getPhaseData(%t, 7, -2, 3, " + NARROW + ")", "v\\u03B1", h -> CapeOpenThermo.getPhaseData(h, 7, -2, 3, T), "v\u03b1"),
                entry("getCompoundData(%t, 7, -2, -4, \"\")", "\\u2082", h -> CapeOpenThermo.getCompoundData(h, 7, -2, -4, null), "\u2082"),
                entry("getProp(%t, 7, -2, " + NARROW + ", 5)", "p\\u0101", h -> CapeOpenThermo.getProp(h, 7, -2, T, 5), "p\u0101"),
                entry("getPropUnit(%t, 7, -2, \"x\", \"y\", \"z\")", "\\u00B0C", h -> CapeOpenThermo.getPropUnit(h, 7, -2, "x", "y", "z"),
                        "\u00b0C"),
                entry("evalConstant(%t, 7, -2, \"x\", \"\", " + NARROW + ")", "1\\u20AC",
                        h -> CapeOpenThermo.evalConstant(h, 7, -2, "x", null, T), "1\u20ac"),
                entry("getCompoundPropertyInfo(%t, 7, -2, \"x\", \"y\")", "\u00c3\u00a9",
                        h -> CapeOpenThermo.getCompoundPropertyInfo(h, 7, -2, "x", "y"), "\u00c3\u00a9"),
                entry("getCompoundPropertyCorrelationComment(%t, 7, -2, " + NARROW + ", \"y\", \"z\")", "c\u00e9\\u20AC",
                        h -> CapeOpenThermo.getCompoundPropertyCorrelationComment(h, 7, -2, T, "y", "z"), "c\u00e9\\u20AC"),
                entry("getCompounds(%t, 7, -2)", "w,,x", h -> CapeOpenThermo.getCompounds(h, 7, -2), new String[] {"w", "", "x"}),
                entry("getPhases(%t, 7, -2)", "Vapor,Liquid", h -> CapeOpenThermo.getPhases(h, 7, -2), new String[] {"Vapor", "Liquid"}),
                entry("getCompoundRealProperties(%t, 7, -2)", "r", h -> CapeOpenThermo.getCompoundRealProperties(h, 7, -2), new String[] {"r"}),
                entry("getCompoundStringProperties(%t, 7, -2)", "", h -> CapeOpenThermo.getCompoundStringProperties(h, 7, -2), NONE),
                entry("getAllCompounds(%t, 7, " + NARROW + ")", "q,\u00e9", h -> CapeOpenThermo.getAllCompounds(h, 7, T),
                        new String[] {"q", "\u00e9"}),
                entry("getAllowedCompoundCorrelationProperties(%t, 7, -2)", "a;b,c",
                        h -> CapeOpenThermo.getAllowedCompoundCorrelationProperties(h, 7, -2), new String[][] {{"a"}, {"b", "c"}}),
                entry("getAllCompoundsInformation(%t, 7, \"k\", [2: \"u\" " + NARROW + "])", "x,y",
                        h -> CapeOpenThermo.getAllCompoundsInformation(h, 7, "k", new String[] {"u", T}), new String[][] {{"x", "y"}}),
                entry("getOneTwoPhaseFunctions(%t, 7, -2, \"f\", [3: 1 -2 3], [0:])", ";a",
                        h -> CapeOpenThermo.getOneTwoPhaseFunctions(h, 7, -2, "f", new int[] {1, -2, 3}, null), new String[][] {{}, {"a"}}),
                entry("getFlashFunNameUnitDescr(%t, 7, -2, [1: \"a\"], [0:], [2: \"c\" \"d\"], \"1\", \"2\", \"3\", \"4\", \"\", \"6\")",
                        "n,u,d", h -> CapeOpenThermo.getFlashFunNameUnitDescr(h, 7, -2, new String[] {"a"}, null, new String[] {"c", "d"},
                                "1", "2", "3", "4", null, "6"), new String[][] {{"n", "u", "d"}}),
                entry("getTDepProperyLimits(%t, 7, -2, " + NARROW + ", \"b\")", "1.5,-2,250",
                        h -> CapeOpenThermo.getTDepProperyLimits(h, 7, -2, T, "b"), new double[] {1.5, -2, 250}),
                update("addCompounds(%t, 7, -2, \"t\", [2: \"a\" " + NARROW + "])",
                        h -> CapeOpenThermo.addCompounds(h, 7, -2, "t", new String[] {"a", T})),
                update("removeCompounds(%t, 7, -2, [0:])", h -> CapeOpenThermo.removeCompounds(h, 7, -2, null)),
                update("setPhases(%t, 7, -2, [1: \"v\"], [2: \"l\" \"s\"])",
                        h -> CapeOpenThermo.setPhases(h, 7, -2, new String[] {"v"}, new String[] {"l", "s"})),
                entry("isPhaseEquilibriumSupported(%t, 7, -2, [1: \"v\"], [0:], " + NARROW + ")", "true",
                        h -> CapeOpenThermo.isPhaseEquilibriumSupported(h, 7, -2, new String[] {"v"}, NONE, T), true),
                entry("getAllModels(%t, 7)", "m1,m2", h -> CapeOpenThermo.getAllModels(h, 7), new String[] {"m1", "m2"}),
                entry("getModel(%t, 7, -2)", null, h -> CapeOpenThermo.getModel(h, 7, -2), ""),
                update("setModel(%t, 7, -2, " + NARROW + ")", h -> CapeOpenThermo.setModel(h, 7, -2, T)),
                entry("getAllowedModelParams(%t, 7, -2)", "p", h -> CapeOpenThermo.getAllowedModelParams(h, 7, -2), new String[] {"p"}),
                entry("getModelParamValue(%t, 7, -2, " + NARROW + ")", null, h -> CapeOpenThermo.getModelParamValue(h, 7, -2, T), ""),
                update("setModelParam(%t, 7, -2, " + NARROW + ", \"v\")", h -> CapeOpenThermo.setModelParam(h, 7, -2, T, "v")),
                entry("getAllowedModelParamValues(%t, 7, -2, \"\")", "1,2", h -> CapeOpenThermo.getAllowedModelParamValues(h, 7, -2, null),
                        new String[] {"1", "2"}),
                entry("getAllBinaryParameterTypes(%t, 7, -2)", "kij", h -> CapeOpenThermo.getAllBinaryParameterTypes(h, 7, -2),
                        new String[] {"kij"}),
                entry("getUsedBinaryParameterTypes(%t, 7, -2)", "a,b", h -> CapeOpenThermo.getUsedBinaryParamaterTypes(h, 7, -2),
                        new String[] {"a", "b"}),
                entry("getBinaryParameterTypeUnitOfMeasure(%t, 7, -2, " + NARROW + ")", "K\u00b0",
                        h -> CapeOpenThermo.getBinaryParameterTypeUnitOfMeasure(h, 7, -2, T), "K\u00b0"),
                entry("isBinaryParameterTypeSymmetric(%t, 7, -2, " + NARROW + ")", "true",
                        h -> CapeOpenThermo.isBinaryParameterTypeSymmetric(h, 7, -2, T), true),
                entry("isBinaryParameterTypeDiagonal(%t, 7, -2, \"\")", "true", h -> CapeOpenThermo.isBinaryParameterTypeDiagonal(h, 7, -2, null),
                        true),
                entry("isBinaryParameterTypeRequired(%t, 7, -2, \"r\")", "true", h -> CapeOpenThermo.isBinaryParameterTypeRequired(h, 7, -2, "r"),
                        true),
                entry("getBinaryParameter(%t, 7, -2, \"a\", " + NARROW + ", \"\")", null,
                        h -> CapeOpenThermo.getBinaryParameter(h, 7, -2, "a", T, null), ""),
                update("setBinaryParameter(%t, 7, -2, \"a\", \"b\", " + NARROW + ", \"v\")",
                        h -> CapeOpenThermo.setBinaryParameter(h, 7, -2, "a", "b", T, "v")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void eachEntryCallsItsMemberWithItsArgumentsAndReturnsItsResult(Entry entry) {
        CPointer h = thermo();
        String expected = entry.lineFor(h);
        if (entry.canned() != null) {
            StubLog.setResult(entry.op(), entry.canned());
        }
        Object result = entry.call().apply(h);
        assertEquals(List.of(expected), lines());
        assertArrayEquals(new Object[] {entry.result()}, new Object[] {result});
        if (entry.hasArrayResult()) {
            assertEquals(1, ThermoFixture.resultShares(h, entry.op()));
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void aListWithoutElementsIsAnEmptyArray(Entry entry) {
        if (!entry.hasArrayResult()) {
            return;
        }
        Object result = entry.call().apply(thermo());
        assertEquals(0, result instanceof double[] numbers ? numbers.length : ((Object[]) result).length);
    }

    @Test
    void anEntryOnAHandleWithoutWorkspaceFailsBeforeItsMember() {
        CPointer empty = handle();
        CPointer freed = thermo();
        CapeOpenThermo.cleanupWS(freed);
        StubLog.clear();
        entries().filter(Entry::needsWorkspace).forEach(entry -> {
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> entry.call().apply(empty));
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> entry.call().apply(freed));
        });
        assertEquals(List.of(), lines());
        assertArrayEquals(new int[] {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ThermoFixture.resultsOfOnePerKind(empty));
    }

    @Test
    void aHandleOfAnotherKindIsRefused() {
        CPointer model = new CPointer();
        Xmesh.createEmptyXmesh(model);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> CapeOpenThermo.getNManagers(model));
        assertEquals(List.of(), lines());
        Xmesh.cleanupWS(model);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"bad_alloc, Out_of_memory_xmesh_processing, ''", "std, Internal_error_xmesh_processing, op",
            "other, Internal_error_xmesh_processing, ''"})
    void aFailingMemberGivesTheKeysOfTheSource(String kind, String key, String detail) {
        entries().filter(entry -> !entry.op().endsWith("~CapeOpenThermo")).forEach(entry -> {
            CPointer h = thermo();
            StubLog.failOn(entry.op(), kind);
            assertFails(key, SOURCE, null, detail.equals("op") ? entry.op() : "", () -> entry.call().apply(h));
        });
        CPointer h = thermo();
        Stream.of("getNManagers", "isCapeOpenManager", "getManagerData", "getLog", "checkCalculator", "getTDepProperyLimits")
                .forEach(op -> StubLog.failOn("CapeOpenThermo::" + op, kind));
        assertArrayEquals(new int[] {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ThermoFixture.resultsOfOnePerKind(h));
    }

    @Test
    void aMembersOwnFailureKeepsItsKey() {
        entries().filter(entry -> !entry.op().endsWith("~CapeOpenThermo")).forEach(entry -> {
            CPointer h = thermo();
            StubLog.failOn(entry.op(), "vnbase");
            assertStubFailure(entry.op(), () -> entry.call().apply(h));
        });
    }

    static Stream<Consumer<CPointer>> callsWithANullElement() {
        String[] withNull = {"a", null};
        return Stream.of(h -> CapeOpenThermo.getAllCompoundsInformation(h, 1, "k", withNull),
                h -> CapeOpenThermo.getFlashFunNameUnitDescr(h, 1, 2, withNull, NONE, NONE, "", "", "", "", "", ""),
                h -> CapeOpenThermo.getFlashFunNameUnitDescr(h, 1, 2, NONE, withNull, NONE, "", "", "", "", "", ""),
                h -> CapeOpenThermo.getFlashFunNameUnitDescr(h, 1, 2, NONE, NONE, withNull, "", "", "", "", "", ""),
                h -> CapeOpenThermo.addCompounds(h, 1, 2, "t", withNull),
                h -> CapeOpenThermo.removeCompounds(h, 1, 2, withNull),
                h -> CapeOpenThermo.setPhases(h, 1, 2, withNull, NONE),
                h -> CapeOpenThermo.setPhases(h, 1, 2, NONE, withNull),
                h -> CapeOpenThermo.isPhaseEquilibriumSupported(h, 1, 2, withNull, NONE, ""),
                h -> CapeOpenThermo.isPhaseEquilibriumSupported(h, 1, 2, NONE, withNull, ""));
    }

    @ParameterizedTest
    @MethodSource("callsWithANullElement")
    void aNullStringElementRaisesJniExceptionBeforeTheMember(Consumer<CPointer> call) {
        CPointer h = thermo();
        assertFails("JNI_exception", "vnjstring", null, "", () -> call.accept(h));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(handle()));
        assertEquals(List.of(), lines());
    }

    @ParameterizedTest(name = "create({0})")
    @CsvSource({"0, false", "1, true", "2, true"})
    void createMakesTheComponentWithTheFlag(int flag, String expected) {
        CPointer h = handle();
        if (flag == 2) {
            ThermoFixture.createWithFlag(h, flag);
        } else {
            CapeOpenThermo.create(h, flag != 0);
        }
        assertEquals(List.of("CapeOpenThermo::CapeOpenThermo(" + ThermoFixture.token(h) + ", " + expected + ")"), lines());
    }

    @Test
    void aSecondCreateIsRefusedAndEndsItsComponent() {
        CPointer h = thermo();
        String first = ThermoFixture.token(h);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> CapeOpenThermo.create(h, false));
        List<String> lines = lines();
        assertEquals(2, lines.size());
        String second = lines.get(0).substring("CapeOpenThermo::CapeOpenThermo(".length(), lines.get(0).indexOf(','));
        assertAll(() -> assertEquals("CapeOpenThermo::CapeOpenThermo(" + second + ", false)", lines.get(0)),
                () -> assertEquals("CapeOpenThermo::~CapeOpenThermo(" + second + ")", lines.get(1)),
                () -> assertEquals(first, ThermoFixture.token(h)));
        StubLog.clear();
        StubLog.setResult("CapeOpenThermo::getNManagers", "2");
        assertEquals(2, CapeOpenThermo.getNManagers(h));
        assertEquals(List.of("CapeOpenThermo::getNManagers(" + first + ")"), lines());
    }

    @Test
    void cleanupWsFreesTheComponentOnceAndAcceptsAnEmptyHandle() {
        CPointer empty = handle();
        CapeOpenThermo.cleanupWS(empty);
        CapeOpenThermo.cleanupWS(empty);
        CPointer h = thermo();
        String token = ThermoFixture.token(h);
        CapeOpenThermo.cleanupWS(h);
        CapeOpenThermo.cleanupWS(h);
        assertEquals(List.of("CapeOpenThermo::~CapeOpenThermo(" + token + ")"), lines());
        CapeOpenThermo.create(h, true);
        assertTrue(lines().get(1).startsWith("CapeOpenThermo::CapeOpenThermo("));
    }

    @Test
    void aLogKeepsItsTextsPerPackageUntilCleared() {
        CPointer h = thermo();
        CapeOpenThermo.addToLog(h, 1, 2, "first");
        CapeOpenThermo.addToLog(h, 1, 2, T);
        CapeOpenThermo.addToLog(h, 1, 3, "other");
        assertArrayEquals(new String[] {"first", "a\u00e9_"}, CapeOpenThermo.getLog(h, 1, 2));
        assertArrayEquals(NONE, CapeOpenThermo.getLog(h, 2, 1));
        CapeOpenThermo.clearLog(h, 1, 2);
        assertArrayEquals(NONE, CapeOpenThermo.getLog(h, 1, 2));
        assertArrayEquals(new String[] {"other"}, CapeOpenThermo.getLog(h, 1, 3));
    }

    @Test
    void modelsAndParameterValuesReadBackWhatWasSet() {
        CPointer h = thermo();
        CPointer other = thermo();
        CapeOpenThermo.setModel(h, 1, 2, "NRTL");
        CapeOpenThermo.setModel(h, 1, 3, "Ideal");
        CapeOpenThermo.setModelParam(h, 1, 2, "alpha", "0.3");
        CapeOpenThermo.setBinaryParameter(h, 1, 2, "kij", "water", T, "0.1");
        assertAll(() -> assertEquals("NRTL", CapeOpenThermo.getModel(h, 1, 2)),
                () -> assertEquals("Ideal", CapeOpenThermo.getModel(h, 1, 3)),
                () -> assertEquals("", CapeOpenThermo.getModel(other, 1, 2)),
                () -> assertEquals("0.3", CapeOpenThermo.getModelParamValue(h, 1, 2, "alpha")),
                () -> assertEquals("", CapeOpenThermo.getModelParamValue(h, 1, 2, "beta")),
                () -> assertEquals("0.1", CapeOpenThermo.getBinaryParameter(h, 1, 2, "kij", "water", "a\u00e9_")),
                () -> assertEquals("", CapeOpenThermo.getBinaryParameter(h, 1, 2, "kij", "a\u00e9_", "water")),
                () -> assertEquals("", CapeOpenThermo.getBinaryParameter(h, 2, 1, "kij", "water", "a\u00e9_")));
        CapeOpenThermo.setModel(h, 1, 2, "UNIQUAC");
        CapeOpenThermo.setModelParam(h, 1, 2, "alpha", "0.2");
        CapeOpenThermo.setBinaryParameter(h, 1, 2, "kij", "water", T, "0.4");
        assertAll(() -> assertEquals("UNIQUAC", CapeOpenThermo.getModel(h, 1, 2)),
                () -> assertEquals("0.2", CapeOpenThermo.getModelParamValue(h, 1, 2, "alpha")),
                () -> assertEquals("0.4", CapeOpenThermo.getBinaryParameter(h, 1, 2, "kij", "water", T)));
    }
}
