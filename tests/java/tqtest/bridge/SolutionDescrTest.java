package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.ROMDataTest.newData;
import static tqtest.bridge.SolutionTest.callsOf;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.SolutionTest.token;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.ROMData;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The descriptions and settings of a solution, and its reduced-order-model data handed out as a handle. */
class SolutionDescrTest extends NativeLayerTest {
    private static final String SOURCE = "Solution";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    // A handle whose workspace holds an empty pointer, as an empty proxy leaves it.
    private static CPointer emptySolution() {
        CPointer solution = newSolution();
        Solution.updateFromProxy(solution, newProxy());
        return solution;
    }

    static Stream<Arguments> texts() {
        return Stream.of(text("tDescr", Solution::setTDescr, Solution::getTDescr),
                         text("transVar", Solution::setTransVar, Solution::getTransVar),
                         text("eigDescr", Solution::setEigDescr, Solution::getEigDescr),
                         text("hasMpfParams", Solution::setHasMpfParams, Solution::getHasMpfParams));
    }

    private static Arguments text(String member, BiConsumer<CPointer, String> set, Function<CPointer, String> get) {
        return Arguments.of(member, set, get);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("texts")
    void aNullTextEmptiesTheValue(String member, BiConsumer<CPointer, String> set, Function<CPointer, String> get) {
        CPointer s = newSolution();
        assertEquals("", get.apply(s));
        set.accept(s, "x");
        set.accept(s, null);
        assertAll(() -> assertEquals("", get.apply(s)),
                () -> assertArrayEquals(new byte[0], SolutionDescrFixture.textBytes(s, member)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("texts")
    void modifiedUtf8TextsComeBackUnchangedAndTheMpfTextOneBytePerUnit(String member, BiConsumer<CPointer, String> set,
                                                                      Function<CPointer, String> get) {
        CPointer s = newSolution();
        StubLog.clear();
        String text = "\u03b1\u03b2 \u00e9\u0000 \ud83d\ude00";
        set.accept(s, text);
        if (member.equals("hasMpfParams")) {
            assertAll(() -> assertEquals("__ \u00e9\u0000 __", get.apply(s)),
                    () -> assertArrayEquals(new byte[] {'_', '_', ' ', (byte) 0xe9, 0, ' ', '_', '_'},
                                            SolutionDescrFixture.textBytes(s, member)));
        } else {
            assertEquals(text, get.apply(s));
            set.accept(s, "a\u00e9");
            assertArrayEquals(new byte[] {'a', (byte) 0xc3, (byte) 0xa9}, SolutionDescrFixture.textBytes(s, member));
        }
        assertEquals(0, StubLog.calls().length, "in place, without a call");
    }

    @Test
    void theRomConfigurationPassesThroughTheSolutionOneBytePerUnit() {
        CPointer s = newSolution();
        String t = token(s);
        assertEquals("", Solution.getROMConfig(s));
        Solution.setROMConfig(s, "c\u00e9\u0101");
        Solution.setROMConfig(s, Solution.getROMConfig(s) + "!");
        assertAll(() -> assertEquals("c\u00e9_!", Solution.getROMConfig(s)),
                () -> assertEquals(List.of("Solution::setROMConfig(" + t + ", \"c\u00e9_\")",
                                           "Solution::setROMConfig(" + t + ", \"c\u00e9_!\")"),
                                   callsOf("Solution::setROMConfig")));
        Solution.setROMConfig(s, null);
        assertEquals("", Solution.getROMConfig(s));
    }

    @Test
    void theTransformGoesInOneBytePerUnitAndComesBackAsModifiedUtf8WhereItIsThat() {
        CPointer s = newSolution();
        String t = token(s);
        assertArrayEquals(new String[0], Solution.getTransform(s));
        String[][] cases = {
            {"x\u0101", "x_"},                                          // beyond U+00FF
            {"\u00c3\u00a9", "\u00e9"},                                 // two bytes
            {"\u00e2\u0082\u00ac", "\u20ac"},                           // three bytes
            {"\u00ed\u00a0\u00bd\u00ed\u00b8\u0080", "\ud83d\ude00"},   // a surrogate pair
            {"\u00c0\u0080", "\u0000"},                                 // the zero of modified UTF-8
            {"\u00e9", "\u00e9"},                                       // a lead byte alone
            {"\u00e9t\u00e9", "\u00e9t\u00e9"},                         // a lead byte before ASCII
            {"\u00a9", "\u00a9"},                                       // a continuation byte alone
            {"\u00f0\u009f\u0098\u0080", "\u00f0\u009f\u0098\u0080"},   // four bytes
            {"\u00e2\u0082", "\u00e2\u0082"},                           // cut short
            {"a\u0000b", "a\u0000b"},                                   // a zero byte
            {"", ""}};
        String[] in = Stream.of(cases).map(c -> c[0]).toArray(String[]::new);
        String[] out = Stream.of(cases).map(c -> c[1]).toArray(String[]::new);
        Solution.setTransform(s, in);
        assertAll(() -> assertArrayEquals(out, Solution.getTransform(s)),
                () -> assertEquals(List.of("Solution::setTransform(" + t + ", [12: \"x_\" \"\u00c3\u00a9\" \"\u00e2\u0082\u00ac\""
                                           + " \"\u00ed\u00a0\u00bd\u00ed\u00b8\u0080\" \"\u00c0\u0080\" \"\u00e9\""
                                           + " \"\u00e9t\u00e9\" \"\u00a9\"])"),
                                   callsOf("Solution::setTransform")));
        Solution.setTransform(s, null);
        assertArrayEquals(new String[0], Solution.getTransform(s));
        Solution.setTransform(s, new String[] {"kept"});
        StubLog.clear();
        assertFails("JNI_exception", "vnjstring", null, "", () -> Solution.setTransform(s, new String[] {"x", null}));
        assertAll(() -> assertEquals(0, StubLog.calls().length),
                () -> assertArrayEquals(new String[] {"kept"}, Solution.getTransform(s)));
    }

    @Test
    void loadCasesAreReplacedAndANullElementKeepsThoseBeforeIt() {
        CPointer s = newSolution();
        assertArrayEquals(new String[0], Solution.getLoadCases(s));
        Solution.setLoadCases(s, new String[] {"one", "\u03b2\ud83d\ude00"});
        assertArrayEquals(new String[] {"one", "\u03b2\ud83d\ude00"}, Solution.getLoadCases(s));
        Solution.setLoadCases(s, new String[] {"two"});
        assertArrayEquals(new String[] {"two"}, Solution.getLoadCases(s));
        Solution.setLoadCases(s, null);
        assertArrayEquals(new String[0], Solution.getLoadCases(s));
        assertFails("JNI_exception", "vnjstring", null, "", () -> Solution.setLoadCases(s, new String[] {"p", "q", null, "r"}));
        assertArrayEquals(new String[] {"p", "q"}, Solution.getLoadCases(s));
    }

    @Test
    void theLibraryLoopIsReplaced() {
        CPointer s = newSolution();
        assertArrayEquals(new int[0], Solution.getLibLoop(s));
        Solution.setLibLoop(s, new int[] {3, 1, 2});
        assertArrayEquals(new int[] {3, 1, 2}, Solution.getLibLoop(s));
        Solution.setLibLoop(s, new int[] {-7});
        assertArrayEquals(new int[] {-7}, Solution.getLibLoop(s));
        Solution.setLibLoop(s, null);
        assertArrayEquals(new int[0], Solution.getLibLoop(s));
    }

    @Test
    void usedUtypesAreReadByIndexAndAnIndexOutsideThemIsRefused() {
        CPointer s = newSolution();
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> Solution.getUsedUtypes(s, 0));
        boolean[] flags = new boolean[70];
        flags[0] = true;
        flags[64] = true;
        SolutionDescrFixture.setUsedUtypes(s, flags);
        assertAll(() -> assertTrue(Solution.getUsedUtypes(s, 0)), () -> assertFalse(Solution.getUsedUtypes(s, 63)),
                () -> assertTrue(Solution.getUsedUtypes(s, 64)), () -> assertFalse(Solution.getUsedUtypes(s, 69)));
        for (int index : new int[] {-1, 70, Integer.MIN_VALUE}) {
            assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> Solution.getUsedUtypes(s, index));
            assertArrayEquals(new long[] {0, 1}, SolutionDescrFixture.callIndexedFlag("Solution.getUsedUtypes", s, index));
        }
    }

    @Test
    void staticDofsUpdatedIsTheSolutionsAnswer() {
        CPointer s = newSolution();
        assertFalse(Solution.areStaticDofsUpdated(s));
        StubLog.setResult("Solution::areStaticDofsUpdated", "true");
        assertTrue(Solution.areStaticDofsUpdated(s));
        assertEquals(List.of("Solution::areStaticDofsUpdated(" + token(s) + ")"),
                     callsOf("Solution::areStaticDofsUpdated").subList(1, 2));
    }

    @Test
    void getRomDataSharesTheDataTheSolutionKeeps() {
        CPointer s = newSolution();
        CPointer first = new CPointer();
        CPointer second = new CPointer();
        Solution.getROMData(s, first);
        Solution.getROMData(s, second);
        assertAll(() -> assertEquals(XmeshFixture.address(first, "romdata"), XmeshFixture.address(second, "romdata")),
                () -> assertEquals(3, XmeshFixture.owners(first, "romdata")),
                () -> assertEquals(2, callsOf("Solution::getROMData").size()),
                () -> assertEquals(1, callsOf("ROMData::ROMData").size()));
        SolutionDescrFixture.putItem(first, "u", false, 2, 3, new double[] {4}, new double[] {5});
        assertAll(() -> assertEquals(2, ROMData.getM(second, "u")),
                () -> assertArrayEquals(new double[] {5}, ROMData.getVectorImag(second, "u")));
        int watched = XmeshFixture.watch(first, "romdata");
        ROMData.cleanupWS(first);
        ROMData.cleanupWS(second);
        assertTrue(XmeshFixture.alive(watched), "the solution still owns the data");
        Solution.cleanupWS(s);
        assertFalse(XmeshFixture.alive(watched));
    }

    @Test
    void getRomDataStoresNothingWhenRefusedOrFailed() {
        CPointer s = newSolution();
        CPointer held = newData();
        long before = XmeshFixture.address(held, "romdata");
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getROMData(s, held));
        assertAll(() -> assertEquals(before, XmeshFixture.address(held, "romdata")),
                () -> assertEquals(1, XmeshFixture.owners(held, "romdata")));
        CPointer result = new CPointer();
        StubLog.failOn("Solution::getROMData", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "Solution::getROMData", () -> Solution.getROMData(s, result));
        StubLog.failOn("ROMData::ROMData", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> Solution.getROMData(newSolution(), result));
        assertEquals(0, result.peer);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getROMData(new CPointer(), result));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> Solution.getROMData(emptySolution(), result));
        assertAll(() -> assertEquals(0, result.peer), () -> assertEquals(0, callsOf("Solution::getROMData").size()));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"getROMConfig, array", "areStaticDofsUpdated, boolean", "getTransform, array", "getTransVar, array",
                "getEigDescr, array", "getTDescr, array", "getLoadCases, array", "getLibLoop, array",
                "getHasMpfParams, array"})
    void aGetterOfARefusedHandleReturnsNullOrFalse(String method, String type) {
        CPointer empty = emptySolution();
        StubLog.clear();
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Solution." + method, type, new CPointer()));
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Solution." + method, type, empty));
        assertEquals(0, StubLog.calls().length);
        assertEquals(0, XmeshFixture.callModelEntry("Solution." + method, type, newSolution())[1], "a live handle succeeds");
    }

    // Every entry on a handle whose workspace holds no solution: refused before anything is read or called.
    @Test
    void aHandleHoldingNoSolutionIsRefusedByEveryEntry() {
        CPointer s = emptySolution();
        List<Executable> entries = List.of(() -> Solution.setROMConfig(s, "c"), () -> Solution.getROMConfig(s),
                () -> Solution.areStaticDofsUpdated(s), () -> Solution.getUsedUtypes(s, 0),
                () -> Solution.setTransform(s, new String[] {"t"}), () -> Solution.getTransform(s),
                () -> Solution.setTransVar(s, "v"), () -> Solution.getTransVar(s), () -> Solution.setEigDescr(s, "e"),
                () -> Solution.getEigDescr(s), () -> Solution.setTDescr(s, "d"), () -> Solution.getTDescr(s),
                () -> Solution.setLoadCases(s, new String[] {"l"}), () -> Solution.getLoadCases(s),
                () -> Solution.setLibLoop(s, new int[] {1}), () -> Solution.getLibLoop(s),
                () -> Solution.setHasMpfParams(s, "m"), () -> Solution.getHasMpfParams(s),
                () -> Solution.getROMData(s, new CPointer()));
        StubLog.clear();
        for (Executable entry : entries) {
            assertFails("Internal_error_JNI", SOURCE, null, "", entry);
        }
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void failuresOfTheSolutionReachJavaWithTheSource() {
        CPointer s = newSolution();
        Solution.setROMConfig(s, "kept");
        StubLog.failOn("Solution::setROMConfig", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "Solution::setROMConfig", () -> Solution.setROMConfig(s, "x"));
        StubLog.failOn("Solution::getROMConfig", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> Solution.getROMConfig(s));
        StubLog.failOn("Solution::setTransform", "other");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> Solution.setTransform(s, new String[] {"x"}));
        assertStubFailure("Solution::areStaticDofsUpdated", () -> {
            StubLog.failOn("Solution::areStaticDofsUpdated", "vnbase");
            Solution.areStaticDofsUpdated(s);
        });
        StubLog.failOn("Solution::areStaticDofsUpdated", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Solution.areStaticDofsUpdated", "boolean", s));
        assertAll(() -> assertEquals("kept", Solution.getROMConfig(s)),
                () -> assertArrayEquals(new String[0], Solution.getTransform(s)));
    }

    // Every entry of both classes, run while an exclusive entry of a model runs on another thread.
    @Test
    void noEntryIsRefusedWhileAnExclusiveEntryRuns() throws Throwable {
        CPointer model = newModel();
        XmeshGuardTest.whileAnotherThreadIsInside(model, "Xmesh::setDofVersion", () -> Xmesh.setDofVersion(model, 5), () -> {
            CPointer s = newSolution();
            Solution.setROMConfig(s, Solution.getROMConfig(s));
            Solution.areStaticDofsUpdated(s);
            SolutionDescrFixture.setUsedUtypes(s, new boolean[] {true});
            Solution.getUsedUtypes(s, 0);
            Solution.setTransform(s, Solution.getTransform(s));
            Solution.setTransVar(s, Solution.getTransVar(s));
            Solution.setEigDescr(s, Solution.getEigDescr(s));
            Solution.setTDescr(s, Solution.getTDescr(s));
            Solution.setLoadCases(s, Solution.getLoadCases(s));
            Solution.setLibLoop(s, Solution.getLibLoop(s));
            Solution.setHasMpfParams(s, Solution.getHasMpfParams(s));
            CPointer shared = new CPointer();
            Solution.getROMData(s, shared);
            CPointer data = newData();
            for (CPointer d : List.of(shared, data)) {
                ROMData.isReal(d, "x");
                ROMData.getM(d, "x");
                ROMData.getN(d, "x");
                ROMData.getVector(d, "x");
                ROMData.getVectorImag(d, "x");
                ROMData.cleanupWS(d);
            }
            Solution.cleanupWS(s);
        });
    }
}
