package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.NativeModelEntityProvider;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The provider handle, and the provider that a model shares with it. */
class NativeModelEntityProviderTest extends NativeLayerTest {
    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static CPointer providerOf(Object javaProvider) {
        CPointer provider = new CPointer();
        NativeModelEntityProvider.create(provider, javaProvider);
        return provider;
    }

    @Test
    void createHoldsTheJavaObjectOnceAndCleanupMayBeRepeated() {
        Object javaProvider = new Object();
        CPointer provider = providerOf(javaProvider);
        assertSame(javaProvider, XmeshFixture.javaProviderOf(provider));
        assertNull(XmeshFixture.javaProviderOf(providerOf(null)));

        long first = XmeshFixture.address(provider, "provider");
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> NativeModelEntityProvider.create(provider, new Object()));
        assertEquals(first, XmeshFixture.address(provider, "provider"));
        assertSame(javaProvider, XmeshFixture.javaProviderOf(provider));

        NativeModelEntityProvider.cleanupWS(provider);
        NativeModelEntityProvider.cleanupWS(provider);
        NativeModelEntityProvider.cleanupWS(null);
        assertEquals(0, provider.peer);
    }

    @ParameterizedTest
    @CsvSource({"bad_alloc, Out_of_memory_file_processing, ''",
                "std, Internal_error_file_processing, NativeModelEntityProvider::NativeModelEntityProvider"})
    void aFailedCreateLeavesTheHandleEmpty(String kind, String key, String detail) {
        StubLog.failOn("NativeModelEntityProvider::NativeModelEntityProvider", kind);
        CPointer provider = new CPointer();
        assertFails(key, "NativeModelEntityProvider", null, detail,
                    () -> NativeModelEntityProvider.create(provider, new Object()));
        assertEquals(0, provider.peer);
    }

    @Test
    void theModelSharesTheHandlesOwnProviderOrGetsNone() {
        CPointer model = newModel();
        CPointer provider = providerOf(new Object());
        Xmesh.setNativeModelEntityProvider(model, provider);
        assertEquals(XmeshFixture.address(provider, "provider"), XmeshFixture.modelProvider(model));
        assertEquals(2, XmeshFixture.owners(provider, "provider"));
        assertTrue(List.of(StubLog.calls()).contains("Xmesh::setNativeModelEntityProvider("
                + XmeshFixture.token(model, "xmesh") + ", " + XmeshFixture.token(provider, "provider") + ")"));

        CPointer withoutObject = providerOf(null);
        Xmesh.setNativeModelEntityProvider(model, withoutObject);
        assertEquals(XmeshFixture.address(withoutObject, "provider"), XmeshFixture.modelProvider(model));
        assertEquals(1, XmeshFixture.owners(provider, "provider"));

        Xmesh.setNativeModelEntityProvider(model, null);
        assertEquals(0, XmeshFixture.modelProvider(model));
        CPointer cleaned = providerOf(new Object());
        NativeModelEntityProvider.cleanupWS(cleaned);
        Xmesh.setNativeModelEntityProvider(model, withoutObject);
        Xmesh.setNativeModelEntityProvider(model, cleaned);
        assertEquals(0, XmeshFixture.modelProvider(model));
        String empty = "Xmesh::setNativeModelEntityProvider(" + XmeshFixture.token(model, "xmesh") + ", null)";
        assertEquals(2, List.of(StubLog.calls()).stream().filter(empty::equals).count());
    }

    // Made here, so that no local variable of the test keeps the Java provider.
    private static WeakReference<Object> giveProvider(CPointer model, ReferenceQueue<Object> queue) {
        Object javaProvider = new Object();
        CPointer provider = providerOf(javaProvider);
        Xmesh.setNativeModelEntityProvider(model, provider);
        NativeModelEntityProvider.cleanupWS(provider);
        return new WeakReference<>(javaProvider, queue);
    }

    private static boolean collected(ReferenceQueue<Object> queue) throws InterruptedException {
        for (int attempt = 0; attempt < 60; attempt++) {
            System.gc();
            if (queue.remove(1000) != null) {
                return true;
            }
        }
        return false;
    }

    @Test
    void theJavaProviderLivesAsLongAsTheModelKeepsItsShare() throws InterruptedException {
        CPointer model = newModel();
        ReferenceQueue<Object> queue = new ReferenceQueue<>();
        WeakReference<Object> javaProvider = giveProvider(model, queue);
        System.gc();
        assertNull(queue.remove(200));
        assertNotEquals(null, javaProvider.get());
        Xmesh.cleanupWS(model);
        assertTrue(collected(queue));
    }
}
