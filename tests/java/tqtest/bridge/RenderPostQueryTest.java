package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderPostDataJNI;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The post data algorithms and line and plane queries, on the recording stand-in. */
class RenderPostQueryTest extends RenderTestBase {
    private static final String ALGO = "PostDataObjectAlgo::";
    private static final String TOKEN = "#\\d+";
    private CPointer h;

    @BeforeEach
    void newObject() {
        StubLog.clear();
        h = post();
    }

    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    private CPointer post() {
        CPointer handle = kept(new CPointer(), RenderPostDataJNI::cleanupWS);
        RenderPostDataJNI.initWS(handle, 0, new int[] {0}, new int[] {0}, 0);
        return handle;
    }

    private static void assertCall(String pattern) {
        List<String> calls = List.of(StubLog.calls());
        assertEquals(1, calls.size(), calls.toString());
        assertTrue(calls.get(0).matches(pattern), calls.get(0) + " does not match " + pattern);
    }

    @Test
    void scaleDataPassesTheFactorBeforeTheIndicesAndScalesTheData() {
        RenderDataFixture.addBlock(h, 2, null);
        RenderPostDataJNI.scaleData(h, new int[] {0, 2}, 2.5);
        assertCall("PostDataObjectAlgo::scaleData\\(" + TOKEN + ", 2.5, \\[2: 0 2\\]\\)");
        assertArrayEquals(new double[] {0.1 * 2.5, 1.1 * 2.5}, RenderPostDataJNI.getDataMinMax(h, 0, 0));
    }

    @Test
    void fillTakesTheCarrierOfARenderHandleOnly() {
        CPointer carrier = carrier(RenderFixture.LINE);
        RenderPostDataJNI.fill(h, carrier);
        assertCall("PostDataObjectAlgo::fill\\(" + TOKEN + ", " + TOKEN + "\\)");
        assertEquals(1, RenderPostDataJNI.getObjectID(h));

        StubLog.clear();
        CPointer geometry = kept(new CPointer(), RenderFixture::freeGeometry);
        RenderFixture.newGeometry(geometry);
        assertFails("Internal_error_JNI", "renderpostdatajni", null, "", () -> RenderPostDataJNI.fill(h, geometry));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderPostDataJNI.fill(h, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderPostDataJNI.deform(new CPointer()));
        assertEquals(List.of(), List.of(StubLog.calls()));
    }

    @Test
    void theTriangleQueryGivesTwoRowsAndOnePerVectorOfTheList() {
        assertArrayEquals(new double[2][0], RenderPostDataJNI.findLineTriangleIntersections(h, null, null, 1, 22));
        assertCall("PostDataObjectAlgo::findLineTriangleIntersections\\(" + TOKEN + ", \\[0:\\], \\[0:\\], 5, 1\\)");

        StubLog.setResult(ALGO + "findLineTriangleIntersections", "1,2;3,4;5,6;7,8;9,10");
        assertArrayEquals(new double[][] {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
                RenderPostDataJNI.findLineTriangleIntersections(h, new double[] {0, 0, 0}, new double[] {1, 1, 1}, 0,
                        0));
        StubLog.setResult(ALGO + "findLineTriangleIntersections", "1;2");
        assertArrayEquals(new double[][] {{1}, {2}},
                RenderPostDataJNI.findLineTriangleIntersections(h, null, null, 0, 0));
    }

    @Test
    void theTriangleQueryRefusesUnknownDataTypesBeforeTheAlgorithm() {
        StubLog.clear();
        assertFails("Internal_error_exch_processing", "renderpostdatajni", null, "Index 24 outside 0 .. 23",
                () -> RenderPostDataJNI.findLineTriangleIntersections(h, null, null, 24, 0));
        assertEquals(List.of(), List.of(StubLog.calls()));
    }

    @Test
    void theSphereAndIsosurfaceQueriesGiveFiveAndTwoRows() {
        assertArrayEquals(new double[5][0], RenderPostDataJNI.findLineSphereIntersections(h, null, null, 0.5));
        assertCall("PostDataObjectAlgo::findLineSphereIntersections\\(" + TOKEN + ", \\[0:\\], \\[0:\\], 0.5\\)");
        StubLog.setResult(ALGO + "findLineSphereIntersections", "1;2;3;4;5");
        assertArrayEquals(new double[][] {{1}, {2}, {3}, {4}, {5}},
                RenderPostDataJNI.findLineSphereIntersections(h, new double[] {1}, new double[] {2}, 1));

        StubLog.clear();
        assertArrayEquals(new double[2][0],
                RenderPostDataJNI.findLineIsosurfaceIntersections(h, new double[] {1, 2}, null, new double[] {3}));
        assertCall("PostDataObjectAlgo::findLineIsosurfaceIntersections\\(" + TOKEN
                + ", \\[2: 1 2\\], \\[0:\\], \\[1: 3\\]\\)");
    }

    @Test
    void outputsOfUnequalLengthsAreRefused() {
        String inconsistent = "Inconsistent intersection output";
        StubLog.setResult(ALGO + "findLineTriangleIntersections", "1,2;3,4;5");
        assertFails("Internal_error_exch_processing", "renderpostdatajni", null, inconsistent,
                () -> RenderPostDataJNI.findLineTriangleIntersections(h, null, null, 0, 0));
        StubLog.setResult(ALGO + "findLineSphereIntersections", "1;2;3;4");
        assertFails("Internal_error_exch_processing", "renderpostdatajni", null, inconsistent,
                () -> RenderPostDataJNI.findLineSphereIntersections(h, null, null, 0));
        StubLog.setResult(ALGO + "findLineIsosurfaceIntersections", "1,2;3");
        assertFails("Internal_error_exch_processing", "renderpostdatajni", null, inconsistent,
                () -> RenderPostDataJNI.findLineIsosurfaceIntersections(h, null, null, null));
    }

    @Test
    void thePlaneCutGoesToTheTargetObject() {
        CPointer target = post();
        StubLog.clear();
        RenderPostDataJNI.findPlaneIntersections(h, target, new double[] {0, 0, 1}, new double[] {0, 0, 2});
        assertCall("PostDataObjectAlgo::findPlaneIntersections\\((" + TOKEN
                + "), \\[3: 0 0 1\\], \\[3: 0 0 2\\], (?!\\1)" + TOKEN + "\\)");
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> RenderPostDataJNI.findPlaneIntersections(h, carrier(RenderFixture.LINE), null, null));
    }
}
