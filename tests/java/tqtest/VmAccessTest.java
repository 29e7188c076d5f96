package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.util.VnCallbackManager;
import java.lang.ref.WeakReference;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;

// One JVM for the process-wide attachment table and counter: the order of the tests matters.
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class VmAccessTest {
    @BeforeAll
    static void recordVm() {
        VnCallbackManager.setCallbackLoader(VmAccessTest.class.getClassLoader());
        assertTrue(SupportNatives.recordJavaVM());
    }

    @Test
    @Order(1)
    void javaThreadIsNeverRecorded() {
        assertTrue(SupportNatives.attachJavaThread());
    }

    @Test
    @Order(2)
    void nativeThreadAttachesOnceAndClearDetaches() {
        assertEquals("ClAttachThread-0 00", SupportNatives.attachNativeThread());
    }

    @Test
    @Order(3)
    void nativeThreadsAttachEachByItself() {
        assertEquals("accepted 110", SupportNatives.twoNativeThreadsAttach());
    }

    // All eight workers attached together, none left attached.
    @Test
    @Order(4)
    void workersOfConcurrentRegionsAttachEachByItself() {
        assertEquals(800, SupportNatives.attachConcurrentRegions(4));
    }

    @Test
    @Order(5)
    void heldObjectsAndGlobalReferences() {
        assertEquals("local unattached-empty copy-own first-kept", SupportNatives.holdObject(new Object()));
    }

    @Test
    @Order(6)
    void holdersWithoutOwnershipLeaveNothingBehind() throws InterruptedException {
        Object obj = new Object();
        WeakReference<Object> ref = new WeakReference<>(obj);
        assertEquals("adopted copy-adopted assigned strong-kept weak-kept", SupportNatives.holdWithoutOwning(obj));
        obj = null;
        for (int i = 0; i < 100 && ref.get() != null; i++) {
            System.gc();
            Thread.sleep(10);
        }
        assertNull(ref.get(), "a global reference was left behind");
    }
}
