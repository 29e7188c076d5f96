package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.PropFixture.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.Prop;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Typed getters of checked values. */
class PropGetterTest extends NativeLayerTest {
    private static CPointer prop;

    @BeforeAll
    static void fillSet() {
        PropFixture.registerChecks();
        prop = newProp();
        Prop.set(prop, "i", 4);
        Prop.set(prop, "d", 2.5);
        Prop.set(prop, "c", 3, 4);
        Prop.set(prop, "s", "\u00c3\u00a9");
        Prop.set(prop, "zero", "a\u0000b");
        Prop.setWString(prop, "w", "\u00e9\u20ac");
        Prop.set(prop, "vs", new String[] {"\u00c3\u00a9", "b"});
        Prop.set(prop, "vempty", new String[0]);
        Prop.set(prop, "v2s", new String[][] {{"a", "b"}, {}});
        Prop.set(prop, "vi", new int[] {1, 2});
        Prop.set(prop, "v2i", new int[][] {{1, 2}, {}, {3}});
        Prop.set(prop, "vd", new double[] {0.5});
        Prop.set(prop, "x_y", 9);
        for (String kind : new String[] {"wide_astral", "vector_wstring", "vector2_double", "array_int1", "array_int2",
                                         "array_double2", "array_double2_0rows", "array_double2_2x0", "empty_array_int",
                                         "empty_array2d_int", "empty_array2d_double"}) {
            PropFixture.store(prop, kind, kind);
        }
        Prop.init(prop, "tqint", 1);
    }

    @AfterEach
    void setUnchanged() {
        assertEquals(25, Prop.getPropNames(prop).length);
    }

    @Test
    void scalarsAndComplex() {
        assertEquals(4, Prop.getInt(prop, "i"));
        assertEquals(2.5, Prop.getDouble(prop, "d"));
        assertArrayEquals(new double[] {3, 4}, Prop.getComplex(prop, "c"));
    }

    @Test
    void stringsInTheirReadings() {
        assertEquals("\u00e9", Prop.getUTF8String(prop, "s"));
        assertEquals("\u00c3\u00a9", Prop.getString(prop, "s"));
        assertEquals("a", Prop.getUTF8String(prop, "zero"));
        assertEquals("a\u0000b", Prop.getString(prop, "zero"));
        assertEquals("\u00e9\u20ac", Prop.getWString(prop, "w"));
        assertEquals("\uf600", Prop.getWString(prop, "wide_astral"));
        assertArrayEquals(new String[] {"\u00c3\u00a9", "b"}, Prop.getVectorString(prop, "vs"));
        assertArrayEquals(new String[] {"\u00e9", "b"}, Prop.getVectorUTF8String(prop, "vs"));
        assertArrayEquals(new String[] {"\u00e9", "\u20ac"}, Prop.getVectorWString(prop, "vector_wstring"));
        assertArrayEquals(new String[0], Prop.getVectorString(prop, "vempty"));
        assertArrayEquals(new String[][] {{"a", "b"}, {}}, Prop.getVector2DString(prop, "v2s"));
        assertEquals(9, Prop.getInt(prop, "x\u0100y"));
    }

    @Test
    void vectorsAndTables() {
        assertArrayEquals(new int[] {1, 2}, Prop.getVectorInt(prop, "vi"));
        assertArrayEquals(new double[] {0.5}, Prop.getVectorDouble(prop, "vd"));
        assertArrayEquals(new int[][] {{1, 2}, {}, {3}}, Prop.getVector2Int(prop, "v2i"));
        assertEquals(3, Prop.getVector2IntSize(prop, "v2i"));
        assertArrayEquals(new int[] {3}, Prop.getVector2IntInd(prop, "v2i", 2));
        assertEquals(3, Prop.getVector2DblSize(prop, "vector2_double"));
        assertArrayEquals(new double[] {2, 3}, Prop.getVector2DblInd(prop, "vector2_double", 2));
        assertArrayEquals(new double[0], Prop.getVector2DblInd(prop, "vector2_double", 1));
    }

    @Test
    void arraysRowByRow() {
        assertArrayEquals(new int[] {1, 2, 3}, Prop.getArrayInt(prop, "array_int1"));
        assertArrayEquals(new int[][] {{1, 3, 5}, {2, 4, 6}}, Prop.getArray2DInt(prop, "array_int2"));
        assertArrayEquals(new double[][] {{1, 3, 5}, {2, 4, 6}}, Prop.getArray2DDouble(prop, "array_double2"));
        assertEquals(0, Prop.getArray2DDouble(prop, "array_double2_0rows").length);
        assertArrayEquals(new double[][] {{}, {}}, Prop.getArray2DDouble(prop, "array_double2_2x0"));
    }


    // A name in other case, an abbreviation and an unchecked value are not found.
    @Test
    void onlyExactNamesOfCheckedValuesAreFound() {
        for (String name : new String[] {"I", "v2", "tqint", "absent"}) {
            VnNativeException.Level level = failure(() -> Prop.getInt(prop, name));
            assertEquals("Property_not_given", level.message, name);
            assertArrayEquals(new String[] {"Property", name}, level.parameters.get(0));
        }
    }

    @Test
    void otherTypeIsRefusedWithTheTypeNamed() {
        VnNativeException.Level asDouble = failure(() -> Prop.getDouble(prop, "i"));
        assertEquals("Internal_error_property_processing", asDouble.message);
        assertEquals("get<>: Property \"i\" does not have type double", asDouble.detail);
        assertEquals("get<>: Property \"d\" does not have type int", failure(() -> Prop.getInt(prop, "d")).detail);
    }

    static Stream<Arguments> refusals() {
        return Stream.of(
                Arguments.of("index 3", (Executable) () -> Prop.getVector2IntInd(prop, "v2i", 3)),
                Arguments.of("index -1", (Executable) () -> Prop.getVector2IntInd(prop, "v2i", -1)),
                Arguments.of("double index 3", (Executable) () -> Prop.getVector2DblInd(prop, "vector2_double", 3)),
                Arguments.of("empty int array", (Executable) () -> Prop.getArrayInt(prop, "empty_array_int")),
                Arguments.of("empty int matrix", (Executable) () -> Prop.getArray2DInt(prop, "empty_array2d_int")),
                Arguments.of("empty matrix", (Executable) () -> Prop.getArray2DDouble(prop, "empty_array2d_double")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void outOfRangeIndexAndEmptyArrayAreRefused(String what, Executable read) {
        VnNativeException.Level level = failure(read);
        assertEquals("Internal_error_property_processing", level.message);
        assertTrue(level.detail.contains("\""), level.detail);
    }

    @Test
    void emptyHandleFails() {
        assertEquals("Internal_error_JNI", failure(() -> Prop.getInt(new CPointer(), "i")).message);
    }
}
