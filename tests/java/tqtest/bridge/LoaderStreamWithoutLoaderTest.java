package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.VnLoad;
import org.junit.jupiter.api.Test;

/**
 * Loader streams in a VM whose class loader was never registered: the loader class cannot be found,
 * and the failure reaches Java by its key alone.
 */
class LoaderStreamWithoutLoaderTest {
    @Test
    void everyCallOfTheLoaderFails() {
        System.loadLibrary("tqutil");
        VnLoad loader = new VnLoad();
        loader.input.add(new byte[] {1});
        SerialFixture.openOutput(loader);
        assertEquals("Internal_error_callback", assertThrows(RuntimeException.class, SerialFixture::close).getMessage());
        SerialFixture.openInput(loader);
        assertEquals("Internal_error_callback",
                     assertThrows(RuntimeException.class, () -> SerialFixture.read(1)).getMessage());
        SerialFixture.destroyOutput();
        SerialFixture.destroyInput();
        assertEquals(0, loader.written.size());
        assertEquals(0, loader.readCalls);
    }
}
