package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.JniThread;
import com.tolvex.nativejni.VnNativeUtil;
import org.junit.jupiter.api.Test;

/** Start-up steps taken out of order raise Java exceptions; the VM lives on and a late start-up works. */
class StartupOrderTest {
    @Test
    void stepsOutOfOrderFailInJava() {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqjni");
        CPointer handle = new CPointer();

        // No loader: the handle class cannot be found, nor the exception class of the failures.
        NoClassDefFoundError noClass = assertThrows(NoClassDefFoundError.class, VnNativeUtil::initIDs);
        assertEquals("com/tolvex/nativejni/CPointer", noClass.getMessage());
        RuntimeException plain = assertThrows(RuntimeException.class, () -> JniThread.createNative(handle, "early"));
        assertEquals("Internal_error_JNI", plain.getMessage());

        // A loader, but the field not cached yet.
        VnNativeUtil.setCallbackLoader(StartupOrderTest.class.getClassLoader());
        NativeLayerTest.assertFails("Internal_error_JNI", "vnjutil", 60, "", () -> JniThread.createNative(handle, "early"));
        NativeLayerTest.assertFails("Internal_error_JNI", "vnjutil", 60, "", () -> JniThread.isInterrupted(handle));
        NativeLayerTest.assertFails("Internal_error_JNI", "vnjutil", 60, "", () -> JniThread.cleanupNative(handle));
        assertEquals(0, handle.peer);

        VnNativeUtil.initIDs();
        JniThread.createNative(handle, "late");
        assertNotEquals(0, handle.peer);
        JniThread.cleanupNative(handle);
        assertEquals(0, handle.peer);
    }
}
