package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.PropFixture.stored;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The set family (exact name, checked) and the init family (canonical name, unchecked). */
class PropSetterTest extends PropSetTest {
    @Test
    void setUsesTheExactName() {
        Prop.set(prop, "Tol", 1e-6);
        assertEquals("Property_not_given", failure(() -> Prop.getDouble(prop, "tol")).message);
        Prop.set(prop, "tol", 2e-6);
        assertArrayEquals(new String[] {"Tol", "tol"}, Prop.getPropNames(prop));
        assertEquals(1e-6, Prop.getDouble(prop, "Tol"));
        Prop.set(prop, null, 1);
        assertEquals(1, Prop.getInt(prop, ""));
    }

    @Test
    void setIsReadableAtOnceInitOnlyAfterCheck() {
        Prop.set(prop, "five", 5);
        assertEquals(5, Prop.getInt(prop, "five"));
        assertTrue(Prop.got(prop, "five"));
        Prop.init(prop, "tqint", 5);
        assertEquals("Property_not_given", failure(() -> Prop.getInt(prop, "tqint")).message);
        Prop.check(prop, "tqint", false);
        assertEquals(5, Prop.getInt(prop, "tqint"));
    }

    @Test
    void initCompletesTheNameAgainstTheRegistry() {
        Prop.init(prop, "ALPHA", 1);
        Prop.init(prop, "alphab", 2.0);
        assertArrayEquals(new String[] {"alpha", "alphabet"}, Prop.getPropNames(prop));
        assertEquals("Non_unique_completion_of_property_name", failure(() -> Prop.init(prop, "alp", 3)).message);
        assertEquals("Unknown_or_unsupported_property", failure(() -> Prop.init(prop, "beta", 3)).message);
        assertArrayEquals(new String[] {"alpha", "alphabet"}, Prop.getPropNames(prop));
    }

    @Test
    void complexByBothFamilies() {
        Prop.set(prop, "c", 3, 4);
        Prop.init(prop, "tqint", 3, 4);
        assertArrayEquals(new double[] {3, 4}, Prop.getComplex(prop, "c"));
        assertEquals("complex 3 4", stored(prop, "tqint"));
    }

    // One row per store: what lands in the set.
    static Stream<Arguments> stores() {
        return Stream.of(
                Arguments.of("double[][]", (Consumer<CPointer>) p -> Prop.set(p, "x", new double[][] {{1, 2, 3}, {4, 5, 6}}),
                             "Array<double,2> 2x3: 1 4 2 5 3 6"),
                Arguments.of("null double[][]", (Consumer<CPointer>) p -> Prop.set(p, "x", (double[][]) null),
                             "Array<double,2> 0x0:"),
                Arguments.of("empty rows", (Consumer<CPointer>) p -> Prop.set(p, "x", new double[][] {{}, {}}),
                             "Array<double,2> 2x0:"),
                Arguments.of("null double[][][]", (Consumer<CPointer>) p -> Prop.set(p, "x", (double[][][]) null),
                             "Array<double,3> 0x0x0:"),
                Arguments.of("ragged int[][]", (Consumer<CPointer>) p -> Prop.set(p, "x", new int[][] {{1, 2}, {}, {3}}),
                             "vector<vector<int>> [1 2] [] [3]"),
                Arguments.of("init int[][]", (Consumer<CPointer>) p -> Prop.init(p, "tqint", new int[][] {{1, 2}, {3, 4}}),
                             "Array<int,2> 2x2: 1 3 2 4"),
                Arguments.of("init double[][]", (Consumer<CPointer>) p -> Prop.init(p, "tqint", new double[][] {{1}, {2}}),
                             "Array<double,2> 2x1: 1 2"),
                Arguments.of("set String", (Consumer<CPointer>) p -> Prop.set(p, "x", "\u00e9\u20ac"), "string E9 5F"),
                Arguments.of("null String", (Consumer<CPointer>) p -> Prop.set(p, "x", (String) null), "string "),
                Arguments.of("initUTF8String", (Consumer<CPointer>) p -> Prop.initUTF8String(p, "tqint", "\u00e9\u20ac"),
                             "string C3 A9 E2 82 AC"),
                Arguments.of("setWString", (Consumer<CPointer>) p -> Prop.setWString(p, "x", "\u00e9\u20ac"),
                             "wstring E9 20AC"),
                Arguments.of("null String[]", (Consumer<CPointer>) p -> Prop.set(p, "x", (String[]) null), "vector<string>"),
                Arguments.of("initVectorUTF8String",
                             (Consumer<CPointer>) p -> Prop.initVectorUTF8String(p, "tqint", new String[] {"\u00e9", "a"}),
                             "vector<string> [\u00c3\u00a9] [a]"),
                Arguments.of("initVector real", (Consumer<CPointer>) p -> Prop.initVector(p, "tqint", new double[] {1, 2}),
                             "Vector real: 1 2"),
                Arguments.of("initVector complex",
                             (Consumer<CPointer>) p -> Prop.initVector(p, "tqint", new double[] {1, 2}, new double[] {3, 4}),
                             "Vector complex: 1 2 | 3 4"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("stores")
    void storedValue(String store, Consumer<CPointer> run, String expected) {
        run.accept(prop);
        String name = Prop.getPropNames(prop)[0];
        assertEquals(expected, stored(prop, name));
    }

    @Test
    void matricesReadBackRowByRow() {
        double[][] matrix = {{1, 2, 3}, {4, 5, 6}};
        Prop.set(prop, "m", matrix);
        assertArrayEquals(matrix, Prop.getArray2DDouble(prop, "m"));
    }

    @Test
    void threeDimensionalArrayIsColumnMajor() {
        double[][][] values = new double[2][3][4];
        values[1][2][3] = 9;
        Prop.set(prop, "a", values);
        String[] parts = stored(prop, "a").split(": ")[1].split(" ");
        assertEquals("Array<double,3> 2x3x4", stored(prop, "a").split(":")[0]);
        assertEquals(24, parts.length);
        assertEquals("9", parts[23]);
    }

    @Test
    void stringArrayWithANullElementStoresNothing() {
        assertEquals("JNI_exception", failure(() -> Prop.set(prop, "v", new String[] {"a", null})).message);
        assertEquals("JNI_exception",
                     failure(() -> Prop.set(prop, "v", new String[][] {{"a"}, {null}})).message);
        assertArrayEquals(new String[0], Prop.getPropNames(prop));
    }

    @Test
    void setReplacesAValueOfAnotherType() {
        Prop.set(prop, "x", new double[] {1});
        Prop.set(prop, "x", "text");
        assertEquals("text", Prop.getString(prop, "x"));
        assertFalse(Prop.isVectorDouble(prop, "x"));
    }

    @Test
    void vectorStringCheckOfOneProperty() {
        Prop.setChkVectorString(prop, "tqmethod", new String[] {"lagrange", "linear"});
        Prop.init(prop, "tqmethod", "LIN");
        Prop.check(prop, "tqmethod", false);
        assertArrayEquals(new String[] {"linear"}, Prop.getVectorString(prop, "tqmethod"));
        Prop.init(prop, "tqmethod", "l");
        assertEquals("Invalid_property_value", failure(() -> Prop.check(prop, "tqmethod", false)).message);
        Prop.remove(prop, "tqmethod");
        Prop.setChkVectorString(prop, "tqmethod", new String[] {"lagrange", "linear"});
        Prop.check(prop, "tqmethod", true);
        assertArrayEquals(new String[0], Prop.getVectorString(prop, "tqmethod"));
        Prop.set(prop, "tqmethod", "xyz");
        Prop.check(prop, "tqmethod", false);
        assertEquals("xyz", Prop.getString(prop, "tqmethod"));
    }

    @Test
    void vectorStringCheckWithoutValidStringsAcceptsAny() {
        Prop.setChkVectorString(prop, "tqmethod", null);
        Prop.init(prop, "tqmethod", "Anything");
        Prop.check(prop, "tqmethod", false);
        assertArrayEquals(new String[] {"Anything"}, Prop.getVectorString(prop, "tqmethod"));
    }

    @Test
    void initVectorOfDifferentLengthsIsRefused() {
        assertEquals("Internal_error_property_processing",
                     failure(() -> Prop.initVector(prop, "tqint", new double[] {1}, new double[] {1, 2})).message);
        assertArrayEquals(new String[0], Prop.getPropNames(prop));
    }

    @Test
    void emptyHandleIsReportedBeforeTheName() {
        CPointer empty = new CPointer();
        assertEquals("Internal_error_JNI", failure(() -> Prop.init(empty, "beta", 1)).message);
        assertEquals("Internal_error_JNI", failure(() -> Prop.set(empty, "x", new String[] {null})).message);
    }
}
