package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.ODBppNativeUtil;
import org.junit.jupiter.api.Test;

/** Runs with a library of the right name that lacks the decompression function. */
class OdbppFunctionlessTest extends NativeLayerTest {
    @Test
    void aMissingFunctionIsRefusedOnEveryCall() {
        for (int attempt = 0; attempt < 2; ++attempt) {
            VnNativeException.Level level = failure(() -> assertEquals(0, ODBppNativeUtil.unixDecompress("a", "b")));
            assertAll(() -> assertEquals("Symbol_not_found", level.message),
                    () -> assertEquals(true, level.detail.contains("tqodbpp_unix_uncompress"), level.detail));
        }
    }
}
