package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Jdb;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The material database workspace and its queries, each handing its Java arguments to the database. */
class JdbTest extends NativeLayerTest {
    private static final String SOURCE = "jdbjni";

    /**
     * Two groups, three materials; material 0 with two variables, three phases, three variants (the first using
     * function 1, given after it) and two functions with three sub-indices. An empty line and a line ending in
     * "\r" are read as well.
     */
    private static final List<String> DATABASE = List.of(
            "G\t0\t-1\tMetals",
            "G\t1\t0\tSteels",
            "M\t0\t1\tSteel 1.4301\tS30400\tX5CrNi18-10\tFe Cr18 Ni10",
            "M\t1\t1\tSteel 1.0037\tK02600\tS235JR\tFe C0.17\r",
            "",
            "M\t2\t0\tAlloy\t\t\t",
            "V\t0\tE",
            "V\t0\trho",
            "P\t0\t0\tsolid",
            "P\t0\t0\tliquid",
            "P\t0\t1\tsolid",
            "A\t0\t0\t0\t1\tT\tTmin\tTmax",
            "A\t0\t0\t0\t0\tT,p",
            "A\t0\t1\t0\t0\t",
            "F\t0\trho(T)\tpoly\t20,100.5,-3e2",
            "F\t0\tE(T)\t\t",
            "S\t0\t0\ta+b*T\t0,1\t7900,-0.5",
            "S\t0\t1\t\t\t",
            "S\t0\t1\td*T^2\t2\t1e-3");

    @TempDir
    Path dir;

    private final List<CPointer> handles = new ArrayList<>();

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        handles.forEach(Jdb::cleanupWS);
    }

    private CPointer handle() {
        CPointer handle = new CPointer();
        handles.add(handle);
        return handle;
    }

    private String file(String name, List<String> lines) throws IOException {
        Path path = dir.resolve(name);
        Files.write(path, String.join("\n", lines).getBytes(StandardCharsets.ISO_8859_1));
        return path.toString();
    }

    private String database() throws IOException {
        return file("materials.db", DATABASE);
    }

    private static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }

    /** The recorder's token of the database made by the only call recorded so far, a constructor. */
    private static String constructedToken() {
        String line = lines().get(0);
        return line.substring("Jdb::Jdb(".length(), line.indexOf(','));
    }

    /** The tokens of the databases that db() made, in order. */
    private final List<String> tokens = new ArrayList<>();

    /** A handle with the test database, the log cleared. */
    private CPointer db() throws IOException {
        CPointer handle = handle();
        Jdb.createJdb(handle, database());
        tokens.add(constructedToken());
        StubLog.clear();
        return handle;
    }

    /** A query: what Java gets and the lines it records, %t the database's token. */
    record Query(String name, Function<CPointer, Object> call, Object result, String... lines) {
        List<String> linesFor(String token) {
            return Stream.of(lines).map(line -> "Jdb::" + line.replace("%t", token)).toList();
        }

        /** The operation whose failure ends the query: its last. */
        String op() {
            String last = lines[lines.length - 1];
            return "Jdb::" + last.substring(0, last.indexOf('('));
        }

        public String toString() {
            return name;
        }
    }

    private static Query query(String name, Function<CPointer, Object> call, Object result, String... lines) {
        return new Query(name, call, result, lines);
    }

    private static final int[] NO_INDICES = {};
    private static final double[] NO_NUMBERS = {};
    private static final String[] NO_TEXTS = {};

    static Stream<Query> queries() {
        return Stream.of(
                query("matSearch", h -> Jdb.matSearch(h, 7, new String[] {"Steel", "1.4"}, null), new int[] {0},
                        "matSearch(%t, 7, [2: \"Steel\" \"1.4\"], [0:])"),
                query("matSearch by group", h -> Jdb.matSearch(h, 0, new String[] {"l"}, new String[] {"Metals", "none"}),
                        new int[] {2}, "matSearch(%t, 0, [1: \"l\"], [2: \"Metals\" \"none\"])"),
                query("matSearch of nothing", h -> Jdb.matSearch(h, -1, null, new String[] {"none"}), NO_INDICES,
                        "matSearch(%t, -1, [0:], [1: \"none\"])"),
                query("groupSearch", h -> Jdb.groupSearch(h, 3, "teel"), new int[] {1}, "groupSearch(%t, 3, \"teel\")"),
                query("groupSearch of every group", h -> Jdb.groupSearch(h, 0, null), new int[] {0, 1}, "groupSearch(%t, 0, \"\")"),
                query("getRootGroup", Jdb::getRootGroup, 0, "getRootGroup(%t)"),
                query("getChildGroups", h -> Jdb.getChildGroups(h, 0), new int[] {1}, "getChildGroups(%t, 0)"),
                query("getChildGroups of a leaf", h -> Jdb.getChildGroups(h, 1), NO_INDICES, "getChildGroups(%t, 1)"),
                query("getChildMats", h -> Jdb.getChildMats(h, 1), new int[] {0, 1}, "getChildMats(%t, 1)"),
                query("getGroupDescr", h -> Jdb.getGroupDescr(h, 1), "Steels", "getGroupDescr(%t, 1)"),
                query("getGroupParent", h -> Jdb.getGroupParent(h, 1), 0, "getGroupParent(%t, 1)"),
                query("getGroupParent of the root", h -> Jdb.getGroupParent(h, 0), -1, "getGroupParent(%t, 0)"),
                query("getMatName", h -> Jdb.getMatName(h, 1), "Steel 1.0037", "getMatName(%t, 1)"),
                query("getMatUNS", h -> Jdb.getMatUNS(h, 0), "S30400", "getMatUNS(%t, 0)"),
                query("getMatUNS empty", h -> Jdb.getMatUNS(h, 2), "", "getMatUNS(%t, 2)"),
                query("getMatDIN", h -> Jdb.getMatDIN(h, 1), "S235JR", "getMatDIN(%t, 1)"),
                query("getMatComposition", h -> Jdb.getMatComposition(h, 1), "Fe C0.17", "getMatComposition(%t, 1)"),
                query("getMatParent", h -> Jdb.getMatParent(h, 2), 0, "getMatParent(%t, 2)"),
                query("getMatGroup", h -> Jdb.getMatGroup(h, 1), 1, "getMatParent(%t, 1)"),
                query("getNMatVars", h -> Jdb.getNMatVars(h, 0), 2, "getNMatVars(%t, 0)"),
                query("getNMatVars none", h -> Jdb.getNMatVars(h, 2), 0, "getNMatVars(%t, 2)"),
                query("getMatVarName", h -> Jdb.getMatVarName(h, 0, 1), "rho", "getMatVarName(%t, 0, 1)"),
                query("getNVarPhases", h -> Jdb.getNVarPhases(h, 0, 0), 2, "getNVarPhases(%t, 0, 0)"),
                query("getVarPhaseName", h -> Jdb.getVarPhaseName(h, 0, 0, 1), "liquid", "getVarPhaseName(%t, 0, 0, 1)"),
                query("getNPhaseVariants", h -> Jdb.getNPhaseVariants(h, 0, 0, 0), 2, "getNPhaseVariants(%t, 0, 0, 0)"),
                query("getNPhaseVariants none", h -> Jdb.getNPhaseVariants(h, 0, 0, 1), 0, "getNPhaseVariants(%t, 0, 0, 1)"),
                query("getVariantProps", h -> Jdb.getVariantProps(h, 0, 0, 0, 0), new String[] {"Tmin", "Tmax"},
                        "getVariantProps(%t, 0, 0, 0, 0)"),
                query("getVariantProps none", h -> Jdb.getVariantProps(h, 0, 0, 0, 1), NO_TEXTS, "getVariantProps(%t, 0, 0, 0, 1)"),
                query("getVariantFuncSignature", h -> Jdb.getVariantFuncSignature(h, 0, 0, 0, 1), "T,p",
                        "getVariantFuncSignature(%t, 0, 0, 0, 1)"),
                query("getVariantFuncSignature empty", h -> Jdb.getVariantFuncSignature(h, 0, 1, 0, 0), "",
                        "getVariantFuncSignature(%t, 0, 1, 0, 0)"),
                query("getVariantFuncName", h -> Jdb.getVariantFuncName(h, 0, 0, 0, 0), "E(T)",
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncName(%t, 0, 1)"),
                query("getVariantFuncSubtype", h -> Jdb.getVariantFuncSubtype(h, 0, 0, 0, 1), "poly",
                        "getVariantFunc(%t, 0, 0, 0, 1)", "getFuncSubtype(%t, 0, 0)"),
                query("getVariantFuncSubtype empty", h -> Jdb.getVariantFuncSubtype(h, 0, 0, 0, 0), "",
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncSubtype(%t, 0, 1)"),
                query("getVariantIntervals", h -> Jdb.getVariantIntervals(h, 0, 1, 0, 0), new double[] {20, 100.5, -300},
                        "getVariantFunc(%t, 0, 1, 0, 0)", "getFuncIntervals(%t, 0, 0)"),
                query("getVariantIntervals none", h -> Jdb.getVariantIntervals(h, 0, 0, 0, 0), NO_NUMBERS,
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncIntervals(%t, 0, 1)"),
                query("getVariantFuncGenExpr", h -> Jdb.getVariantFuncGenExpr(h, 0, 0, 0, 0, 1), "d*T^2",
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncGenExpr(%t, 0, 1, 1)"),
                query("getVariantFuncGenExpr empty", h -> Jdb.getVariantFuncGenExpr(h, 0, 0, 0, 0, 0), "",
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncGenExpr(%t, 0, 1, 0)"),
                query("getVariantFuncDegs", h -> Jdb.getVariantFuncDegs(h, 0, 0, 0, 1, 0), new int[] {0, 1},
                        "getVariantFunc(%t, 0, 0, 0, 1)", "getFuncDegs(%t, 0, 0, 0)"),
                query("getVariantFuncDegs none", h -> Jdb.getVariantFuncDegs(h, 0, 0, 0, 0, 0), NO_INDICES,
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncDegs(%t, 0, 1, 0)"),
                query("getVariantFuncCoeffs", h -> Jdb.getVariantFuncCoeffs(h, 0, 0, 0, 0, 1), new double[] {1e-3},
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncCoeffs(%t, 0, 1, 1)"),
                query("getVariantFuncCoeffs none", h -> Jdb.getVariantFuncCoeffs(h, 0, 0, 0, 0, 0), NO_NUMBERS,
                        "getVariantFunc(%t, 0, 0, 0, 0)", "getFuncCoeffs(%t, 0, 1, 0)"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("queries")
    void eachQueryCallsTheDatabaseWithItsArgumentsAndReturnsItsResult(Query query) throws IOException {
        CPointer h = db();
        Object result = query.call().apply(h);
        assertEquals(query.linesFor(tokens.get(0)), lines());
        assertArrayEquals(new Object[] {query.result()}, new Object[] {result});
    }

    @Test
    void getMatGroupAndGetMatParentAgreeForEveryMaterial() throws IOException {
        CPointer h = db();
        for (int m = 0; m < 3; ++m) {
            assertEquals(Jdb.getMatParent(h, m), Jdb.getMatGroup(h, m));
        }
        assertArrayEquals(new int[] {0, 1, 2}, Jdb.matSearch(h, 0, null, null));
    }

    @Test
    void searchTextsReachTheDatabaseNarrowed() throws IOException {
        CPointer h = db();
        assertArrayEquals(NO_INDICES, Jdb.matSearch(h, 0, new String[] {"a\u00e9\u0100"}, null));
        assertArrayEquals(NO_INDICES, Jdb.groupSearch(h, 0, "\u0100"));
        String token = tokens.get(0);
        assertEquals(List.of("Jdb::matSearch(" + token + ", 0, [1: \"a\u00e9_\"], [0:])",
                "Jdb::groupSearch(" + token + ", 0, \"_\")"), lines());
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("queries")
    void aFailingOperationGivesTheKeysOfTheSource(Query query) throws IOException {
        CPointer h = db();
        for (String[] kind : new String[][] {{"bad_alloc", "Out_of_memory_xmesh_processing", ""},
                {"std", "Internal_error_xmesh_processing", query.op()}, {"other", "Internal_error_xmesh_processing", ""}}) {
            StubLog.failOn(query.op(), kind[0]);
            assertFails(kind[1], SOURCE, null, kind[2], () -> query.call().apply(h));
        }
        StubLog.failOn(query.op(), "vnbase");
        assertStubFailure(query.op(), () -> query.call().apply(h));
    }

    @Test
    void aFailingVariantFunctionEndsTheFunctionQueryBeforeItsSecondCall() throws IOException {
        CPointer h = db();
        StubLog.failOn("Jdb::getVariantFunc", "vnbase");
        assertStubFailure("Jdb::getVariantFunc", () -> Jdb.getVariantFuncCoeffs(h, 0, 0, 0, 0, 1));
        assertEquals(List.of("Jdb::getVariantFunc(" + tokens.get(0) + ", 0, 0, 0, 0)"), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"getMatName 5, 5", "getMatVarName 0 2, 2", "getVarPhaseName 0 1 -1, -1", "getGroupDescr 2, 2",
            "getVariantFuncCoeffs 0 0 0 0 2, 2", "getVariantIntervals 0 0 0 3, 3"})
    void anIndexOutOfRangeReachesJavaUnchanged(String call, String index) throws IOException {
        CPointer h = db();
        String[] words = call.split(" ");
        int[] i = Stream.of(words).skip(1).mapToInt(Integer::parseInt).toArray();
        VnNativeException.Level level = failure(() -> {
            switch (words[0]) {
                case "getMatName" -> Jdb.getMatName(h, i[0]);
                case "getMatVarName" -> Jdb.getMatVarName(h, i[0], i[1]);
                case "getVarPhaseName" -> Jdb.getVarPhaseName(h, i[0], i[1], i[2]);
                case "getGroupDescr" -> Jdb.getGroupDescr(h, i[0]);
                case "getVariantFuncCoeffs" -> Jdb.getVariantFuncCoeffs(h, i[0], i[1], i[2], i[3], i[4]);
                default -> Jdb.getVariantIntervals(h, i[0], i[1], i[2], i[3]);
            }
        });
        assertAll(() -> assertEquals("Jdb_index_out_of_range", level.message), () -> assertEquals("jdb", level.file),
                () -> assertEquals(1, level.parameters.size()), () -> assertEquals("Index", level.parameters.get(0)[0]),
                () -> assertEquals(index, level.parameters.get(0)[1]));
    }

    @Test
    void aSecondCreateBuildsTheNewDatabaseAndIsRefusedKeepingTheFirst() throws IOException {
        CPointer h = db();
        String other = file("other.db", List.of("G\t0\t-1\tOther"));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Jdb.createJdb(h, other));
        assertEquals(1, lines().size());
        assertEquals("Jdb::Jdb(" + constructedToken() + ", \"" + other + "\")", lines().get(0));
        StubLog.clear();
        assertEquals("Metals", Jdb.getGroupDescr(h, 0));
        assertEquals(List.of("Jdb::getGroupDescr(" + tokens.get(0) + ", 0)"), lines());
    }

    @Test
    void aDatabaseThatCannotBeBuiltLeavesTheHandleAsItWas() throws IOException {
        String missing = dir.resolve("x\u0100\u00e9.db").toString();
        CPointer empty = handle();
        CPointer held = db();
        for (CPointer h : List.of(empty, held)) {
            StubLog.clear();
            VnNativeException.Level level = failure(() -> Jdb.createJdb(h, missing));
            String wide = missing.replace("\u0100", "\\u0100").replace("\u00e9", "\\u00E9");
            assertAll(() -> assertEquals("Jdb_read_error", level.message), () -> assertEquals("jdb", level.file),
                    () -> assertEquals(List.of("File", missing.replace('\u0100', '?'), "Line", "0"),
                            level.parameters.stream().flatMap(Arrays::stream).toList()),
                    () -> assertEquals(List.of("Jdb::Jdb(" + constructedToken() + ", \"" + wide + "\")"), lines()));
        }
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Jdb.getRootGroup(empty));
        assertEquals(0, Jdb.getRootGroup(held));
        StubLog.clear();
        assertEquals("Jdb_read_error", failure(() -> Jdb.createJdb(empty, null)).message);
        assertEquals(List.of("Jdb::Jdb(" + constructedToken() + ", \"\")"), lines());
    }

    static Stream<String[]> badLines() {
        return Stream.of(new String[] {"X\t1", "Unknown record"}, new String[] {"G\t5\t0\tx", "Group 2 expected"},
                new String[] {"G\t2\t-1\tx", "second root"}, new String[] {"G\t2\t2\tx", "parent group 2"},
                new String[] {"G\t2\t0", "4 fields"}, new String[] {"M\t3\t0\tn\t\t\t\t", "7 fields"},
                new String[] {"M\t3\t2\tn\t\t\t", "group 2"}, new String[] {"V\t3\tv", "material 3"},
                new String[] {"V\t99999999999\tv", "Integer expected"}, new String[] {"V\t+1\tv", "Integer expected"},
                new String[] {"P\t0\t2\tp", "variable 2"}, new String[] {"A\t0\t1\t1\t0\tT", "phase 1"},
                new String[] {"A\t0\t0\t0\t0", "6 or more"}, new String[] {"A\t0\t0\t0\t2\tT", "Function 2"},
                new String[] {"A\t0\t0\t0\t-1\tT", "Function -1"}, new String[] {"F\t0\tf\ts\t1,x", "List of numbers"},
                new String[] {"S\t0\t2\te\t\t", "function 2"}, new String[] {"S\t0\t0\te\t1,,2\t", "List of numbers"},
                new String[] {"S\t1\t0\te\t\t", "function 0"});
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badLines")
    void aBadLineIsRefusedWithItsNumber(String bad, String detail) throws IOException {
        List<String> content = new ArrayList<>(DATABASE);
        content.add(bad);
        content.add("V\t0\tlast");
        String path = file("bad.db", content);
        CPointer h = handle();
        VnNativeException.Level level = failure(() -> Jdb.createJdb(h, path));
        assertAll(() -> assertEquals("Jdb_read_error", level.message),
                () -> assertEquals(List.of("File", path, "Line", Integer.toString(DATABASE.size() + 1)),
                        level.parameters.stream().flatMap(Arrays::stream).toList()),
                () -> assertEquals(true, level.detail.contains(detail), level.detail));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Jdb.getRootGroup(h));
    }

    @Test
    void cleanupWsFreesTheDatabaseOnceAndAcceptsAnEmptyHandle() throws IOException {
        CPointer empty = handle();
        Jdb.cleanupWS(empty);
        Jdb.cleanupWS(empty);
        CPointer h = db();
        Jdb.cleanupWS(h);
        Jdb.cleanupWS(h);
        assertEquals(List.of(), lines());
        queries().forEach(query -> assertFails("Internal_error_JNI", "vnjutil", null, "", () -> query.call().apply(h)));
        assertEquals(List.of(), lines());
        assertAll(() -> assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Jdb.getRootGroup", "int", h)),
                () -> assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("Jdb.getNMatVars", "int", h, 0)),
                () -> assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("Jdb.getMatName", "array", h, 0)),
                () -> assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("Jdb.getChildMats", "array", h, 0)));
        Jdb.createJdb(h, database());
        assertEquals("Jdb::Jdb(" + constructedToken() + ", \"" + database() + "\")", lines().get(0));
    }

    @Test
    void aHandleOfAnotherKindIsRefused() {
        CPointer model = new CPointer();
        Xmesh.createEmptyXmesh(model);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Jdb.getRootGroup(model));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Jdb.cleanupWS(model));
        assertEquals(List.of(), lines());
        Xmesh.cleanupWS(model);
    }
}
