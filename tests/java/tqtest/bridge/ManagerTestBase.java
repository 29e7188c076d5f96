package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.GeomManagerJNI;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;

/** Managers of the graph tests, freed after each test, and small graphs of stand-in squares. */
abstract class ManagerTestBase extends GeomTestBase {
    static final int[] SQUARE_COUNTS = {4, 4, 1};

    private final List<CPointer> managers = new ArrayList<>();

    @AfterEach
    void freeManagers() {
        managers.forEach(GeomManagerJNI::cleanupWS);
    }

    /** A handle freed as a manager after the test. */
    CPointer keptManager(CPointer handle) {
        managers.add(handle);
        return handle;
    }

    CPointer manager() {
        CPointer handle = keptManager(new CPointer());
        GeomManagerJNI.create(handle);
        return handle;
    }

    /** A geometry of the kind whose history has one entry, from parent 0, mapping it onto itself. */
    CPointer derived(int kind) {
        CPointer handle = geometry(kind);
        GeomFixture.setParents(handle, new int[] {0});
        return handle;
    }

    CPointer countingVirtual() {
        CPointer handle = fresh();
        ManagerFixture.newCountingVirtual(handle);
        return handle;
    }

    /** One ID per number, each of that number alone. */
    static int[][] ids(int... numbers) {
        int[][] out = new int[numbers.length][];
        for (int i = 0; i < numbers.length; ++i) out[i] = new int[] {numbers[i]};
        return out;
    }

    static int[] id(int number) {
        return new int[] {number};
    }

    static CPointer[] list(CPointer... handles) {
        return handles;
    }

    /** A square root object under the ID {number}. */
    void root(CPointer manager, int number) {
        GeomManagerJNI.addAssoc(manager, list(geometry(GeomFixture.SQUARE)), ids(number), null, 0);
    }

    /** A square object {number} made from {parent} by an identity map. */
    void child(CPointer manager, int number, int parent) {
        GeomManagerJNI.addAssoc(manager, list(derived(GeomFixture.SQUARE)), ids(number), ids(parent), 0);
    }
}
