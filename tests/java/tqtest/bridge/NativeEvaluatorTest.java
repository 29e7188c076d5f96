package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.constants.NativeEvaluator;
import org.junit.jupiter.api.Test;

/** Constant expressions through an evaluator handle. */
class NativeEvaluatorTest extends NativeLayerTest {
    @Test
    void definitionsAndExpressions() {
        CPointer evaluator = new CPointer();
        NativeEvaluator.init(evaluator, new String[] {"a = 2", null, "b = a * 3"});
        assertEquals(7.0, NativeEvaluator.eval(evaluator, "b + 1"));
        double[] out = {9, 9, 9};
        NativeEvaluator.evalComplex(evaluator, "a + 2*i", out);
        assertArrayEquals(new double[] {2, 2, 9}, out);
        long peer = evaluator.peer;
        assertEquals("Internal_error_JNI", failure(() -> NativeEvaluator.init(evaluator, new String[] {"c = 1"})).message);
        assertEquals(peer, evaluator.peer);
        assertEquals(6.0, NativeEvaluator.eval(evaluator, "b"));
        NativeEvaluator.cleanupWS(evaluator);
        NativeEvaluator.cleanupWS(evaluator);
        assertEquals(0, evaluator.peer);
    }

    @Test
    void failures() {
        CPointer empty = new CPointer();
        assertEquals("Internal_error_JNI", failure(() -> NativeEvaluator.eval(empty, "1")).message);
        NativeEvaluator.init(empty, null);
        assertFails("Internal_error_evalconst_processing", "jni_nativeevaluator", null, "unknown name \"q\"",
                    () -> NativeEvaluator.eval(empty, "q"));
        double[] out = {5, 5};
        assertEquals("Internal_error_evalconst_processing",
                     failure(() -> NativeEvaluator.evalComplex(empty, "(", out)).message);
        assertArrayEquals(new double[] {5, 5}, out);
        NativeEvaluator.cleanupWS(empty);
        CPointer refused = new CPointer();
        assertEquals("Internal_error_evalconst_processing",
                     failure(() -> NativeEvaluator.init(refused, new String[] {"x = y"})).message);
        assertEquals(0, refused.peer);
    }
}
