package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.VnNativeUtil;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.function.Executable;

/** Base of the bridge's tests: starts the native layer as the application does. */
public abstract class NativeLayerTest {
    @BeforeAll
    static void startNativeLayer() {
        loadLibraries();
        VnNativeUtil.initNativeTOLVEX();
    }

    /** Loads the libraries, registers the class loader and caches the handle field. */
    static void loadLibraries() {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqjni");
        VnNativeUtil.setCallbackLoader(NativeLayerTest.class.getClassLoader());
        VnNativeUtil.initIDs();
    }

    /** The outermost level of the failure of run. */
    public static VnNativeException.Level failure(Executable run) {
        List<VnNativeException.Level> levels = assertThrows(VnNativeException.class, run).getLevels();
        return levels.get(0);
    }

    /** run fails with the key, source file and line and the detail; a null line is not compared. */
    public static void assertFails(String key, String file, Integer line, String detail, Executable run) {
        VnNativeException.Level level = failure(run);
        assertAll(() -> assertEquals(key, level.message), () -> assertEquals(file, level.file),
                () -> assertEquals(line == null ? level.line : line.toString(), level.line),
                () -> assertEquals(detail, level.detail));
    }

    /** run fails with the recorder's "Stub_failure" of op. */
    public static void assertStubFailure(String op, Executable run) {
        VnNativeException.Level level = failure(run);
        assertAll(() -> assertEquals("Stub_failure", level.message),
                () -> assertEquals(1, level.parameters.size()),
                () -> assertEquals("Operation", level.parameters.get(0)[0]),
                () -> assertEquals(op, level.parameters.get(0)[1]));
    }
}
