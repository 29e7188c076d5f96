package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;

/** Base of the tests that give each case a new, empty property set. */
abstract class PropSetTest extends NativeLayerTest {
    CPointer prop;

    @BeforeAll
    static void registerChecks() {
        PropFixture.registerChecks();
    }

    @BeforeEach
    void makeSet() {
        prop = PropFixture.newProp();
    }

    @AfterEach
    void freeSet() {
        Prop.cleanupProp(prop);
    }
}
