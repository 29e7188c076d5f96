package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionBlockTest.newBlock;
import static tqtest.bridge.SolutionBlockTest.newStatic;
import static tqtest.bridge.SolutionTest.callsOf;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.SolutionBlock;
import com.tolvex.nativejni.xmesh.SolutionStatic;
import com.tolvex.nativejni.xmesh.Xmesh;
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

/** Where the parts of a solution live, its binding to its static part and Java object, and its initialisation. */
class SolutionFilesTest extends NativeLayerTest {
    private static final String SOURCE = "Solution";
    private static final int[] TWO_SLOTS = {1, 0, 0, 0, 0, 0, 0, 0, 1};

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static void assertBlocks(CPointer s, long[] tags, String[] names) {
        assertAll(() -> assertArrayEquals(tags, Solution.getSolBlockTags(s)),
                () -> assertArrayEquals(names, Solution.getAllSolBlockFilenames(s)));
    }

    @Test
    void settingOneBlockGrowsEachListUpToIt() {
        CPointer s = newSolution();
        StubLog.clear();
        assertBlocks(s, new long[0], new String[0]);
        Solution.setSolBlockTagAndFilename(s, 5, 42, "b5.dat");
        assertBlocks(s, new long[] {0, 0, 0, 0, 0, 42}, new String[] {"", "", "", "", "", "b5.dat"});
        assertAll(() -> assertEquals("b5.dat", Solution.getSolBlockFilename(s, 5)),
                () -> assertEquals("", Solution.getSolBlockFilename(s, 0)),
                () -> assertNull(Solution.getSolBlockFilename(s, 6)), () -> assertNull(Solution.getSolBlockFilename(s, -1)));
        Solution.setSolBlockTagAndFilename(s, 1, -3, "b\u00e91");
        assertBlocks(s, new long[] {0, -3, 0, 0, 0, 42}, new String[] {"", "b\u00e91", "", "", "", "b5.dat"});
        assertEquals(0, StubLog.calls().length, "in place");
    }

    @Test
    void aBlockInMemoryIsMarkedAndTheSolutionToldItIsStored() {
        CPointer s = newSolution();
        Solution.addSolBlockTagsAndFilenames(s, new long[] {4}, new String[] {"a.dat"});
        StubLog.clear();
        Solution.setTagForSolBlockInRAM(s, 2, 7);
        assertBlocks(s, new long[] {4, 0, 7}, new String[] {"a.dat", "", "bmResource"});
        assertEquals(List.of("Solution::defineBlockStored(" + SolutionTest.token(s) + ", 2)"), List.of(StubLog.calls()));
        Solution.setSolBlockTagAndFilename(s, 0, 1L << 40, null);
        assertBlocks(s, new long[] {1L << 40, 0, 7}, new String[] {"", "", "bmResource"});
    }

    @Test
    void aNegativeBlockChangesNothing() {
        CPointer s = newSolution();
        Solution.setSolBlockTagAndFilename(s, 1, 5, "b1");
        StubLog.clear();
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "",
                    () -> Solution.setSolBlockTagAndFilename(s, -1, 9, "x"));
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> Solution.setTagForSolBlockInRAM(s, -2, 9));
        assertBlocks(s, new long[] {0, 5}, new String[] {"", "b1"});
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void replacingAllBlocksTakesEachListAsGiven() {
        CPointer s = newSolution();
        Solution.addSolBlockTagsAndFilenames(s, new long[] {1, 2, 3}, new String[] {"one"});
        assertBlocks(s, new long[] {1, 2, 3}, new String[] {"one"});
        Solution.addSolBlockTagsAndFilenames(s, null, null);
        assertBlocks(s, new long[0], new String[0]);
        Solution.addSolBlockTagsAndFilenames(s, new long[] {8, 9}, new String[] {"x", "y"});
        assertFails("JNI_exception", "vnjstring", null, "",
                    () -> Solution.addSolBlockTagsAndFilenames(s, new long[] {5}, new String[] {"p", null, "q"}));
        assertBlocks(s, new long[0], new String[] {"p"});
    }

    @Test
    void theSolutionTagSetsTheStaticPartsTagWhileThatIsZero() {
        CPointer s = newSolution();
        Solution.setSolutionTag(s, 9);
        assertAll(() -> assertEquals(9, Solution.getSolutionTag(s)), () -> assertEquals(9, Solution.getSolutionStaticTag(s)));
        Solution.setSolutionTag(s, 10);
        assertEquals(9, Solution.getSolutionStaticTag(s));
        CPointer kept = newSolution();
        Solution.setSolutionStaticTag(kept, 3);
        Solution.setSolutionTag(kept, 9);
        assertEquals(3, Solution.getSolutionStaticTag(kept));
        for (long tag : new long[] {(1L << 32) + 5, -7, Long.MIN_VALUE}) {
            Solution.setSolutionTag(kept, tag);
            Solution.setSolutionStaticTag(kept, tag);
            assertAll(() -> assertEquals(tag, Solution.getSolutionTag(kept)),
                    () -> assertEquals(tag, Solution.getSolutionStaticTag(kept)));
        }
    }

    static Stream<Arguments> fileNames() {
        return Stream.of(Arguments.of("solution", (BiConsumer<CPointer, String>) Solution::setSolFilename,
                                      (Function<CPointer, String>) Solution::getSolFilename),
                         Arguments.of("static part", (BiConsumer<CPointer, String>) Solution::setSolStaticFilename,
                                      (Function<CPointer, String>) Solution::getSolStaticFilename));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("fileNames")
    void fileNamesCrossOneUnitPerByte(String what, BiConsumer<CPointer, String> set, Function<CPointer, String> get) {
        CPointer s = newSolution();
        assertEquals("", get.apply(s));
        set.accept(s, "d\u00e9\u00ff\u0101.dat");
        assertEquals("d\u00e9\u00ff_.dat", get.apply(s));
        set.accept(s, null);
        assertEquals("", get.apply(s));
    }

    @Test
    void flagsClusterStorageAndCountsPassThrough() {
        CPointer s = newSolution();
        String t = SolutionTest.token(s);
        assertFalse(Solution.hasUntrackedTmpFiles(s));
        Solution.untrackedTmpFiles(s, true);
        assertTrue(Solution.hasUntrackedTmpFiles(s));
        Solution.untrackedTmpFiles(s, false);
        assertFalse(Solution.hasUntrackedTmpFiles(s));

        assertEquals("", Solution.getClusterStorage(s));
        Solution.setClusterStorage(s, "node\u00e9\u0101");
        assertEquals("node\u00e9_", Solution.getClusterStorage(s));
        Solution.setClusterStorage(s, null);
        assertEquals("", Solution.getClusterStorage(s));

        assertEquals(0, Solution.getNumBlocks(s));
        SolutionFixture.putBlocks(s, 2);
        assertEquals(2, Solution.getNumBlocks(s));
        StubLog.setResult("Solution::getNumBlocks", "8589934593");
        assertEquals(8589934593L, Solution.getNumBlocks(s));

        StubLog.clear();
        Solution.writeLastSolBlockToDisk(s);
        assertEquals(List.of("Solution::flush(" + t + ", true)"), List.of(StubLog.calls()));
    }

    @Test
    void theStaticPartGoesToTheSolutionWhichThenMigrates() {
        CPointer s = newSolution();
        CPointer part = newStatic();
        String t = SolutionTest.token(s);
        StubLog.clear();
        Solution.setSolutionStatic(s, part);
        assertEquals(List.of("Solution::connectSolData(" + t + ", " + XmeshFixture.token(part, "static") + ")",
                             "Solution::migrateAcrossSolutionParts(" + t + ")"),
                     List.of(StubLog.calls()));
        CPointer again = new CPointer();
        SolutionStatic.getSolutionStatic(again, s);
        assertAll(() -> assertEquals(XmeshFixture.address(part, "static"), XmeshFixture.address(again, "static")),
                () -> assertEquals(3, XmeshFixture.owners(part, "static")));

        SolutionStatic.updateFromProxy(part, newProxy());
        StubLog.clear();
        Solution.setSolutionStatic(s, part);
        assertEquals("Solution::connectSolData(" + t + ", null)", StubLog.calls()[0], "an empty part as it is");

        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.setSolutionStatic(new CPointer(), again));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Solution.setSolutionStatic(s, new CPointer()));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void attachingHandsTheCallsJavaObject() {
        CPointer s = newSolution();
        Object javaSolution = new Object();
        String t = SolutionTest.token(s);
        StubLog.clear();
        Solution.attachToCpp(s, javaSolution);
        assertEquals(List.of("Solution::setJsolution(" + t + ", " + XmeshFixture.objectToken(javaSolution) + ")",
                             "Solution::migrateAcrossSolutionParts(" + t + ")"),
                     List.of(StubLog.calls()));
    }

    // Entries called with a handle whose workspace holds no solution.
    @ParameterizedTest(name = "{0}")
    @CsvSource({"getNumBlocks, long", "getSolBlockTags, array", "getSolutionTag, long", "getSolutionStaticTag, long",
                "getAllSolBlockFilenames, array", "getSolFilename, array", "getSolStaticFilename, array",
                "hasUntrackedTmpFiles, boolean", "getClusterStorage, array"})
    void aFailedEntryReturnsItsFailureResult(String method, String type) {
        CPointer s = newSolution();
        Solution.updateFromProxy(s, newProxy());
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("Solution." + method, type, s));
    }

    @Test
    void theSolutionsFailuresBecomeTheAreaKeys() {
        CPointer s = newSolution();
        CPointer empty = newSolution();
        Solution.updateFromProxy(empty, newProxy());
        assertArrayEquals(new double[] {0, 1}, XmeshFixture.callNumberedEntry("Solution.getSolBlockFilename", "array", empty, 0));
        StubLog.failOn("Solution::getClusterStorage", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "Solution::getClusterStorage",
                    () -> Solution.getClusterStorage(s));
        StubLog.failOn("Solution::flush", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> Solution.writeLastSolBlockToDisk(s));
        StubLog.clear();
        for (Executable refused : List.<Executable>of(() -> Solution.setSolutionTag(empty, 1),
                                                       () -> Solution.setSolBlockTagAndFilename(empty, 0, 1, "x"),
                                                       () -> Solution.setClusterStorage(empty, "x"),
                                                       () -> Solution.initZero(empty, 0, "u", TWO_SLOTS, 1))) {
            assertFails("Internal_error_JNI", SOURCE, null, "", refused);
        }
        assertEquals(0, StubLog.calls().length);
    }

    // The recorded init call, the slot tree left out.
    private static String initCall(CPointer s) {
        List<String> calls = callsOf("Solution::init");
        assertEquals(1, calls.size());
        String call = calls.get(0);
        String t = SolutionTest.token(s);
        String names = call.substring(0, call.indexOf(", #", ("Solution::init(" + t).length()));
        return names + call.substring(call.indexOf(", [", names.length()));
    }

    @ParameterizedTest(name = "type {0}")
    @CsvSource({"0, 1", "1, 2", "-1, 2"})
    void slotsWithAPositiveFlagAreFilled(int type, int fill) {
        CPointer s = newSolution();
        Solution.initVal(s, type, "u", TWO_SLOTS, 3, 2.5);
        int[] full = {fill, fill, fill};
        assertAll(() -> assertArrayEquals(new int[][] {full, null, null, null, null, null, null, null, full},
                                          SolutionFixture.initSlots(s)),
                () -> assertArrayEquals(TWO_SLOTS, SolutionFixture.initFlags(s)),
                () -> assertEquals("Solution::init(" + SolutionTest.token(s) + ", " + type
                                   + ", [1: \"u\"], [9: 1 0 0 0 0 0 0 0], 1, false, 2.5)", initCall(s)));
    }

    @Test
    void onlyTheFirstNineFlagsDecideTheSlotsAndAllPassOn() {
        CPointer s = newSolution();
        int[] twelve = {0, 0, 0, 0, 2, 0, -1, 0, 0, 1, 1, 1};
        Solution.initZero(s, 3, null, twelve, 0);
        int[][] slots = SolutionFixture.initSlots(s);
        assertAll(() -> assertEquals(9, slots.length), () -> assertArrayEquals(new int[0], slots[4]),
                () -> assertNull(slots[6]), () -> assertNull(slots[8]),
                () -> assertArrayEquals(twelve, SolutionFixture.initFlags(s)),
                () -> assertEquals("Solution::init(" + SolutionTest.token(s) + ", 3, [1: \"\"], [12: 0 0 0 0 2 0 -1 0], 1, false, 0)",
                                   initCall(s)));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"0.0, 0", "-3.75, -3.75", "1.5e10, 15000000000"})
    void initValPassesItsValueAndANameOfOneUnitPerByte(double value, String recorded) {
        CPointer s = newSolution();
        Solution.initVal(s, 0, "v\u00e9\u0101", TWO_SLOTS, 1, value);
        assertEquals("Solution::init(" + SolutionTest.token(s) + ", 0, [1: \"v\u00e9_\"], [9: 1 0 0 0 0 0 0 0], 1, false, "
                     + recorded + ")", initCall(s));
    }

    @Test
    void aNegativeLengthFailsOnlyWhereASlotIsFilled() {
        CPointer s = newSolution();
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> Solution.initVal(s, 0, "u", TWO_SLOTS, -1, 1));
        assertEquals(0, callsOf("Solution::init").size());
        Solution.initZero(s, 0, "u", new int[9], -1);
        assertArrayEquals(new int[9][], SolutionFixture.initSlots(s));
    }

    @Test
    void fewerThanNineFlagsAreRefused() {
        CPointer s = newSolution();
        for (int[] flags : new int[][] {{1, 1, 1, 1, 1, 1, 1, 1}, null}) {
            assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> Solution.initZero(s, 0, "u", flags, 1));
        }
        assertEquals(0, callsOf("Solution::init").size());
    }

    // Every entry of the three classes, run while an exclusive entry of a model runs on another thread.
    @Test
    void noEntryIsRefusedWhileAnExclusiveEntryRuns() throws Throwable {
        CPointer model = newModel();
        Executable entries = () -> {
            CPointer s = newSolution();
            SolutionFixture.putBlocks(s, 1);
            CPointer proxy = newProxy();
            CPointer block = newBlock();
            SolutionBlock.initProxy(block, proxy);
            SolutionBlock.updateFromProxy(block, proxy);
            CPointer shared = new CPointer();
            SolutionBlock.getSolutionBlock(shared, s, 0);
            CPointer empty = new CPointer();
            SolutionBlock.getEmptySolutionBlock(empty, s, 0);
            CPointer second = new CPointer();
            SolutionBlock.getSolutionBlock2(second, block.peer);
            for (CPointer b : List.of(block, shared, empty, second)) {
                SolutionBlock.cleanupWS(b);
            }
            CPointer part = newStatic();
            SolutionStatic.initProxy(part, proxy);
            SolutionStatic.updateFromProxy(part, proxy);
            CPointer kept = new CPointer();
            SolutionStatic.getSolutionStatic(kept, s);
            Solution.getNumBlocks(s);
            Solution.writeLastSolBlockToDisk(s);
            Solution.setSolutionStatic(s, part);
            Solution.setSolutionTag(s, Solution.getSolutionTag(s));
            Solution.setSolutionStaticTag(s, Solution.getSolutionStaticTag(s));
            Solution.setSolBlockTagAndFilename(s, 0, 1, "b");
            Solution.setTagForSolBlockInRAM(s, 1, 2);
            Solution.getSolBlockFilename(s, 0);
            Solution.addSolBlockTagsAndFilenames(s, Solution.getSolBlockTags(s), Solution.getAllSolBlockFilenames(s));
            Solution.attachToCpp(s, new Object());
            Solution.setSolFilename(s, Solution.getSolFilename(s));
            Solution.setSolStaticFilename(s, Solution.getSolStaticFilename(s));
            Solution.untrackedTmpFiles(s, Solution.hasUntrackedTmpFiles(s));
            Solution.setClusterStorage(s, Solution.getClusterStorage(s));
            Solution.initVal(s, 0, "u", TWO_SLOTS, 1, 1.0);
            Solution.initZero(s, 0, "u", TWO_SLOTS, 1);
            SolutionStatic.cleanupWS(part);
            SolutionStatic.cleanupWS(kept);
            Solution.cleanupWS(s);
        };
        XmeshGuardTest.whileAnotherThreadIsInside(model, "Xmesh::setDofVersion", () -> Xmesh.setDofVersion(model, 5), entries);
    }
}
