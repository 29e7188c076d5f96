package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.data.RenderDraw1DJNI;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;

/** Render carrier handles and proxies of a test, released after it. */
abstract class RenderTestBase extends NativeLayerTest {
    private final List<CPointer> carriers = new ArrayList<>();
    private final List<Runnable> others = new ArrayList<>();
    private final List<CPointer> proxies = new ArrayList<>();

    @AfterEach
    void freeHandles() {
        // Every class's cleanupWS releases a RenderDrawGeomJNI workspace as well.
        carriers.forEach(RenderDraw1DJNI::cleanupWS);
        others.forEach(Runnable::run);
        proxies.forEach(SerializableProxy::cleanupWS);
    }

    /** A fresh handle released after the test as a RenderDrawGeomJNI handle. */
    CPointer kept(CPointer handle) {
        carriers.add(handle);
        return handle;
    }

    /** A fresh handle released after the test by its class's cleanup. */
    CPointer kept(CPointer handle, Consumer<CPointer> cleanup) {
        others.add(() -> cleanup.accept(handle));
        return handle;
    }

    CPointer carrier(int shape) {
        CPointer handle = kept(new CPointer());
        RenderFixture.newCarrier(handle, shape);
        return handle;
    }

    CPointer proxy() {
        CPointer handle = new CPointer();
        SerializableProxy.initSerializableProxy(handle);
        proxies.add(handle);
        return handle;
    }
}
