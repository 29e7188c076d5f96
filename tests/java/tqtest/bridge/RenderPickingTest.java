package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDrawGeomJNI;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Picking by box, ball, disk and cylinder on the carriers of each space dimension. */
class RenderPickingTest extends RenderTestBase {
    private static final double TURN = 2 * Math.PI;
    private static final double[] Z = {0, 0, 1};
    private static final double[] X = {1, 0, 0};
    private static final double[] ORIGIN = {0, 0, 0};

    @Test
    void boxAndBallOnACarrierOfNoServedDimensionFindNothing() {
        CPointer plain = carrier(RenderFixture.PLAIN);
        double[] box = {-9, 9, -9, 9, -9, 9};
        assertArrayEquals(new int[0], RenderDrawGeomJNI.findEntitiesInBox(plain, box, 1, false, new int[] {0}));
        assertFalse(RenderDrawGeomJNI.isInBox(plain, box, 1, true, null));
        assertArrayEquals(new int[0], RenderDrawGeomJNI.findEntitiesInBall(plain, ORIGIN, 1, false, new int[] {0}, 9));
        assertFalse(RenderDrawGeomJNI.isInBall(plain, ORIGIN, 1, true, null, 9));
    }

    @Test
    void disksServeOnlyTwoAndCylindersOnlyThreeDimensions() {
        for (int shape : new int[] {RenderFixture.LINE, RenderFixture.SPHERE, RenderFixture.PROJECTION}) {
            CPointer h = carrier(shape);
            assertRefused(() -> RenderDrawGeomJNI.findEntitiesInDisk(h, ORIGIN, 1, false, null, 1, 0, 0, TURN));
            assertRefused(() -> RenderDrawGeomJNI.isInDisk(h, ORIGIN, 1, false, null, 1, 0, 0, TURN));
        }
        for (int shape : new int[] {RenderFixture.LINE, RenderFixture.SQUARES}) {
            CPointer h = carrier(shape);
            assertRefused(() -> RenderDrawGeomJNI.isInCylinder(h, ORIGIN, Z, X, 1, false, null, 1, 0, 1, -1, 0, TURN));
            assertRefused(() -> RenderDrawGeomJNI.findEntitiesInCylinder(h, ORIGIN, Z, X, 1, false, null, 1, 0, 1, -1,
                    0, TURN));
        }
    }

    private static void assertRefused(Executable run) {
        assertFails("TOLVEX_assertion_failure", "renderdrawgeomjni", null, "", run);
    }

    @Test
    void listsNameEntitiesFromZeroAndKeepRepeats() {
        CPointer squares = carrier(RenderFixture.SQUARES);
        double[] nearFace1 = {1.5, 1.6, 0.4, 0.6};
        assertArrayEquals(new int[] {1}, RenderDrawGeomJNI.findEntitiesInBox(squares, nearFace1, 2, false,
                new int[] {0, 1}));
        assertArrayEquals(new int[] {1, 1}, RenderDrawGeomJNI.findEntitiesInBox(squares, nearFace1, 2, false,
                new int[] {1, 0, 1}));
        assertArrayEquals(new int[0], RenderDrawGeomJNI.findEntitiesInBox(squares, nearFace1, 2, false, null));
        assertTrue(RenderDrawGeomJNI.isInBall(squares, new double[] {1, 0.5}, 2, true, null, 0.1));
        assertFalse(RenderDrawGeomJNI.isInBall(squares, new double[] {1, 0.5}, 2, false, null, 0.1));
        assertArrayEquals(new int[] {0}, RenderDrawGeomJNI.findEntitiesInDisk(squares, new double[] {0.5, 0.5}, 2,
                false, new int[] {0, 1}, 0.2, 0, 0, TURN));
        assertEquals("TOLVEX_assertion_failure",
                failure(() -> RenderDrawGeomJNI.findEntitiesInBox(squares, nearFace1, 2, false,
                        new int[] {2})).message);

        CPointer sphere = carrier(RenderFixture.SPHERE);
        assertArrayEquals(new int[] {0}, RenderDrawGeomJNI.findEntitiesInCylinder(sphere, ORIGIN, Z, X, 2, false,
                new int[] {0}, 0.5, 0, 2, -2, 0, TURN));
        assertTrue(RenderDrawGeomJNI.isInBall(sphere, ORIGIN, 2, true, new int[] {0}, 1.5));
        assertEquals("TOLVEX_assertion_failure",
                failure(() -> RenderDrawGeomJNI.isInBox(sphere, new double[] {-2, 2, -2, 2, -2, 2}, 2, false,
                        new int[] {1})).message);
    }

    @Test
    void oneDimensionalCarriersPickEdgesTheyTouchOnly() {
        CPointer line = carrier(RenderFixture.LINE);
        assertArrayEquals(new int[] {1}, RenderDrawGeomJNI.findEntitiesInBox(line, new double[] {2, 2.5}, 1, false,
                new int[] {0, 1}));
        assertArrayEquals(new int[] {0}, RenderDrawGeomJNI.findEntitiesInBall(line, new double[] {-0.5}, 1, false,
                new int[] {0, 1}, 0.5));
        assertEquals("Invalid entity dimension",
                failure(() -> RenderDrawGeomJNI.findEntitiesInBox(line, new double[] {0, 9}, 1, true,
                        new int[] {0})).message);
    }

    @Test
    void anyNonZeroBooleanCountsAsTrue() {
        CPointer squares = carrier(RenderFixture.SQUARES);
        double[] centre = {0.5, 0.5};
        int[] face0 = {0};
        assertTrue(RenderFixture.isInBall(squares, centre, 2, (byte) 0, face0, 0.3));
        for (byte inside : new byte[] {1, 2, -1}) {
            assertFalse(RenderFixture.isInBall(squares, centre, 2, inside, face0, 0.3), "inside " + inside);
        }
    }
}
