package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.CadConnectionJNI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** CAD connections behind handles, against the recording CAD interface stand-ins in TQCAD_DIR. */
class CadConnectionTest extends NativeLayerTest {
    private static final String DIR = System.getenv("TQCAD_DIR");
    private static final String INTERNAL = "Internal_error_geometry_processing";

    @TempDir
    Path temp;

    private final List<CPointer> handles = new ArrayList<>();

    @BeforeEach
    void clearRecorder() {
        StubLog.clear();
    }

    @AfterEach
    void cleanUp() {
        handles.forEach(CadConnectionJNI::cleanupCadConnection);
    }

    private CPointer open(String library) {
        CPointer handle = new CPointer();
        handles.add(handle);
        CadConnectionJNI.createCadConnection(handle, library);
        return handle;
    }

    private CPointer variant(String name) {
        return open(DIR + "/lib" + name + ".so");
    }

    private static List<String> calls() {
        return List.of(StubLog.calls());
    }

    @Test
    void lifecycleOfHandles() {
        CPointer handle = variant("tqcad");
        assertTrue(handle.peer != 0);
        VnNativeException.Level refused =
                failure(() -> CadConnectionJNI.createCadConnection(handle, DIR + "/libtqcad_nocompat.so"));
        assertEquals("Internal_error_JNI", refused.message);
        assertEquals("Test CAD", CadConnectionJNI.getInterfaceName(handle));
        CadConnectionJNI.setCompat(handle, 1);  // the old connection, which has the entry

        CadConnectionJNI.cleanupCadConnection(handle);
        assertEquals(0, handle.peer);
        CadConnectionJNI.cleanupCadConnection(handle);
        assertEquals(0, handle.peer);
        CadConnectionJNI.createCadConnection(handle, DIR + "/libtqcad.so");
        assertTrue(handle.peer != 0);
    }

    static Stream<Arguments> entries() {
        String[] none = new String[0];
        return Stream.<HandleCall>of(
                h -> CadConnectionJNI.getInterfaceName(h), h -> CadConnectionJNI.queryFeatureVersion(h, "x"),
                h -> CadConnectionJNI.queryFeatureType(h, "x"), h -> CadConnectionJNI.getConfigurationProperties(h),
                h -> CadConnectionJNI.selectDocument(h, none), h -> CadConnectionJNI.getActiveDocument(true, h),
                h -> CadConnectionJNI.setEquations(h, none, none), h -> CadConnectionJNI.getGeomUnit(h, 1),
                h -> CadConnectionJNI.setCompat(h, 1), h -> CadConnectionJNI.setObjectTypeFilter(h, 1),
                h -> CadConnectionJNI.setAssocFlags(h, 1), h -> CadConnectionJNI.setMaterialProps(h, 1),
                h -> CadConnectionJNI.usesCadIdsFile(h), h -> CadConnectionJNI.exportModel(h, "t", true),
                h -> CadConnectionJNI.getParameterInfo(h, none), h -> CadConnectionJNI.terminate(h),
                h -> CadConnectionJNI.openModel(h, "m"), h -> CadConnectionJNI.saveModel(h, "m"),
                h -> CadConnectionJNI.close(h), h -> CadConnectionJNI.quit(h),
                h -> CadConnectionJNI.setTempDir(h, "d"), h -> CadConnectionJNI.getLastError(h),
                h -> CadConnectionJNI.getLastErrorDetails(h), h -> CadConnectionJNI.getLastWarnings(h))
                .map(Arguments::of);
    }

    /** An entry on a handle. */
    interface HandleCall {
        void call(CPointer handle) throws Throwable;
    }

    @ParameterizedTest
    @MethodSource("entries")
    void entriesRefuseAnEmptyHandle(HandleCall entry) {
        CPointer handle = variant("tqcad");
        CadConnectionJNI.cleanupCadConnection(handle);
        StubLog.clear();
        assertEquals("Internal_error_JNI", failure(() -> entry.call(handle)).message);
        assertTrue(calls().isEmpty());
    }

    @Test
    void aLibraryNameAboveLatin1ArrivesWithUnderscores() throws Exception {
        Files.copy(Path.of(DIR, "libtqcad.so"), temp.resolve("libtq_cad.so"));
        CPointer handle = open(temp.resolve("libtq\u0100cad.so").toString());
        assertEquals("Test CAD", CadConnectionJNI.getInterfaceName(handle));
    }

    @Test
    void nullArgumentsArriveEmptyAndResultsAreNeverNull() {
        CPointer handle = variant("tqcad");
        StubLog.setResult("getLastWarnings", "");
        StubLog.setResult("getConfigurationProperties", "|x");
        assertTrue(CadConnectionJNI.selectDocument(handle, null));
        assertTrue(CadConnectionJNI.setEquations(handle, null, null));
        assertTrue(CadConnectionJNI.openModel(handle, null));
        assertEquals("type of ", CadConnectionJNI.queryFeatureType(handle, null));
        assertEquals(1, CadConnectionJNI.queryFeatureVersion(handle, null));
        assertArrayEquals(new String[] {"model.x_t", "model.ids"}, CadConnectionJNI.exportModel(handle, null, true));
        assertArrayEquals(new String[0], CadConnectionJNI.getLastWarnings(handle));
        assertArrayEquals(new String[0], CadConnectionJNI.getConfigurationProperties(handle));
        assertEquals(List.of("selectDocument(0, \"null\", [0:])", "setEquations(0, \"null\", \"null\", [0:], [0:])",
                "openModel(\"\")", "queryFeatureType(\"\")", "queryFeatureVersion(\"\")", "exportModel3(\"\", 1)",
                "getLastWarnings()", "getConfigurationProperties()"), calls());
    }

    @Test
    void argumentsAndResultsPassThrough() {
        CPointer handle = variant("tqcad");
        String smile = "\uD83D\uDE00";
        assertEquals("type of " + smile, CadConnectionJNI.queryFeatureType(handle, smile));
        assertArrayEquals(new String[] {"part.prt", "/models"}, CadConnectionJNI.getActiveDocument(true, handle));
        assertTrue(CadConnectionJNI.selectDocument(handle, new String[] {"a", null, smile}));
        assertTrue(CadConnectionJNI.setEquations(handle, new String[] {"x"}, new String[] {"1", "2"}));
        StubLog.setResult("quit", "0");
        assertFalse(CadConnectionJNI.quit(handle));
        assertEquals("mm", CadConnectionJNI.getGeomUnit(handle, 1));
        assertEquals(List.of("queryFeatureType(\"\\uD83D\\uDE00\")", "getActiveDocument(1)",
                "selectDocument(3, \"array\", [3: \"a\" \"\" \"\\uD83D\\uDE00\"])",
                "setEquations(1, \"array\", \"array\", [1: \"x\"], [1: \"1\"])", "quit()", "getGeomUnit(1)"), calls());
    }

    @Test
    void parameterInformation() {
        CPointer handle = variant("tqcad");
        assertNull(CadConnectionJNI.getParameterInfo(handle, new String[] {"a"}));  // before the handshake
        assertEquals("Test CAD", CadConnectionJNI.getInterfaceName(handle));

        String[][] info = CadConnectionJNI.getParameterInfo(handle, new String[] {"a", "b"});
        assertNotNull(info);
        assertEquals(5, info.length);
        assertArrayEquals(new String[] {"a", "b"}, info[0]);
        assertArrayEquals(new String[] {"value of a", "value of b"}, info[1]);
        assertArrayEquals(new String[] {"mm", "mm"}, info[2]);
        assertArrayEquals(new String[] {"0", "0"}, info[3]);
        assertArrayEquals(new String[0], info[4]);

        StubLog.setResult("getParameterInfo.message", "two records");
        assertArrayEquals(new String[] {"two records"}, CadConnectionJNI.getParameterInfo(handle, null)[4]);
        StubLog.setResult("getParameterInfo", "<null>");
        assertNull(CadConnectionJNI.getParameterInfo(handle, new String[] {"a"}));
    }

    @Test
    void failuresArriveWithTheirKeys() {
        CPointer unusable = open(DIR + "/libno_such_cad.so");
        assertEquals("", CadConnectionJNI.getInterfaceName(unusable));
        VnNativeException.Level unsupported = failure(() -> CadConnectionJNI.saveModel(unusable, "m"));
        assertAll(() -> assertEquals("Unsupported_operation", unsupported.message),
                () -> assertEquals("vncadconnection", unsupported.file),
                () -> assertEquals("saveModel not supported by this implementation of the CAD interface.",
                        unsupported.detail));
        assertEquals("TOLVEX_assertion_failure", failure(() -> CadConnectionJNI.openModel(unusable, "m")).message);

        CPointer handle = variant("tqcad");
        StubLog.setResult("getGeomUnit", "<null>");
        StubLog.setResult("queryFeatureType", "<null>");
        for (Object[] entry : new Object[][] {{169, (Executable) () -> CadConnectionJNI.getGeomUnit(handle, 1)},
                {94, (Executable) () -> CadConnectionJNI.queryFeatureType(handle, "x")}}) {
            VnNativeException.Level level = failure((Executable) entry[1]);
            assertAll(() -> assertEquals(INTERNAL, level.message), () -> assertEquals("vncadconnectionjni", level.file),
                    () -> assertEquals(entry[0].toString(), level.line), () -> assertNotNull(level.detail));
        }
    }
}
