package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDrawGeomJNI;
import com.tolvex.nativejni.data.RenderDrawProj2DJNI;
import com.tolvex.nativejni.data.RenderPostDataJNI;
import org.junit.jupiter.api.Test;

/** Measures, line and plane intersections, closest points and work-plane entries. */
class RenderMeasureTest extends RenderTestBase {
    private static final String SOURCE = "renderdrawgeomjni";
    /** The work plane z = 0 of the x and y axes, as its columns P0, P1, P2. */
    private static final double[][] XY_PLANE = {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    @Test
    void measuresTakeNumbersFromOne() {
        CPointer squares = carrier(RenderFixture.SQUARES);
        assertEquals(2.0, RenderDrawGeomJNI.getMeasure(squares, 2, new int[] {1, 2}), 1e-6);
        assertEquals(1.0, RenderDrawGeomJNI.getMeasure(squares, 1, new int[] {2}), 1e-6);
        assertEquals(4.0, RenderDrawGeomJNI.getBndMeasure(squares, 2, new int[] {1}), 1e-6);
        for (int outside : new int[] {0, 3}) {
            assertEquals("TOLVEX_assertion_failure",
                    failure(() -> RenderDrawGeomJNI.getMeasure(squares, 2, new int[] {outside})).message);
        }
        CPointer line = carrier(RenderFixture.LINE);
        assertEquals(3.0, RenderDrawGeomJNI.getMeasure(line, 1, new int[] {1, 2}), 1e-6);
        for (int dim = 0; dim < 3; ++dim) {
            assertEquals(0.0, RenderDrawGeomJNI.getBndMeasure(line, dim, new int[] {1, 2}));
        }
        assertEquals(4 * Math.PI, RenderDrawGeomJNI.getMeasure(carrier(RenderFixture.SPHERE), 2, new int[] {1}), 2.0);
        for (int shape : new int[] {RenderFixture.PLAIN, RenderFixture.LINE, RenderFixture.SQUARES,
                RenderFixture.SPHERE}) {
            CPointer h = carrier(shape);
            for (int dim = 1; dim < 4; ++dim) {
                assertEquals(0.0, RenderDrawGeomJNI.getMeasure(h, dim, new int[0]));
            }
            assertEquals(0.0, RenderDrawGeomJNI.getMeasure(h, 1, null));
        }
    }

    @Test
    void lineIntersectionsAreThreeDimensional() {
        assertFails("TOLVEX_assertion_failure", SOURCE, null, "",
                () -> RenderDrawGeomJNI.findLineIntersections(carrier(RenderFixture.SQUARES), new double[3], Z()));
        CPointer sphere = carrier(RenderFixture.SPHERE);
        assertEquals(0,
                RenderDrawGeomJNI.findLineIntersections(sphere, new double[] {5, 5, 5}, new double[] {6, 5, 5}).length);
        double[][] hits = RenderDrawGeomJNI.findLineIntersections(sphere, new double[] {0.1, 0.03, -2},
                new double[] {0.1, 0.03, 2});
        assertEquals(2, hits.length);
        assertEquals(0.25, hits[0][0], 0.05);
        assertEquals(0.75, hits[1][0], 0.05);
        assertTrue(hits[0][3] < -0.9 && hits[1][3] > 0.9);
    }

    private static double[] Z() {
        return new double[] {0, 0, 1};
    }

    @Test
    void closestPointsNeedRoomForThreeValues() {
        CPointer sphere = carrier(RenderFixture.SPHERE);
        double[] closest = {7, 7, 7, 7};
        assertEquals(-1, RenderDrawGeomJNI.findClosestPoint(sphere, new double[] {0, 0, 3}, new int[0], closest));
        assertTrue(Double.isNaN(closest[0]) && Double.isNaN(closest[1]) && Double.isNaN(closest[2]));
        assertEquals(7, closest[3]);
        assertEquals(0, RenderDrawGeomJNI.findClosestPoint(sphere, new double[] {0, 0, 3}, new int[] {0}, closest));
        assertArrayEquals(new double[] {0, 0, 1, 7}, closest, 1e-6);
        double[] two = {5, 5};
        assertFails("Illegal_number_of_rows", SOURCE, null, "",
                () -> RenderDrawGeomJNI.findClosestPoint(sphere, new double[] {0, 0, 3}, new int[] {0}, two));
        assertArrayEquals(new double[] {5, 5}, two);
        assertEquals(-1, RenderFixture.closestAfterFailure(carrier(RenderFixture.LINE)));
    }

    @Test
    void planeIntersectionsFillThePostDataObject() {
        CPointer post = kept(new CPointer(), RenderPostDataJNI::cleanupWS);
        RenderPostDataJNI.initWS(post, 0, null, null, 0);
        RenderDrawGeomJNI.findPlaneIntersections(carrier(RenderFixture.SPHERE), post, new double[3], Z());
        assertTrue(RenderFixture.describe(post).endsWith(" 1"), RenderFixture.describe(post));
        assertFails("TOLVEX_assertion_failure", SOURCE, null, "",
                () -> RenderDrawGeomJNI.findPlaneIntersections(carrier(RenderFixture.SQUARES), post, new double[3],
                        Z()));
        assertFails("Internal_error_JNI", SOURCE, null, "",
                () -> RenderDrawGeomJNI.findPlaneIntersections(carrier(RenderFixture.SPHERE),
                        carrier(RenderFixture.LINE), new double[3], Z()));
        assertTrue(RenderFixture.describe(post).endsWith(" 1"));
    }

    @Test
    void workPlaneEntriesCheckTheDimensionFirst() {
        CPointer line = carrier(RenderFixture.LINE);
        assertFails("TOLVEX_assertion_failure", SOURCE, null, "",
                () -> RenderDrawGeomJNI.getRenderPlane(line, new CPointer(), null, true, true, true, false, null,
                        null));
        assertFails("TOLVEX_assertion_failure", SOURCE, null, "",
                () -> RenderDrawGeomJNI.calcProjectedBox(line, null, false, null, null));

        CPointer sphere = carrier(RenderFixture.SPHERE);
        CPointer proj = kept(new CPointer(), RenderDrawProj2DJNI::cleanupWS);
        RenderDrawProj2DJNI.initWS(proj);
        assertEquals("At least one of coincident, intersection, and projection must be true",
                failure(() -> RenderDrawGeomJNI.getRenderPlane(sphere, proj, XY_PLANE, false, false, false, false, null,
                        null)).message);
        RenderDrawGeomJNI.getRenderPlane(sphere, proj, XY_PLANE, false, false, true, true, new int[] {0}, null);
        assertArrayEquals(new int[] {0, 1}, RenderFixture.projectionCounts(proj));
        assertArrayEquals(new float[] {-1, 1, -1, 1}, RenderDrawGeomJNI.calcProjectedBox(sphere, XY_PLANE, false,
                null, null));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.getRenderPlane(sphere,
                carrier(RenderFixture.SPHERE), XY_PLANE, false, false, true, false, null, null));
    }
}
