package tqtest;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.ExcelUtil;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * Runs with an empty directory on the library path (TQEXCEL_LATE_DIR) and the library to put there
 * (TQEXCEL_STUB); the library answers getrow, queryFeatureType and getLastError with null texts.
 */
class ExcelUtilLoadingTest {
    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(ExcelUtilLoadingTest.class.getClassLoader());
    }

    private static VnNativeException.Level failure(Executable run) {
        return assertThrows(VnNativeException.class, run).getLevels().get(0);
    }

    @Test
    void theLibraryIsOpenedOnceItCanBeLoaded() throws Exception {
        Path library = Path.of(System.getenv("TQEXCEL_LATE_DIR"), "tqexcel.dll");
        Files.deleteIfExists(library);
        for (int attempt = 0; attempt < 2; ++attempt) {
            VnNativeException.Level level = failure(ExcelUtil::getNumRows2);
            assertAll(() -> assertEquals("Failed_to_load_library", level.message),
                    () -> assertEquals("Library", level.parameters.get(0)[0]),
                    () -> assertEquals("tqexcel.dll", level.parameters.get(0)[1]));
        }
        Files.copy(Path.of(System.getenv("TQEXCEL_STUB")), library, StandardCopyOption.REPLACE_EXISTING);
        try {
            assertEquals(0, ExcelUtil.getNumRows2());
            for (Executable nullText : new Executable[] {() -> ExcelUtil.getRow2(0),
                    () -> ExcelUtil.queryFeatureType2("kind"), ExcelUtil::getLastError2}) {
                VnNativeException.Level level = failure(nullText);
                assertAll(() -> assertEquals("Internal_error_exch_processing", level.message),
                        () -> assertEquals("excelutiljni", level.file), () -> assertNotNull(level.line),
                        () -> assertNotNull(level.detail));
            }
            assertEquals(1, ExcelUtil.queryFeatureVersion2("kind"));
        } finally {
            Files.deleteIfExists(library);
        }
    }
}
