package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.callsOf;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.SolutionBlock;
import com.tolvex.nativejni.xmesh.SolutionStatic;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** Handles of single solution blocks and of static parts: new, shared with a solution, another handle or a proxy. */
class SolutionBlockTest extends NativeLayerTest {
    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newBlock() {
        CPointer block = new CPointer();
        SolutionBlock.createSolutionBlock(block);
        return block;
    }

    static CPointer newStatic() {
        CPointer part = new CPointer();
        SolutionStatic.createSolutionStatic(part);
        return part;
    }

    // A solution holding count blocks.
    static CPointer solutionWithBlocks(int count) {
        CPointer solution = newSolution();
        SolutionFixture.putBlocks(solution, count);
        return solution;
    }

    static String blockToken(CPointer block) {
        return XmeshFixture.token(block, "block");
    }

    @Test
    void createMakesABlockWithFlagFalseAndASecondFillKeepsTheBlock() {
        CPointer block = newBlock();
        String t = blockToken(block);
        assertEquals(List.of("SolutionBlockData::SolutionBlockData(" + t + ", false)"), List.of(StubLog.calls()));
        long held = XmeshFixture.address(block, "block");
        CPointer solution = solutionWithBlocks(1);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SolutionBlock.createSolutionBlock(block));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SolutionBlock.getSolutionBlock(block, solution, 0));
        assertAll(() -> assertEquals(held, XmeshFixture.address(block, "block")),
                () -> assertEquals(1, XmeshFixture.owners(block, "block")),
                () -> assertEquals(1, callsOf("SolutionBlockData::~SolutionBlockData").size(), "the refused new block"),
                () -> assertEquals(2, XmeshFixture.owners(solutionBlockHandle(solution, 0), "block")));
    }

    private static CPointer solutionBlockHandle(CPointer solution, int index) {
        CPointer block = new CPointer();
        SolutionBlock.getSolutionBlock(block, solution, index);
        return block;
    }

    @Test
    void twoHandlesOfOneSolutionBlockShareItWithTheSolution() {
        CPointer solution = solutionWithBlocks(3);
        String s = SolutionTest.token(solution);
        StubLog.clear();
        CPointer first = solutionBlockHandle(solution, 1);
        CPointer second = solutionBlockHandle(solution, 1);
        long block = SolutionFixture.blockAddress(solution, 1);
        assertAll(() -> assertEquals(block, XmeshFixture.address(first, "block")),
                () -> assertEquals(block, XmeshFixture.address(second, "block")),
                () -> assertEquals(3, XmeshFixture.owners(second, "block")),
                () -> assertEquals(List.of("Solution::getBlock(" + s + ", 1)", "Solution::getBlock(" + s + ", 1)"),
                                   List.of(StubLog.calls())));
        SolutionBlock.cleanupWS(first);
        assertAll(() -> assertEquals(block, XmeshFixture.address(second, "block")),
                () -> assertEquals(2, XmeshFixture.owners(second, "block")),
                () -> assertEquals(block, SolutionFixture.blockAddress(solution, 1)),
                () -> assertEquals(0, callsOf("SolutionBlockData::~SolutionBlockData").size()));
    }

    @Test
    void anEmptyBlockIsOwnedByItsHandleAlone() {
        CPointer solution = solutionWithBlocks(3);
        String s = SolutionTest.token(solution);
        StubLog.clear();
        CPointer block = new CPointer();
        SolutionBlock.getEmptySolutionBlock(block, solution, 2);
        String t = blockToken(block);
        assertAll(() -> assertEquals(1, XmeshFixture.owners(block, "block")),
                () -> assertNotEquals(SolutionFixture.blockAddress(solution, 2), XmeshFixture.address(block, "block")),
                () -> assertEquals(List.of("Solution::getEmptyBlock(" + s + ", 2)",
                                           "SolutionBlockData::SolutionBlockData(" + t + ", false)"),
                                   List.of(StubLog.calls())));
    }

    // An index that names no block: the stand-in's standard exception, the handle left empty.
    @ParameterizedTest(name = "{0} {1}")
    @CsvSource({"getSolutionBlock, -1", "getSolutionBlock, 3", "getEmptySolutionBlock, -1",
                "getEmptySolutionBlock, 2147483647"})
    void anIndexTheSolutionRefusesLeavesTheHandleEmpty(String method, int index) {
        CPointer solution = solutionWithBlocks(3);
        String s = SolutionTest.token(solution);
        StubLog.clear();
        CPointer block = new CPointer();
        VnNativeException.Level level = failure(() -> {
            if (method.equals("getSolutionBlock")) {
                SolutionBlock.getSolutionBlock(block, solution, index);
            } else {
                SolutionBlock.getEmptySolutionBlock(block, solution, index);
            }
        });
        String op = method.equals("getSolutionBlock") ? "getBlock" : "getEmptyBlock";
        assertAll(() -> assertEquals("Internal_error_xmesh_processing", level.message),
                () -> assertEquals("SolutionBlock", level.file), () -> assertFalse(level.detail.isEmpty()),
                () -> assertEquals(0, block.peer),
                () -> assertEquals(List.of("Solution::" + op + "(" + s + ", " + index + ")"), List.of(StubLog.calls())));
    }

    @Test
    void aSolutionHandleWithoutSolutionIsRefusedBeforeTheSolutionIsAsked() {
        CPointer empty = newSolution();
        Solution.updateFromProxy(empty, newProxy());
        StubLog.clear();
        CPointer block = new CPointer();
        CPointer part = new CPointer();
        assertFails("Internal_error_JNI", "SolutionBlock", null, "", () -> SolutionBlock.getSolutionBlock(block, empty, 0));
        assertFails("Internal_error_JNI", "SolutionBlock", null, "",
                    () -> SolutionBlock.getEmptySolutionBlock(block, empty, 0));
        assertFails("Internal_error_JNI", "SolutionStatic", null, "", () -> SolutionStatic.getSolutionStatic(part, empty));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> SolutionBlock.getSolutionBlock(block, new CPointer(), 0));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SolutionStatic.getSolutionStatic(part, new CPointer()));
        assertAll(() -> assertEquals(0, StubLog.calls().length), () -> assertEquals(0, block.peer),
                () -> assertEquals(0, part.peer));
    }

    @Test
    void aBlockSharedByItsWorkspaceAddressOutlivesTheFirstHandle() {
        CPointer first = newBlock();
        int watched = XmeshFixture.watch(first, "block");
        CPointer second = new CPointer();
        SolutionBlock.getSolutionBlock2(second, first.peer);
        assertAll(() -> assertEquals(XmeshFixture.address(first, "block"), XmeshFixture.address(second, "block")),
                () -> assertEquals(2, XmeshFixture.owners(second, "block")));
        SolutionBlock.cleanupWS(first);
        assertAll(() -> assertTrue(XmeshFixture.alive(watched)), () -> assertEquals(1, XmeshFixture.owners(second, "block")));
        SolutionBlock.cleanupWS(second);
        assertFalse(XmeshFixture.alive(watched));
    }

    @Test
    void aWorkspaceAddressOfNoBlockHandleIsRefused() {
        CPointer solution = newSolution();
        CPointer part = newStatic();
        CPointer block = new CPointer();
        StubLog.clear();
        for (long address : new long[] {0, solution.peer, part.peer}) {
            assertFails("Internal_error_JNI", "SolutionBlock", null, "", () -> SolutionBlock.getSolutionBlock2(block, address));
        }
        assertAll(() -> assertEquals(0, block.peer), () -> assertEquals(0, StubLog.calls().length));
    }

    @Test
    void aNewStaticPartHoldsNoEntriesTwoZerosAndANonRecursiveMutex() {
        CPointer part = newStatic();
        String t = XmeshFixture.token(part, "static");
        assertAll(() -> assertEquals(List.of("SolutionStatic::SolutionStatic(" + t + ")"), List.of(StubLog.calls())),
                () -> assertArrayEquals(new long[] {0, 0, 0}, SolutionFixture.staticState(part)),
                () -> assertEquals("Tried recursive lock of mutex", SolutionFixture.nestedLockFailure(part)));
        long held = XmeshFixture.address(part, "static");
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SolutionStatic.createSolutionStatic(part));
        assertAll(() -> assertEquals(held, XmeshFixture.address(part, "static")),
                () -> assertEquals(1, XmeshFixture.owners(part, "static")));
    }

    @Test
    void aFailingStaticPartConstructorLeavesTheHandleEmpty() {
        CPointer part = new CPointer();
        assertStubFailure("SolutionStatic::SolutionStatic", () -> {
            StubLog.failOn("SolutionStatic::SolutionStatic", "vnbase");
            SolutionStatic.createSolutionStatic(part);
        });
        StubLog.failOn("SolutionStatic::SolutionStatic", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", "SolutionStatic", null, "", () -> SolutionStatic.createSolutionStatic(part));
        assertEquals(0, part.peer);
    }

    @Test
    void handlesOfTheSolutionsStaticPartShareTheOneItKeeps() {
        CPointer solution = newSolution();
        String s = SolutionTest.token(solution);
        StubLog.clear();
        CPointer first = new CPointer();
        SolutionStatic.getSolutionStatic(first, solution);
        CPointer second = new CPointer();
        SolutionStatic.getSolutionStatic(second, solution);
        String t = XmeshFixture.token(first, "static");
        assertAll(() -> assertEquals(XmeshFixture.address(first, "static"), XmeshFixture.address(second, "static")),
                () -> assertEquals(3, XmeshFixture.owners(second, "static")),
                () -> assertEquals(List.of("Solution::getSolutionStatic(" + s + ")", "SolutionStatic::SolutionStatic(" + t + ")",
                                           "Solution::getSolutionStatic(" + s + ")"),
                                   List.of(StubLog.calls())));
    }

    // The handle protocol of one class: its name, kind, source name, and how a handle is made.
    record HandleClass(String name, String kind, String source, Consumer<CPointer> create, Consumer<CPointer> cleanup,
                       BiConsumer<CPointer, CPointer> initProxy, BiConsumer<CPointer, CPointer> updateFromProxy) {
        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<HandleClass> handleClasses() {
        return Stream.of(new HandleClass("SolutionBlock", "block", "SolutionBlock", SolutionBlock::createSolutionBlock,
                                         SolutionBlock::cleanupWS, SolutionBlock::initProxy, SolutionBlock::updateFromProxy),
                         new HandleClass("SolutionStatic", "static", "SolutionStatic", SolutionStatic::createSolutionStatic,
                                         SolutionStatic::cleanupWS, SolutionStatic::initProxy,
                                         SolutionStatic::updateFromProxy));
    }

    private static CPointer made(HandleClass c) {
        CPointer handle = new CPointer();
        c.create().accept(handle);
        return handle;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("handleClasses")
    void cleanupMayBeRepeatedAndFreesTheObject(HandleClass c) {
        c.cleanup().accept(new CPointer());
        c.cleanup().accept(null);
        CPointer handle = made(c);
        int watched = XmeshFixture.watch(handle, c.kind());
        c.cleanup().accept(handle);
        c.cleanup().accept(handle);
        assertAll(() -> assertEquals(0, handle.peer), () -> assertFalse(XmeshFixture.alive(watched)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("handleClasses")
    void aProxyCarriesTheObjectBackAndAnotherClassIsRefused(HandleClass c) {
        CPointer handle = made(c);
        long held = XmeshFixture.address(handle, c.kind());
        CPointer proxy = newProxy();
        c.initProxy().accept(handle, proxy);
        c.updateFromProxy().accept(handle, proxy);
        assertAll(() -> assertEquals(held, XmeshFixture.address(handle, c.kind())),
                () -> assertEquals(held, XmeshFixture.address(proxy, "proxy")),
                () -> assertEquals(2, XmeshFixture.owners(handle, c.kind())));

        CPointer other = made(c);
        c.updateFromProxy().accept(other, proxy);
        assertEquals(held, XmeshFixture.address(other, c.kind()));

        CPointer foreign = newProxy();
        XmeshFixture.putSolution(foreign);
        assertFails("Internal_error_JNI", c.source(), null, "", () -> c.updateFromProxy().accept(handle, foreign));
        assertAll(() -> assertEquals(held, XmeshFixture.address(handle, c.kind())),
                () -> assertEquals(3, XmeshFixture.owners(handle, c.kind())));

        c.updateFromProxy().accept(handle, newProxy());
        assertEquals(0, XmeshFixture.address(handle, c.kind()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> c.updateFromProxy().accept(new CPointer(), proxy));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> c.initProxy().accept(handle, new CPointer()));
    }
}
