package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.ArrayExch;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.VArrayExch;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Read access to dense arrays and vectors of them held in property sets. */
class ArrayExchTest extends PropSetTest {
    @BeforeEach
    void fillSet() {
        for (String kind : new String[] {"array_double1", "array_double3", "array_double1_empty", "vector_array",
                                         "vector_array_empty"}) {
            PropFixture.store(prop, kind, kind);
        }
    }

    private CPointer array(String name) {
        CPointer handle = new CPointer();
        ArrayExch.create(handle, prop, name);
        return handle;
    }

    private CPointer vector(String name) {
        CPointer handle = new CPointer();
        VArrayExch.create(handle, prop, name);
        return handle;
    }

    @Test
    void dimensionsValuesAndAddress() {
        CPointer one = array("array_double1");
        assertArrayEquals(new int[] {3}, ArrayExch.getDim(one));
        assertArrayEquals(new double[] {1, 2, 3}, ArrayExch.getVal(one));
        assertEquals(PropFixture.address(prop, "array_double1"), Double.doubleToRawLongBits(ArrayExch.getAdr(one)));
        CPointer three = array("array_double3");
        assertArrayEquals(new int[] {2, 3, 4}, ArrayExch.getDim(three));
        assertEquals(24, ArrayExch.getVal(three).length);
        CPointer empty = array("array_double1_empty");
        assertArrayEquals(new double[0], ArrayExch.getVal(empty));
        for (CPointer handle : new CPointer[] {one, three, empty}) {
            ArrayExch.cleanupArrayExch(handle);
        }
    }

    @Test
    void handleKeepsTheArrayItWasMadeFrom() {
        CPointer one = array("array_double1");
        Prop.set(prop, "array_double1", 5);
        assertArrayEquals(new double[] {1, 2, 3}, ArrayExch.getVal(one));
        assertEquals("Internal_error_JNI", failure(() -> ArrayExch.create(one, prop, "array_double3")).message);
        assertArrayEquals(new int[] {3}, ArrayExch.getDim(one));
        ArrayExch.cleanupArrayExch(one);
        ArrayExch.cleanupArrayExch(one);
        assertEquals("Internal_error_JNI", failure(() -> ArrayExch.getAdr(one)).message);
        assertEquals("Property_not_given", failure(() -> ArrayExch.create(new CPointer(), prop, "Array_double1")).message);
    }

    @Test
    void arraysOfAVectorByNumber() {
        CPointer arrays = vector("vector_array");
        assertEquals(2, VArrayExch.getLen(arrays));
        assertArrayEquals(new int[] {2, 2}, VArrayExch.getDim(arrays, 0));
        assertArrayEquals(new double[] {5, 6, 7}, VArrayExch.getVal(arrays, 1));
        assertNotEquals(0L, Double.doubleToRawLongBits(VArrayExch.getAdr(arrays, 1)));
        CPointer none = vector("vector_array_empty");
        for (Executable refused : new Executable[] {() -> VArrayExch.getVal(arrays, -1), () -> VArrayExch.getDim(arrays, 2),
                                                    () -> VArrayExch.getAdr(arrays, 2), () -> VArrayExch.getVal(none, 0)}) {
            assertFails("Index_out_of_bounds_exch_processing", "VArrayExch", null, "", refused);
        }
        VArrayExch.cleanupVArrayExch(none);
        VArrayExch.cleanupVArrayExch(arrays);
    }

    @Test
    void valuesOfTheOtherClassAreRefused() {
        CPointer arrays = array("vector_array");
        CPointer single = vector("array_double1");
        for (Executable refused : new Executable[] {() -> ArrayExch.getVal(arrays), () -> ArrayExch.getDim(arrays),
                                                    () -> VArrayExch.getLen(single), () -> VArrayExch.getVal(single, 0)}) {
            assertEquals("Internal_error_array_processing", failure(refused).message);
        }
        ArrayExch.cleanupArrayExch(arrays);
        VArrayExch.cleanupVArrayExch(single);
        VArrayExch.cleanupVArrayExch(new CPointer());
    }
}
