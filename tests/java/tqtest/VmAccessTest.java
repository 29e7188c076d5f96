package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.util.VnCallbackManager;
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
    void secondNativeThreadFindsTheSlotTaken() {
        assertEquals("Internal_thread_attach_error:83", SupportNatives.secondNativeThreadInSlot());
    }

    @Test
    @Order(4)
    void workersBeyondTheTableAttach() {
        int workers = SupportNatives.attachRegionWorkers(3);
        assertTrue(workers > 3, "attached workers: " + workers);
    }

    @Test
    @Order(5)
    void heldObjectsAndGlobalReferences() {
        assertEquals("local unattached-empty copy-own first-kept unowned-kept", SupportNatives.holdObject(new Object()));
    }
}
