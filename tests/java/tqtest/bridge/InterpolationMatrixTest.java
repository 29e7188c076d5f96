package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.alive;
import static tqtest.bridge.MeshFixture.watchSerializable;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.mesh.InterpolationMatrix;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * Interpolation-matrix handles: counts and rows read in place, scaling, the int part from a property, proxies. The
 * filled matrix has the double rows {0.5, -1.25, 3}, {}, {8} and the int rows {4, 5}, {6, 7, 8, 9}, {}.
 */
class InterpolationMatrixTest extends MeshTest {
    CPointer matrix;
    CPointer props;

    @BeforeAll
    static void registerChecks() {
        PropFixture.registerChecks();
    }

    @BeforeEach
    void makeHandles() {
        matrix = newMatrix();
        props = PropFixture.newProp();
    }

    @AfterEach
    void freeHandles() {
        InterpolationMatrix.cleanupWS(matrix);
        Prop.cleanupProp(props);
    }

    static CPointer newMatrix() {
        CPointer handle = new CPointer();
        InterpolationMatrix.initWS(handle);
        return handle;
    }

    static CPointer filledMatrix() {
        CPointer handle = newMatrix();
        MeshFixture.fillMatrix(handle);
        return handle;
    }

    /** The double and the int rows as the entries read them. */
    static Object[] rowsOf(CPointer handle) {
        double[][] doubles = new double[InterpolationMatrix.getNRows(handle)][];
        for (int i = 0; i < doubles.length; ++i) {
            doubles[i] = new double[InterpolationMatrix.getNCols(handle, i)];
            InterpolationMatrix.getRow(handle, i, doubles[i].length, doubles[i]);
        }
        int[][] ints = new int[InterpolationMatrix.getIntegerNRows(handle)][];
        for (int i = 0; i < ints.length; ++i) {
            ints[i] = new int[InterpolationMatrix.getIntegerNCols(handle, i)];
            InterpolationMatrix.getIntegerRow(handle, i, ints[i].length, ints[i]);
        }
        return new Object[] {doubles, ints};
    }

    static void assertRows(double[][] doubles, int[][] ints, CPointer handle) {
        Object[] rows = rowsOf(handle);
        assertAll(() -> assertArrayEquals(doubles, (double[][]) rows[0]),
                () -> assertArrayEquals(ints, (int[][]) rows[1]));
    }

    static final double[][] FILLED_DOUBLES = {{0.5, -1.25, 3}, {}, {8}};
    static final int[][] FILLED_INTS = {{4, 5}, {6, 7, 8, 9}, {}};

    @Test
    void countsAndRowsOfRaggedParts() {
        assertRows(new double[0][], new int[0][], matrix);
        MeshFixture.fillMatrix(matrix);
        assertEquals(3, InterpolationMatrix.getNRows(matrix));
        assertEquals(3, InterpolationMatrix.getIntegerNRows(matrix));
        assertRows(FILLED_DOUBLES, FILLED_INTS, matrix);
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void rowsFillTheStartOfTheArray() {
        MeshFixture.fillMatrix(matrix);
        double[] values = {9, 9, 9, 9};
        InterpolationMatrix.getRow(matrix, 0, 2, values);
        assertArrayEquals(new double[] {0.5, -1.25, 9, 9}, values);
        int[] ints = {1, 1, 1, 1, 1};
        InterpolationMatrix.getIntegerRow(matrix, 1, 3, ints);
        assertArrayEquals(new int[] {6, 7, 8, 1, 1}, ints);
        for (int n : new int[] {0, -1, Integer.MIN_VALUE}) {
            double[] kept = {9, 9};
            InterpolationMatrix.getRow(matrix, 0, n, kept);
            assertArrayEquals(new double[] {9, 9}, kept);
            int[] keptInts = {1};
            InterpolationMatrix.getIntegerRow(matrix, 1, n, keptInts);
            assertArrayEquals(new int[] {1}, keptInts);
            InterpolationMatrix.getRow(matrix, 1, n, null);
            InterpolationMatrix.getIntegerRow(matrix, 2, n, null);
        }
    }

    @Test
    void rowsOutsideTheirPartAndSizesBeyondTheRowOrArrayAreRefused() {
        MeshFixture.fillMatrix(matrix);
        double[] values = {9, 9, 9, 9};
        int[] ints = {1, 1, 1, 1, 1};
        Runnable[] badRows = {
            () -> InterpolationMatrix.getNCols(matrix, 3),
            () -> InterpolationMatrix.getNCols(matrix, -1),
            () -> InterpolationMatrix.getIntegerNCols(matrix, 3),
            () -> InterpolationMatrix.getRow(matrix, 3, 0, values),
            () -> InterpolationMatrix.getIntegerRow(matrix, -1, 1, ints),
        };
        for (Runnable call : badRows) {
            VnNativeException.Level level = failure(call::run);
            assertEquals(List.of("Internal_error_mesh_processing", "interpolationmatrix"),
                    List.of(level.message, level.file));
        }
        Runnable[] badSizes = {
            () -> InterpolationMatrix.getRow(matrix, 0, 4, values),
            () -> InterpolationMatrix.getRow(matrix, 0, 3, new double[2]),
            () -> InterpolationMatrix.getRow(matrix, 2, 1, null),
            () -> InterpolationMatrix.getIntegerRow(matrix, 1, 5, ints),
            () -> InterpolationMatrix.getIntegerRow(matrix, 2, 1, ints),
            () -> InterpolationMatrix.getIntegerRow(matrix, 0, 1, null),
        };
        for (Runnable call : badSizes) {
            assertFails("Incorrect_size_of_input_argument", "interpolationmatrix", null, "", call::run);
        }
        assertArrayEquals(new double[] {9, 9, 9, 9}, values);
        assertArrayEquals(new int[] {1, 1, 1, 1, 1}, ints);
    }

    @Test
    void scalingReachesEveryOwnerOfTheMatrix() {
        MeshFixture.fillMatrix(matrix);
        Prop.initInterpolationMatrix(props, "tqmeshdata", matrix);
        Prop.check(props, "tqmeshdata", false);
        CPointer shared = newMatrix();
        Prop.getInterpolationMatrix(props, "tqmeshdata", shared);
        InterpolationMatrix.scale(matrix, -2);
        assertEquals(1, lines().size());
        assertTrue(last().matches("vnmesh::InterpolationMatrix::scale\\(#\\d+, -2\\)"), last());
        assertRows(new double[][] {{-1, 2.5, -6}, {}, {-16}}, FILLED_INTS, shared);
        InterpolationMatrix.cleanupWS(shared);
    }

    @Test
    void theIntPartBecomesTheListOfTheProperty() {
        Prop.set(props, "tqrowlist", new int[] {3, 1, 2});
        InterpolationMatrix.initFromIntArray(matrix, props, "tqrowlist");
        assertRows(new double[0][], new int[][] {{3, 1, 2}}, matrix);
        CPointer filled = filledMatrix();
        InterpolationMatrix.initFromIntArray(filled, props, "tqrowlist");
        assertRows(FILLED_DOUBLES, new int[][] {{3, 1, 2}}, filled);
        Prop.init(props, "tqrowlist", new int[0]);
        InterpolationMatrix.initFromIntArray(filled, props, "tqrowlist");
        assertRows(FILLED_DOUBLES, new int[][] {{}}, filled);
        InterpolationMatrix.cleanupWS(filled);
    }

    @Test
    void aFailingPropertyLeavesTheMatrixUnchanged() {
        Object[][] cases = {
            {"Property_not_given", "tqrowlist", (Consumer<CPointer>) set -> {}},
            {"Unknown_or_unsupported_property", "tqunchecked", (Consumer<CPointer>) set -> {}},
            {"Invalid_property_value", "tqrowlist", (Consumer<CPointer>) set -> Prop.init(set, "tqrowlist", "text")},
            {"Internal_error_property_processing", "tqmeshdata",
             (Consumer<CPointer>) set -> Prop.set(set, "tqmeshdata", 5)},
        };
        for (Object[] c : cases) {
            CPointer filled = filledMatrix();
            CPointer set = PropFixture.newProp();
            @SuppressWarnings("unchecked")
            Consumer<CPointer> fill = (Consumer<CPointer>) c[2];
            fill.accept(set);
            String key = (String) c[1];
            VnNativeException.Level level = failure(() -> InterpolationMatrix.initFromIntArray(filled, set, key));
            assertEquals(c[0], level.message);
            if (level.message.equals("Property_not_given") || level.message.equals("Unknown_or_unsupported_property")) {
                assertArrayEquals(new String[] {"Property", key}, level.parameters.get(0));
            }
            assertRows(FILLED_DOUBLES, FILLED_INTS, filled);
            InterpolationMatrix.cleanupWS(filled);
            Prop.cleanupProp(set);
        }
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> InterpolationMatrix.initFromIntArray(matrix, new CPointer(), "tqrowlist"));
    }

    @Test
    void aHandleKeepsItsFirstMatrixAndCleansUpTwice() {
        long peer = matrix.peer;
        int first = watchSerializable(matrix);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> InterpolationMatrix.initWS(matrix));
        assertEquals(peer, matrix.peer);
        assertTrue(alive(first));
        CPointer other = newMatrix();
        InterpolationMatrix.cleanupWS(other);
        InterpolationMatrix.cleanupWS(other);
        assertEquals(0, other.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> InterpolationMatrix.getNRows(other));
    }

    @Test
    void aMatrixTravelsThroughAProxy() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        CPointer first = filledMatrix();
        int shared = watchSerializable(first);
        InterpolationMatrix.initProxy(first, proxy);
        InterpolationMatrix.cleanupWS(first);
        assertTrue(alive(shared));
        int former = watchSerializable(matrix);
        InterpolationMatrix.updateFromProxy(matrix, proxy);
        assertFalse(alive(former));
        assertRows(FILLED_DOUBLES, FILLED_INTS, matrix);
        SerializableProxy.cleanupWS(proxy);
        assertTrue(alive(shared));
        InterpolationMatrix.cleanupWS(matrix);
        assertFalse(alive(shared));
    }

    @Test
    void aProxyWithoutAMatrixIsRefused() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        MeshFixture.fillMatrix(matrix);
        int held = watchSerializable(matrix);
        assertFails("Internal_error_JNI", "interpolationmatrix", null, "",
                () -> InterpolationMatrix.updateFromProxy(matrix, proxy));
        CPointer mesh = newMesh(2);
        Mesh.initProxy(mesh, proxy);
        assertFails("Internal_error_JNI", "interpolationmatrix", null, "",
                () -> InterpolationMatrix.updateFromProxy(matrix, proxy));
        assertTrue(alive(held));
        assertRows(FILLED_DOUBLES, FILLED_INTS, matrix);
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> InterpolationMatrix.initProxy(none, proxy));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> InterpolationMatrix.updateFromProxy(none, proxy));
        SerializableProxy.cleanupWS(proxy);
        Mesh.cleanupWS(mesh);
    }
}
