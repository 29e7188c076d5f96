package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.callsOf;
import static tqtest.bridge.SolutionTest.newFullSol;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.FullSol;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The full-solution handle: made empty, initialised, its size, its exchange set, freed. */
class FullSolTest extends NativeLayerTest {
    private static final String SOURCE = "FullSol";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static String token(CPointer full) {
        return XmeshFixture.token(full, "fullsol");
    }

    @Test
    void createMakesANewEmptyFullSolutionAndASecondCreateIsRefused() {
        CPointer full = newFullSol();
        String first = token(full);
        assertEquals(List.of("FullSol::FullSol(" + first + ")"), List.of(StubLog.calls()));
        StubLog.clear();
        assertEquals(0, FullSol.size(full));
        assertEquals(List.of("FullSol::getVectorPairs(" + first + ")"), List.of(StubLog.calls()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> FullSol.createFullSol(full));
        assertEquals(first, token(full));
        assertNotEquals(first, token(newFullSol()));
    }

    @Test
    void initHandsTheIntsTheFlagLambdaAndZeroAndSizeIsTheFirstPairsLength() {
        CPointer full = newFullSol();
        String t = token(full);
        FullSol.init(full, 5, 2, true);
        FullSol.init(full, 3, 0, false);
        assertEquals(List.of("FullSol::init(" + t + ", 5, 2, true, \"lambda\", 0, 0, false, false)",
                             "FullSol::init(" + t + ", 3, 0, false, \"lambda\", 0, 0, false, false)"),
                     callsOf("FullSol::init"));
        assertEquals(0, FullSol.size(full));
        FullSol.init(full, 7, 3, false);
        StubLog.clear();
        assertEquals(7, FullSol.size(full));
        String[] calls = StubLog.calls();
        assertAll(() -> assertEquals(2, calls.length), () -> assertTrue(calls[1].startsWith("VectorPair::size(#"), calls[1]));
    }

    @Test
    void getExchHandsThePropertyHandlesOwnPointer() {
        CPointer full = newFullSol();
        FullSol.init(full, 1, 4, false);
        CPointer props = newProp();
        long before = XmeshFixture.address(props, "prop");
        String pointer = XmeshFixture.pointerToken(props, "prop");
        FullSol.getExch(full, props);
        assertAll(() -> assertEquals(List.of("FullSol::getExch(" + token(full) + ", " + pointer + ")"),
                                     callsOf("FullSol::getExch")),
                () -> assertNotEquals(before, XmeshFixture.address(props, "prop")),
                () -> assertTrue(XmeshFixture.hasInt(props, "fullsol.npairs", 4)));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> FullSol.getExch(full, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> FullSol.getExch(new CPointer(), props));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void cleanupDestroysTheFullSolutionOnce() {
        CPointer full = newFullSol();
        String t = token(full);
        int watched = XmeshFixture.watch(full, "fullsol");
        FullSol.cleanupWS(full);
        FullSol.cleanupWS(full);
        FullSol.cleanupWS(new CPointer());
        assertAll(() -> assertEquals(0, full.peer), () -> assertFalse(XmeshFixture.alive(watched)),
                () -> assertEquals(List.of("FullSol::~FullSol(" + t + ")"), callsOf("FullSol::~FullSol")));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> FullSol.size(full));
    }

    @Test
    void failuresCarryTheSourceAndSizeReturns0() {
        CPointer full = newFullSol();
        StubLog.failOn("FullSol::getVectorPairs", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "FullSol::getVectorPairs", () -> FullSol.size(full));
        StubLog.failOn("FullSol::init", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> FullSol.init(full, 1, 1, true));
        StubLog.failOn("FullSol::FullSol", "other");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "", () -> FullSol.createFullSol(new CPointer()));
        assertStubFailure("FullSol::getExch", () -> {
            StubLog.failOn("FullSol::getExch", "vnbase");
            FullSol.getExch(full, newProp());
        });
        FullSol.init(full, 2, 1, false);
        StubLog.failOn("VectorPair::size", "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("FullSol.size", "long", full));
        assertEquals(2, FullSol.size(full));
    }
}
