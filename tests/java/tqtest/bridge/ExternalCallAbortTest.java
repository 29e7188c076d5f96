package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.fail;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.ExternalCall;
import org.junit.jupiter.api.Test;

/**
 * A function that damages what it was given stops the process: run in a JVM of its own, with
 * TQ_EXTERNAL_ABORT naming the damage.
 */
class ExternalCallAbortTest extends NativeLayerTest {
    @Test
    void theProcessStops() {
        CPointer library = new CPointer();
        ExternalCall.initWS(library, ExternalCallTest.LIBRARY);
        String damage = System.getenv("TQ_EXTERNAL_ABORT");
        switch (damage) {
            case "int[]" -> call(library, "tq_overrun_ints", new int[] {9, 1}, new long[] {0, 2}, new int[2], null);
            case "double[]" -> call(library, "tq_overrun_doubles", new int[] {15, 1}, new long[] {0, 2}, new double[2], null);
            case "double[][]" -> call(library, "tq_overrun_double_row", new int[] {16, 1, 1}, new long[] {0, 1, 3},
                                      new double[][] {{1}, {1, 2, 3}}, null, null);
            case "String" -> call(library, "tq_change_text", new int[] {4}, null, "text");
            default -> fail("unknown damage " + damage);
        }
        fail("the process went on after " + damage);
    }

    private static void call(CPointer library, String function, int[] kinds, long[] longs, Object... arguments) {
        ExternalCall.externalMethodCall(library, function, false, kinds, longs, null, arguments);
    }
}
