package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class HarnessTest {
    @Test
    void nativeCallReachesTheBaseLibrary() {
        assertEquals("0.10000000000000001", HarnessNatives.formatDouble(0.1));
        assertEquals("-inf", HarnessNatives.formatDouble(Double.NEGATIVE_INFINITY));
    }
}
