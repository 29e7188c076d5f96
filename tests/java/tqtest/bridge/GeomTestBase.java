package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** Handles of the geometry tests, freed after each test, and the stand-ins' call log. */
abstract class GeomTestBase extends NativeLayerTest {
    private final List<CPointer> geometries = new ArrayList<>();
    private final List<CPointer> props = new ArrayList<>();
    private final List<CPointer> proxies = new ArrayList<>();
    private final List<Object[]> others = new ArrayList<>();

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        geometries.forEach(Geom::cleanupWS);
        props.forEach(Prop::cleanupProp);
        proxies.forEach(SerializableProxy::cleanupWS);
        others.forEach(o -> GeomFixture.cleanupOther((CPointer) o[0], (String) o[1]));
    }

    /** A geometry handle freed after the test. */
    CPointer kept(CPointer handle) {
        geometries.add(handle);
        return handle;
    }

    CPointer geometry(int kind) {
        CPointer handle = kept(new CPointer());
        GeomFixture.newGeometry(handle, kind);
        return handle;
    }

    /** A fresh result handle, freed as a geometry handle. */
    CPointer fresh() {
        return kept(new CPointer());
    }

    /** n fresh result handles, freed as geometry handles. */
    CPointer[] fresh(int n) {
        CPointer[] handles = new CPointer[n];
        for (int i = 0; i < n; ++i) handles[i] = fresh();
        return handles;
    }

    CPointer prop() {
        CPointer handle = new CPointer();
        Prop.constructProp(handle);
        props.add(handle);
        return handle;
    }

    CPointer proxy() {
        CPointer handle = new CPointer();
        SerializableProxy.initSerializableProxy(handle);
        proxies.add(handle);
        return handle;
    }

    /** A handle of a fixture kind other than geometry ("curve2", "curve3", "surface", ...). */
    CPointer other(CPointer handle, String kind) {
        others.add(new Object[] {handle, kind});
        return handle;
    }

    CPointer curve(int kind) {
        CPointer handle = other(new CPointer(), kind == GeomFixture.LINE3 ? "curve3" : "curve2");
        GeomFixture.newCurve(handle, kind);
        return handle;
    }

    static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }
}
