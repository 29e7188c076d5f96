package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.FullSol;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Function;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The solution handle, shared with proxies, and the solution's values, sizes, names, t-list and tags. */
class SolutionTest extends NativeLayerTest {
    private static final String SOURCE = "Solution";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newSolution() {
        CPointer solution = new CPointer();
        Solution.createSolution(solution, null);
        return solution;
    }

    static CPointer newFullSol() {
        CPointer full = new CPointer();
        FullSol.createFullSol(full);
        return full;
    }

    static String token(CPointer solution) {
        return XmeshFixture.token(solution, "solution");
    }

    static List<String> callsOf(String op) {
        return Stream.of(StubLog.calls()).filter(c -> c.startsWith(op + "(")).collect(Collectors.toList());
    }

    // A handle whose workspace holds an empty pointer, as an empty proxy leaves it.
    private static CPointer emptySolution() {
        CPointer solution = newSolution();
        Solution.updateFromProxy(solution, newProxy());
        assertEquals(0, XmeshFixture.address(solution, "solution"));
        return solution;
    }

    @Test
    void createHandsTheJavaObjectAndASecondCreateKeepsTheFirstSolution() {
        Object javaSolution = new Object();
        CPointer solution = new CPointer();
        Solution.createSolution(solution, javaSolution);
        String first = token(solution);
        assertEquals(List.of("Solution::Solution(" + first + ", " + XmeshFixture.objectToken(javaSolution) + ")"),
                     List.of(StubLog.calls()));
        Solution.setMCase(solution, 3);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.createSolution(solution, javaSolution));
        String[] calls = StubLog.calls();
        assertEquals(2, calls.length);
        String second = calls[0].substring(calls[0].indexOf('(') + 1, calls[0].indexOf(','));
        assertAll(() -> assertEquals(first, token(solution)), () -> assertNotEquals(first, second),
                () -> assertEquals("Solution::~Solution(" + second + ")", calls[1]),
                () -> assertEquals(3, Solution.getMCase(solution)));
    }

    @Test
    void aFailingConstructorLeavesTheHandleEmpty() {
        CPointer solution = new CPointer();
        StubLog.failOn("Solution::Solution", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> Solution.createSolution(solution, null));
        assertEquals(0, solution.peer);
    }

    @Test
    void cleanupFreesTheSolutionMayBeRepeatedAndLeavesAHandleThatIsRefused() {
        Solution.cleanupWS(new CPointer());
        Solution.cleanupWS(null);
        CPointer solution = newSolution();
        int watched = XmeshFixture.watch(solution, "solution");
        Solution.cleanupWS(solution);
        Solution.cleanupWS(solution);
        assertAll(() -> assertEquals(0, solution.peer), () -> assertFalse(XmeshFixture.alive(watched)));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getMCase(solution));
        assertAll(() -> assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Solution.getMCase", "int", solution)),
                () -> assertArrayEquals(new long[] {-1, 1},
                                        XmeshFixture.callModelEntry("Solution.getSolSize", "int", solution)),
                () -> assertEquals(0, StubLog.calls().length));
    }

    @Test
    void aSolutionSharedThroughAProxyOutlivesItsFirstHandle() {
        CPointer first = newSolution();
        CPointer proxy = newProxy();
        Solution.initProxy(first, proxy);
        int firstWatched = XmeshFixture.watch(first, "solution");
        CPointer second = newSolution();
        int secondWatched = XmeshFixture.watch(second, "solution");
        Solution.updateFromProxy(second, proxy);
        assertAll(() -> assertFalse(XmeshFixture.alive(secondWatched)),
                () -> assertEquals(XmeshFixture.address(first, "solution"), XmeshFixture.address(second, "solution")),
                () -> assertEquals(3, XmeshFixture.owners(second, "solution")));
        Solution.setMCase(first, 6);
        Solution.cleanupWS(first);
        assertEquals(6, Solution.getMCase(second));
        SerializableProxy.cleanupWS(proxy);
        assertTrue(XmeshFixture.alive(firstWatched));
        Solution.cleanupWS(second);
        assertFalse(XmeshFixture.alive(firstWatched));
    }

    @Test
    void aProxyHoldingAModelIsRefusedAndBothHandlesStay() {
        CPointer model = newModel();
        CPointer proxy = newProxy();
        Xmesh.initProxy(model, proxy);
        CPointer solution = newSolution();
        long held = XmeshFixture.address(solution, "solution");
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> Solution.updateFromProxy(solution, proxy));
        assertAll(() -> assertEquals(held, XmeshFixture.address(solution, "solution")),
                () -> assertEquals(1, XmeshFixture.owners(solution, "solution")),
                () -> assertEquals(XmeshFixture.address(model, "xmesh"), XmeshFixture.address(proxy, "proxy")));
        assertEquals(0, Solution.getMCase(solution));
    }

    @Test
    void aHandleHoldingNoSolutionIsRefusedBeforeTheOutsideCall() {
        CPointer solution = emptySolution();
        CPointer other = newSolution();
        StubLog.clear();
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> Solution.getMCase(solution));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> Solution.getTListRe(solution));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> Solution.getSolutionMeta(other, solution));
        assertArrayEquals(new String[0], StubLog.calls());
        Solution.initProxy(solution, newProxy());
        Solution.cleanupWS(solution);
        assertEquals(0, solution.peer);
    }

    @Test
    void setFinishedWritesTheSolutionsOwnFlag() {
        CPointer solution = newSolution();
        assertFalse(XmeshFixture.solutionFinished(solution));
        StubLog.clear();
        Solution.setFinished(solution, true);
        assertTrue(XmeshFixture.solutionFinished(solution));
        Solution.setFinished(solution, false);
        assertFalse(XmeshFixture.solutionFinished(solution));
        XmeshFixture.callFlagEntry("Solution.setFinished", solution, 2);
        assertTrue(XmeshFixture.solutionFinished(solution));
        assertArrayEquals(new String[0], StubLog.calls());
    }

    @Test
    void valuesPassThrough() {
        CPointer s = newSolution();
        String t = token(s);
        assertAll(() -> assertEquals(0, Solution.getMCase(s)), () -> assertFalse(Solution.isComplex(s)),
                () -> assertFalse(Solution.isInitialized(s)), () -> assertEquals(0, Solution.getType(s)));
        Solution.setMCase(s, -7);
        StubLog.setResult("Solution::isComplex", "true");
        StubLog.setResult("Solution::initialized", "true");
        StubLog.setResult("Solution::getType", "-2");
        StubLog.setResult("Solution::getSolSize", "2147483647");
        StubLog.setResult("Solution::getNGdofFull", "8589934592");
        StubLog.setResult("Solution::sizeTList", "9");
        assertAll(() -> assertEquals(-7, Solution.getMCase(s)), () -> assertTrue(Solution.isComplex(s)),
                () -> assertTrue(Solution.isInitialized(s)), () -> assertEquals(-2, Solution.getType(s)),
                () -> assertEquals(Integer.MAX_VALUE, Solution.getSolSize(s)),
                () -> assertEquals(8589934592L, Solution.getNGdofFull(s)), () -> assertEquals(9, Solution.sizeTList(s)),
                () -> assertEquals(List.of("Solution::setMCase(" + t + ", -7)"), callsOf("Solution::setMCase")));
    }

    @Test
    void indicesKeepTheirSign() {
        CPointer s = newSolution();
        String t = token(s);
        StubLog.setResult("Solution::getNU", "4294967301");
        assertEquals(4294967301L, Solution.getNU(s, -1));
        assertEquals(4294967301L, Solution.getNU(s, 7));
        Solution.getTagListRe(s, -3, -1);
        Solution.setTagListRe(s, -3, -2, 2.5);
        Solution.getTagListRe(s, 4, 5);
        assertAll(() -> assertEquals(List.of("Solution::getNU(" + t + ", 18446744073709551615)",
                                             "Solution::getNU(" + t + ", 7)"), callsOf("Solution::getNU")),
                () -> assertEquals(List.of("Solution::getTag(" + t + ", -3, 18446744073709551615)",
                                           "Solution::getTag(" + t + ", 4, 5)"), callsOf("Solution::getTag")),
                () -> assertEquals(List.of("Solution::setTagRe(" + t + ", -3, 18446744073709551614, 2.5)"),
                                   callsOf("Solution::setTagRe")));
    }

    static Stream<Arguments> nameLists() {
        return Stream.of(Arguments.of("names", (BiConsumer<CPointer, String[]>) Solution::setPName,
                                      (Function<CPointer, String[]>) Solution::getPName, "setPNameDangerous"),
                         Arguments.of("units", (BiConsumer<CPointer, String[]>) Solution::setPUnit,
                                      (Function<CPointer, String[]>) Solution::getPUnit, "setPUnitDangerous"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("nameLists")
    void parameterNamesAndUnitsRoundTrip(String what, BiConsumer<CPointer, String[]> set,
                                         Function<CPointer, String[]> get, String op) {
        CPointer s = newSolution();
        String t = token(s);
        assertArrayEquals(new String[0], get.apply(s));
        set.accept(s, new String[] {"p\u0101", "", "q"});
        assertArrayEquals(new String[] {"p_", "", "q"}, get.apply(s));
        StubLog.clear();
        set.accept(s, null);
        assertAll(() -> assertEquals(List.of("Solution::" + op + "(" + t + ", [0:])"), List.of(StubLog.calls())),
                () -> assertArrayEquals(new String[0], get.apply(s)));
        set.accept(s, new String[] {"kept"});
        StubLog.clear();
        String[] withNull = {"x", null};
        assertFails("JNI_exception", "vnjstring", null, "", () -> set.accept(new CPointer(), withNull));
        assertFails("JNI_exception", "vnjstring", null, "", () -> set.accept(s, withNull));
        assertAll(() -> assertEquals(0, StubLog.calls().length), () -> assertArrayEquals(new String[] {"kept"}, get.apply(s)));
    }

    @ParameterizedTest
    @ValueSource(strings = {"getClearedSolution", "getSolutionMeta", "copySolutionMetaTo"})
    void metaCopiesHandTheTargetsOwnPointer(String method) throws Throwable {
        BiConsumer<CPointer, CPointer> copy = switch (method) {
            case "getClearedSolution" -> Solution::getClearedSolution;
            case "getSolutionMeta" -> Solution::getSolutionMeta;
            default -> Solution::copySolutionMetaTo;
        };
        CPointer from = newSolution();
        Solution.setMCase(from, 4);
        Solution.setPName(from, new String[] {"p"});
        Solution.setPUnit(from, new String[] {"m"});
        CPointer target = newSolution();
        long targetSolution = XmeshFixture.address(target, "solution");
        StubLog.clear();
        copy.accept(from, target);
        assertAll(() -> assertEquals(List.of("Solution::" + method + "(" + token(from) + ", "
                                             + XmeshFixture.pointerToken(target, "solution") + ")"),
                                     List.of(StubLog.calls())),
                () -> assertEquals(targetSolution, XmeshFixture.address(target, "solution")),
                () -> assertEquals(4, Solution.getMCase(target)),
                () -> assertArrayEquals(new String[] {"p"}, Solution.getPName(target)),
                () -> assertArrayEquals(new String[] {"m"}, Solution.getPUnit(target)));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> copy.accept(from, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> copy.accept(new CPointer(), target));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void propertyHandlesAreHandedTheirOwnPointerAndReachAReplacedSet() {
        CPointer s = newSolution();
        String t = token(s);
        CPointer size = newProp();
        long before = XmeshFixture.address(size, "prop");
        String sizePointer = XmeshFixture.pointerToken(size, "prop");
        StubLog.setResult("Solution::getSolSize", "12");
        Solution.getSize(s, size);
        assertAll(() -> assertEquals(List.of("Solution::getSize(" + t + ", " + sizePointer + ")"),
                                     callsOf("Solution::getSize")),
                () -> assertNotEquals(before, XmeshFixture.address(size, "prop")),
                () -> assertTrue(XmeshFixture.hasInt(size, "solsize", 12)));

        CPointer stored = newProp();
        CPointer read = newProp();
        Solution.getExch(s, read);
        long untouched = XmeshFixture.address(read, "prop");
        Solution.setExch(s, stored);
        Solution.getExch(s, read);
        assertAll(() -> assertEquals(List.of("Solution::setExch(" + t + ", " + XmeshFixture.pointerToken(stored, "prop") + ")"),
                                     callsOf("Solution::setExch")),
                () -> assertEquals(List.of("Solution::getExch(" + t + ", " + XmeshFixture.pointerToken(read, "prop") + ")"),
                                   callsOf("Solution::getExch").subList(1, 2)),
                () -> assertNotEquals(untouched, XmeshFixture.address(read, "prop")),
                () -> assertEquals(XmeshFixture.address(stored, "prop"), XmeshFixture.address(read, "prop")));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getSize(s, new CPointer()));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void bothGetUHandTheFullSolutionsOwnObject() {
        CPointer s = newSolution();
        CPointer full = newFullSol();
        String t = token(s);
        String f = XmeshFixture.token(full, "fullsol");
        StubLog.setResult("Solution::getNGdofFull", "6");
        Solution.getU(s, full);
        assertEquals(6, FullSol.size(full));
        Solution.getU(s, full, -4);
        assertEquals(List.of("Solution::getU(" + t + ", " + f + ")", "Solution::getU(" + t + ", " + f + ", -4, false)"),
                     callsOf("Solution::getU"));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getU(s, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.getU(s, new CPointer(), 1));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void theTListGivesEveryEntrysValuesOneAfterAnother() {
        CPointer empty = newSolution();
        StubLog.setResult("Solution::getTList", "1,10,2,20;;3,30,4,40,5,50");
        CPointer s = newSolution();
        StubLog.clear();
        assertAll(() -> assertArrayEquals(new double[0], Solution.getTListRe(empty)),
                () -> assertArrayEquals(new double[0], Solution.getTListIm(empty)),
                () -> assertArrayEquals(new double[] {1, 2, 3, 4, 5}, Solution.getTListRe(s)),
                () -> assertArrayEquals(new double[] {10, 20, 30, 40, 50}, Solution.getTListIm(s)),
                () -> assertEquals(3, Solution.sizeTList(s)), () -> assertEquals(0, Solution.sizeTList(empty)));
        assertEquals(4, callsOf("Solution::getTList").size(), "one read per call");
    }

    @Test
    void theTagListGivesTheRealPartsInOrder() {
        CPointer s = newSolution();
        assertArrayEquals(new double[0], Solution.getTagListRe(s, 0, 0));
        StubLog.setResult("Solution::getTag", "1.5,-1,-2.5,7,0.25,0");
        assertArrayEquals(new double[] {1.5, -2.5, 0.25}, Solution.getTagListRe(s, 1, 2));
    }

    @Test
    void aNativeFailureReachesJavaUnchangedAndOthersBecomeTheAreaKeys() {
        CPointer s = newSolution();
        assertStubFailure("Solution::getMCase", () -> {
            StubLog.failOn("Solution::getMCase", "vnbase");
            Solution.getMCase(s);
        });
        String[][] cases = {{"std", "Internal_error_xmesh_processing", "Solution::getTList"},
                            {"other", "Internal_error_xmesh_processing", ""},
                            {"bad_alloc", "Out_of_memory_xmesh_processing", ""}};
        for (String[] c : cases) {
            StubLog.failOn("Solution::getTList", c[0]);
            assertFails(c[1], SOURCE, null, c[2], () -> Solution.getTListIm(s));
        }
        StubLog.failOn("Solution::getNU", "std");
        assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("Solution.getNU", "long", s, 1));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"isInitialized, boolean, initialized, 0", "getMCase, int, getMCase, 0", "isComplex, boolean, isComplex, 0",
                "getType, int, getType, 0", "getNGdofFull, long, getNGdofFull, 0", "getSolSize, int, getSolSize, -1",
                "getPName, array, getPName, 0", "getPUnit, array, getPUnit, 0", "sizeTList, long, sizeTList, 0",
                "getTListRe, array, getTList, 0", "getTListIm, array, getTList, 0"})
    void aFailedEntryReturnsItsFailureResult(String method, String type, String op, long failed) {
        CPointer s = newSolution();
        StubLog.setResult("Solution::getSolSize", "5");
        StubLog.failOn("Solution::" + op, "std");
        assertArrayEquals(new long[] {failed, 1}, XmeshFixture.callModelEntry("Solution." + method, type, s));
        assertEquals(0, XmeshFixture.callModelEntry("Solution." + method, type, s)[1], "the next call succeeds");
    }

    // Every entry of both classes, run while an exclusive entry of a model runs on another thread.
    @Test
    void noEntryIsRefusedWhileAnExclusiveEntryRuns() throws Throwable {
        CPointer model = newModel();
        List<Executable> entries = List.of(() -> {
            CPointer s = newSolution();
            CPointer proxy = newProxy();
            Solution.initProxy(s, proxy);
            Solution.updateFromProxy(s, proxy);
            Solution.isInitialized(s);
            Solution.setFinished(s, true);
            CPointer target = newSolution();
            Solution.getClearedSolution(s, target);
            Solution.getSolutionMeta(s, target);
            Solution.copySolutionMetaTo(s, target);
            Solution.setMCase(s, Solution.getMCase(s));
            Solution.isComplex(s);
            Solution.getType(s);
            CPointer full = newFullSol();
            Solution.getU(s, full);
            Solution.getU(s, full, 0);
            Solution.getNU(s, 0);
            Solution.getNGdofFull(s);
            CPointer props = newProp();
            Solution.getSize(s, props);
            Solution.getSolSize(s);
            Solution.getExch(s, props);
            Solution.setExch(s, props);
            Solution.setPName(s, Solution.getPName(s));
            Solution.setPUnit(s, Solution.getPUnit(s));
            Solution.sizeTList(s);
            Solution.getTListRe(s);
            Solution.getTListIm(s);
            Solution.getTagListRe(s, 0, 0);
            Solution.setTagListRe(s, 0, 0, 1.0);
            Solution.cleanupWS(s);
            FullSol.init(full, 1, 1, false);
            FullSol.size(full);
            FullSol.getExch(full, props);
            FullSol.cleanupWS(full);
        });
        XmeshGuardTest.whileAnotherThreadIsInside(model, "Xmesh::setDofVersion", () -> Xmesh.setDofVersion(model, 5), () -> {
            for (Executable entry : entries) {
                entry.execute();
            }
        });
    }
}
