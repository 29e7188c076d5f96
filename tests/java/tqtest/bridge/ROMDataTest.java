package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.callsOf;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.ROMData;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The reduced-order-model data handle: made empty, read item by item by name, freed. */
class ROMDataTest extends NativeLayerTest {
    private static final String SOURCE = "ROMData";

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newData() {
        CPointer data = new CPointer();
        ROMData.createROMData(data);
        return data;
    }

    static String token(CPointer data) {
        return XmeshFixture.token(data, "romdata");
    }

    @Test
    void createMakesNewDataAndASecondCreateKeepsTheFirst() {
        CPointer data = newData();
        String first = token(data);
        assertEquals(List.of("ROMData::ROMData(" + first + ")"), List.of(StubLog.calls()));
        SolutionDescrFixture.putItem(data, "kept", true, 1, 1, null, null);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> ROMData.createROMData(data));
        assertAll(() -> assertEquals(first, token(data)), () -> assertEquals(1, XmeshFixture.owners(data, "romdata")),
                () -> assertTrue(ROMData.isReal(data, "kept")));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"bad_alloc, Out_of_memory_when_transferring_data, ''",
                "std, Internal_error_exch_processing, ROMData::ROMData", "other, Internal_error_exch_processing, ''"})
    void aFailingConstructorLeavesTheHandleEmpty(String kind, String key, String detail) {
        CPointer data = new CPointer();
        StubLog.failOn("ROMData::ROMData", kind);
        assertFails(key, SOURCE, null, detail, () -> ROMData.createROMData(data));
        assertEquals(0, data.peer);
        assertStubFailure("ROMData::ROMData", () -> {
            StubLog.failOn("ROMData::ROMData", "vnbase");
            ROMData.createROMData(data);
        });
        assertEquals(0, data.peer);
    }

    @Test
    void readsPassTheConvertedNameAndGiveTheItemsAnswers() {
        CPointer data = newData();
        String t = token(data);
        SolutionDescrFixture.putItem(data, "a_b", false, 3, -4, new double[] {1.5, -2}, new double[] {0.25, 7});
        SolutionDescrFixture.putItem(data, "real", true, 0, 2, new double[0], new double[0]);
        StubLog.clear();
        String name = "a\u0101b";
        assertAll(() -> assertFalse(ROMData.isReal(data, name)), () -> assertEquals(3, ROMData.getM(data, name)),
                () -> assertEquals(-4, ROMData.getN(data, name)),
                () -> assertArrayEquals(new double[] {1.5, -2}, ROMData.getVector(data, name)),
                () -> assertArrayEquals(new double[] {0.25, 7}, ROMData.getVectorImag(data, name)),
                () -> assertTrue(ROMData.isReal(data, "real")), () -> assertEquals(2, ROMData.getN(data, "real")),
                () -> assertArrayEquals(new double[0], ROMData.getVector(data, "real")),
                () -> assertArrayEquals(new double[0], ROMData.getVectorImag(data, "real")));
        assertEquals(List.of("ROMData::isReal(" + t + ", \"a_b\")", "ROMData::getM(" + t + ", \"a_b\")",
                             "ROMData::getN(" + t + ", \"a_b\")", "ROMData::getVectorReal(" + t + ", \"a_b\")",
                             "ROMData::getVectorImag(" + t + ", \"a_b\")"),
                     List.of(StubLog.calls()).subList(0, 5));
        assertAll(() -> assertFalse(ROMData.isReal(data, null)), () -> assertEquals(0, ROMData.getM(data, "none")),
                () -> assertArrayEquals(new double[0], ROMData.getVector(data, "none")));
        assertEquals(List.of("ROMData::isReal(" + t + ", \"\")"), callsOf("ROMData::isReal").subList(2, 3));
    }

    @Test
    void failuresOfTheReadsCarryTheirOwnKeysAndTheSource() {
        CPointer data = newData();
        String[][] cases = {{"bad_alloc", "Out_of_memory_when_transferring_data", ""},
                            {"std", "Internal_error_romdata_processing", "ROMData::getVectorReal"},
                            {"other", "Internal_error_romdata_processing", ""}};
        for (String[] c : cases) {
            StubLog.failOn("ROMData::getVectorReal", c[0]);
            assertFails(c[1], SOURCE, null, c[2], () -> ROMData.getVector(data, "v"));
        }
        assertStubFailure("ROMData::getM", () -> {
            StubLog.failOn("ROMData::getM", "vnbase");
            ROMData.getM(data, "v");
        });
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"isReal, boolean, isReal, 1", "getM, int, getM, 5", "getN, int, getN, 5",
                "getVector, array, getVectorReal, 1", "getVectorImag, array, getVectorImag, 1"})
    void aFailedReadReturnsItsFailureResultAndAHandleWithoutDataIsRefused(String method, String type, String op,
                                                                          long succeeded) {
        CPointer data = newData();
        SolutionDescrFixture.putItem(data, "v", true, 5, 5, new double[] {1}, new double[] {1});
        StubLog.failOn("ROMData::" + op, "std");
        assertArrayEquals(new long[] {0, 1}, SolutionDescrFixture.callNamedEntry("ROMData." + method, type, data, "v"));
        assertArrayEquals(new long[] {succeeded, 0}, SolutionDescrFixture.callNamedEntry("ROMData." + method, type, data, "v"),
                          "the next call succeeds");
        CPointer empty = new CPointer();
        CPointer emptyData = new CPointer();
        SolutionDescrFixture.emptyData(emptyData);
        StubLog.clear();
        assertArrayEquals(new long[] {0, 1}, SolutionDescrFixture.callNamedEntry("ROMData." + method, type, empty, "v"));
        assertArrayEquals(new long[] {0, 1}, SolutionDescrFixture.callNamedEntry("ROMData." + method, type, emptyData, "v"));
        assertEquals(0, StubLog.calls().length);
    }

    @Test
    void refusedHandlesNameTheirSource() {
        CPointer emptyData = new CPointer();
        SolutionDescrFixture.emptyData(emptyData);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> ROMData.getVector(new CPointer(), "v"));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> ROMData.isReal(emptyData, "v"));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> ROMData.getVectorImag(emptyData, "v"));
        ROMData.cleanupWS(emptyData);
        assertEquals(0, emptyData.peer);
    }

    @Test
    void cleanupReleasesTheHandlesShareAndMayBeRepeated() {
        ROMData.cleanupWS(new CPointer());
        ROMData.cleanupWS(null);
        CPointer data = newData();
        int watched = XmeshFixture.watch(data, "romdata");
        ROMData.cleanupWS(data);
        ROMData.cleanupWS(data);
        assertAll(() -> assertEquals(0, data.peer), () -> assertFalse(XmeshFixture.alive(watched)));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> ROMData.getM(data, "v"));
    }
}
