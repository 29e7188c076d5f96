package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.ExcelUtil;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Runs against a spreadsheet library without "writecharsarray": no method can use it. */
class ExcelUtilIncompleteLibraryTest {
    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(ExcelUtilIncompleteLibraryTest.class.getClassLoader());
    }

    static Stream<Arguments> methods() {
        return Stream.of(
                Arguments.of("close2", (Executable) ExcelUtil::close2),
                Arguments.of("getNumCols2", (Executable) ExcelUtil::getNumCols2),
                Arguments.of("getNumRows2", (Executable) ExcelUtil::getNumRows2),
                Arguments.of("getRow2", (Executable) () -> ExcelUtil.getRow2(0)),
                Arguments.of("openRead2", (Executable) () -> ExcelUtil.openRead2("a")),
                Arguments.of("openWrite2", (Executable) () -> ExcelUtil.openWrite2("a", true)),
                Arguments.of("queryFeatureVersion2", (Executable) () -> ExcelUtil.queryFeatureVersion2("a")),
                Arguments.of("queryFeatureType2", (Executable) () -> ExcelUtil.queryFeatureType2("a")),
                Arguments.of("setCell2", (Executable) () -> ExcelUtil.setCell2("a")),
                Arguments.of("setSheet2", (Executable) () -> ExcelUtil.setSheet2("a")),
                Arguments.of("setSize2", (Executable) () -> ExcelUtil.setSize2(1, 2)),
                Arguments.of("writeChar2", (Executable) () -> ExcelUtil.writeChar2("a")),
                Arguments.of("writeChars2", (Executable) () -> ExcelUtil.writeChars2("a")),
                Arguments.of("writeChars3", (Executable) () -> ExcelUtil.writeChars3(new String[] {"a"})),
                Arguments.of("getLastError2", (Executable) ExcelUtil::getLastError2));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("methods")
    void everyMethodFailsWithSymbolNotFound(String method, Executable call) {
        assertEquals("Symbol_not_found", assertThrows(VnNativeException.class, call).getLevels().get(0).message);
    }
}
