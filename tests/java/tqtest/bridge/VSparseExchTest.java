package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.VSparseExch;
import com.tolvex.nativejni.util.VVSparseExch;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * Vectors, and vectors of vectors, of sparse matrices held in property sets: "sparse_vector" holds
 * [1 0 2; 0 -3 0] and [0 1+2i; 0 0], "sparse_vectors" holds {{the complex one, the real one}, {}}.
 */
class VSparseExchTest extends PropSetTest {
    private static final String OUT_OF_BOUNDS = "Index_out_of_bounds_exch_processing";

    @BeforeEach
    void fillSet() {
        for (String kind : new String[] {"sparse", "sparse_vector", "sparse_vector_empty", "sparse_vectors"}) {
            PropFixture.store(prop, kind, kind);
        }
    }

    private CPointer vector(String name) {
        CPointer handle = new CPointer();
        VSparseExch.create(handle, prop, name);
        return handle;
    }

    private CPointer vectors(String name) {
        CPointer handle = new CPointer();
        VVSparseExch.initVVSparseExch(handle, prop, name);
        return handle;
    }

    @Test
    void matricesByPosition() {
        CPointer v = vector("sparse_vector");
        assertEquals(2, VSparseExch.getLen(v));
        assertTrue(VSparseExch.isReal(v, 0));
        assertFalse(VSparseExch.isReal(v, 1));
        assertArrayEquals(new long[] {2, 3, 3}, new long[] {VSparseExch.getM(v, 0), VSparseExch.getN(v, 0), VSparseExch.getNnz(v, 0)});
        int[][] idx = new int[2][3];
        VSparseExch.getIdx(v, idx, 0);
        assertArrayEquals(new int[][] {{0, 1, 0}, {0, 1, 2}}, idx);
        double[] reals = new double[3];
        VSparseExch.getReal(v, reals, 0);
        assertArrayEquals(new double[] {1, -3, 2}, reals);
        assertArrayEquals(new long[] {0, 1, 2, 3}, PropFixture.countsAt(VSparseExch.getColPtr(v, 0), 4));
        assertArrayEquals(new long[] {0, 1, 0}, PropFixture.countsAt(VSparseExch.getRow(v, 0), 3));
        assertArrayEquals(new double[] {1, 2}, PropFixture.doublesAt(VSparseExch.getAdr(v, 1), 2));
        VSparseExch.cleanupVSparseExch(v);
        VSparseExch.cleanupVSparseExch(v);
        assertEquals("Internal_error_JNI", failure(() -> VSparseExch.getLen(v)).message);
    }

    @Test
    void matricesByTwoPositions() {
        CPointer vv = vectors("sparse_vectors");
        assertEquals(2, VVSparseExch.getLen(vv));
        assertArrayEquals(new int[] {2, 0}, new int[] {VVSparseExch.getVectorLen(vv, 0), VVSparseExch.getVectorLen(vv, 1)});
        assertFalse(VVSparseExch.isReal(vv, 0, 0));
        assertEquals(3, VVSparseExch.getN(vv, 0, 1));
        double[] reals = new double[3];
        VVSparseExch.getReal(vv, reals, 0, 1);
        assertArrayEquals(new double[] {1, -3, 2}, reals);
        int[][] idx = new int[2][1];
        VVSparseExch.getIdx(vv, idx, 0, 0);
        assertArrayEquals(new int[][] {{0}, {1}}, idx);
        assertArrayEquals(new double[] {1, 2}, PropFixture.doublesAt(VVSparseExch.getAdr(vv, 0, 0), 2));
        VVSparseExch.cleanupVVSparseExch(vv);
        VVSparseExch.cleanupVVSparseExch(vv);
    }

    @Test
    void positionsOutsideTheVectorsAreRefused() {
        CPointer v = vector("sparse_vector");
        CPointer none = vector("sparse_vector_empty");
        CPointer vv = vectors("sparse_vectors");
        assertEquals(0, VSparseExch.getLen(none));
        for (Executable refused : new Executable[] {
                () -> VSparseExch.isReal(v, -1), () -> VSparseExch.isReal(v, 2), () -> VSparseExch.getM(none, 0),
                () -> VSparseExch.getReal(v, new double[3], 2), () -> VSparseExch.getAdr(none, 0),
                () -> VSparseExch.getIdx(v, new int[3][3], 5)}) {
            assertFails(OUT_OF_BOUNDS, "VSparseExch", null, "", refused);
        }
        for (Executable refused : new Executable[] {
                () -> VVSparseExch.getVectorLen(vv, 2), () -> VVSparseExch.getM(vv, 0, 2), () -> VVSparseExch.getM(vv, 1, 0),
                () -> VVSparseExch.getColPtr(vv, -1, 0), () -> VVSparseExch.getReal(vv, new double[3], 0, 2)}) {
            assertFails(OUT_OF_BOUNDS, "VVSparseExch", null, "", refused);
        }
        assertEquals("Illegal_number_of_rows", failure(() -> VVSparseExch.getIdx(vv, new int[3][3], 5, 0)).message);
        assertEquals(OUT_OF_BOUNDS, failure(() -> VSparseExch.getReal(v, new double[2], 0)).message, "out shorter than nnz");
        assertEquals(OUT_OF_BOUNDS, failure(() -> VVSparseExch.getIdx(vv, null, 0, 0)).message, "null table");
        VSparseExch.cleanupVSparseExch(v);
        VSparseExch.cleanupVSparseExch(none);
        VVSparseExch.cleanupVVSparseExch(vv);
    }

    @Test
    void handlesShareTheVectorTheyWereOpenedOn() {
        CPointer v = vector("sparse_vector");
        PropFixture.store(prop, "sparse_vector", "sparse_vector_empty");
        assertEquals(2, VSparseExch.getLen(v));
        assertEquals(3, VSparseExch.getNnz(v, 0));
        assertEquals("Internal_error_JNI", failure(() -> VSparseExch.create(v, prop, "sparse_vector_empty")).message);
        assertEquals(2, VSparseExch.getLen(v));
        VSparseExch.cleanupVSparseExch(v);
        CPointer empty = new CPointer();
        assertEquals("Internal_error_property_processing", failure(() -> VSparseExch.create(empty, prop, "sparse")).message);
        assertEquals("Internal_error_property_processing",
                     failure(() -> VVSparseExch.initVVSparseExch(empty, prop, "sparse_vector")).message);
        assertEquals("Property_not_given", failure(() -> VSparseExch.create(empty, prop, "Sparse_vector")).message);
        assertEquals(0, empty.peer);
        VSparseExch.cleanupVSparseExch(empty);
        VVSparseExch.cleanupVVSparseExch(empty);
        Prop.remove(prop, "sparse_vectors");
        assertEquals("Property_not_given", failure(() -> VVSparseExch.initVVSparseExch(empty, prop, "sparse_vectors")).message);
    }
}
