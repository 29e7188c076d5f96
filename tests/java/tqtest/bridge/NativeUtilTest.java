package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.util.NativeUtilJNI;
import org.junit.jupiter.api.Test;

/** Dense numerics on Java arrays, the normal quantile and the multibyte test. */
class NativeUtilTest extends NativeLayerTest {
    private static void assertMatrix(double[][] expected, double[][] actual) {
        assertEquals(expected.length, actual.length);
        for (int i = 0; i < expected.length; i++) {
            assertArrayEquals(expected[i], actual[i], 1e-12, "row " + i);
        }
    }

    @Test
    void realAndComplexInverses() {
        double[][] inverse = new double[2][2];
        NativeUtilJNI.invert(new double[][] {{2, 0}, {0, 4}}, inverse);
        assertMatrix(new double[][] {{0.5, 0}, {0, 0.25}}, inverse);
        double[][] re = new double[1][1];
        double[][] im = new double[1][1];
        NativeUtilJNI.invert2(new double[][] {{1}}, new double[][] {{1}}, re, im);
        assertMatrix(new double[][] {{0.5}}, re);
        assertMatrix(new double[][] {{-0.5}}, im);
    }

    @Test
    void singularMatrixFailsUnderTheArrayKeys() {
        assertFails("Internal_error_array_processing", "NativeUtilJNI", null, "Singular_matrix",
                    () -> NativeUtilJNI.invert(new double[][] {{1, 2}, {2, 4}}, new double[2][2]));
    }

    @Test
    void symmetricEigenvaluesAscendWithVectorsInColumns() {
        double[] values = new double[2];
        double[][] vectors = new double[2][2];
        NativeUtilJNI.eigSymmetric(new double[] {2, 1, 1, 2}, values, vectors);
        assertArrayEquals(new double[] {1, 3}, values, 1e-12);
        double s = Math.sqrt(0.5);
        assertEquals(Math.abs(vectors[0][0]), s, 1e-12);
        assertEquals(-vectors[0][0], vectors[1][0], 1e-12);
        assertEquals(vectors[0][1], vectors[1][1], 1e-12);

        double[] three = new double[3];
        double[][] threeVectors = new double[3][3];
        NativeUtilJNI.eigSymmetric(new double[] {3, 0, 0, 0, 1, 0, 0, 0, 2}, three, threeVectors);
        assertArrayEquals(new double[] {1, 2, 3}, three, 1e-12);
        assertEquals(1.0, Math.abs(threeVectors[1][0]), 1e-12);
        assertEquals(1.0, Math.abs(threeVectors[2][1]), 1e-12);
        assertEquals(1.0, Math.abs(threeVectors[0][2]), 1e-12);
    }

    @Test
    void rankWithTheFixedTolerance() {
        assertEquals(1, NativeUtilJNI.rank(new double[][] {{1, 2}, {2, 4}}));
        assertEquals(2, NativeUtilJNI.rank(new double[][] {{1e-15, 0}, {0, 1}}));
        assertEquals(1, NativeUtilJNI.rank(new double[][] {{1e-16, 0}, {0, 1}}));
    }

    @Test
    void normalQuantileOfElementZero() {
        assertEquals(0.0, NativeUtilJNI.invNormalCDF(new double[] {0.5, 7.0}));
        assertEquals(1.959963984540054, NativeUtilJNI.invNormalCDF(new double[] {0.975}), 1e-14);
        assertEquals("Internal_error_array_processing", failure(() -> NativeUtilJNI.invNormalCDF(new double[0])).message);
    }

    // The CTest entry runs in the C locale, whose encoding has no representation for U+20AC.
    @Test
    void multiByteRepresentation() {
        assertTrue(NativeUtilJNI.hasMultiByteRepr(""));
        assertTrue(NativeUtilJNI.hasMultiByteRepr(null));
        assertTrue(NativeUtilJNI.hasMultiByteRepr("plain"));
        assertFalse(NativeUtilJNI.hasMultiByteRepr("\u20ac"));
    }
}
