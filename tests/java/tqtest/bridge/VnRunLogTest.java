package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.server.VnRunLog;
import com.tolvex.nativejni.server.VnRunnable;
import org.junit.jupiter.api.Test;

/** Progress levels opened from Java. */
class VnRunLogTest extends RunTest {
    @Test
    void newLevelIsListedWithItsParameterAndMessages() {
        CPointer log = runLog("D");
        assertEquals(1, VnRunnable.getNLogs(run));
        assertArrayEquals(new String[] {"", "D", ""}, VnRunnable.getRunInfoDescr(run));
        assertArrayEquals(new int[] {1}, VnRunnable.getRunInfoStoppable(run));
        assertFalse(VnRunLog.isStopped(log));
        VnRunLog.setParam(log, "N", 2.5);
        assertArrayEquals(new String[] {"", "D", "N"}, VnRunnable.getRunInfoDescr(run));
        double[] values = VnRunnable.getRunInfoValues(run);
        assertEquals(2.5, values[values.length - 1]);
        VnRunLog.addWarning(log, "T");
        VnRunLog.addGUIMessage(log, "T");
        VnRunLog.addMessage(log, "\u00e9");
        assertArrayEquals(new String[] {"Warning: T", "GUILOG: T", "\u00e9"}, VnRunnable.getMessages(run));
        assertArrayEquals(new int[] {0, 0, 0}, VnRunnable.getMessageDepths(run));
        VnRunLog.setDescription(log, "E");
        assertEquals("E", VnRunnable.getRunInfoDescr(run)[1]);
        VnRunLog.cleanupWS(log);
        VnRunLog.cleanupWS(log);
        assertEquals(0, log.peer);
    }

    @Test
    void levelMadeBeforeTheRunStartedIsStoppedAndSilent() {
        CPointer fresh = new CPointer();
        VnRunnable.createRunInfo(fresh);
        CPointer log = new CPointer();
        VnRunLog.createNativeRunLog(log, fresh, runnable, "early", false);
        assertTrue(VnRunLog.isStopped(log));
        VnRunLog.addMessage(log, "lost");
        assertEquals(0, VnRunnable.getNLogs(fresh));
        assertEquals(0, VnRunnable.getNMessages(fresh));
        VnRunnable.initRun(fresh, false, false);
        assertEquals(0, VnRunnable.getNLogs(fresh));
        VnRunLog.addMessage(log, "late");
        assertArrayEquals(new String[] {"late"}, VnRunnable.getMessages(fresh));
        assertArrayEquals(new int[] {-1}, VnRunnable.getMessageDepths(fresh));
        VnRunLog.cleanupWS(log);
        VnRunnable.cleanupWS(fresh);
    }

    @Test
    void stopReachesTheNestedLevelsUpToItsDepth() {
        CPointer outer = runLog("outer");
        CPointer inner = runLog("inner");
        VnRunnable.stop(run, 0);
        assertTrue(VnRunLog.isStopped(outer));
        assertFalse(VnRunLog.isStopped(inner));
        VnRunnable.stop(run, 1);
        assertTrue(VnRunLog.isStopped(inner));
        VnRunLog.cleanupWS(inner);
        VnRunLog.cleanupWS(outer);
    }

    @Test
    void progressStaysCountedAfterTheLevelCloses() {
        CPointer log = runLog("only");
        VnRunLog.setProgressScale(log, 1.0);
        VnRunLog.setProgress(log, 0.5);
        assertEquals(0.5, VnRunnable.getRunInfoValues(run)[0]);
        VnRunLog.cleanupWS(log);
        assertEquals(0.5, VnRunnable.getRunInfoValues(run)[0]);
        assertEquals(0, VnRunnable.getNLogs(run));
    }

    @Test
    void emptyHandles() {
        CPointer log = new CPointer();
        assertEquals("Internal_error_JNI",
                     failure(() -> VnRunLog.createNativeRunLog(log, new CPointer(), runnable, "x", true)).message);
        assertEquals(0, log.peer);
        assertEquals("Internal_error_JNI", failure(() -> VnRunLog.isStopped(log)).message);
        CPointer holding = runLog("first");
        long peer = holding.peer;
        assertEquals("Internal_error_JNI",
                     failure(() -> VnRunLog.createNativeRunLog(holding, run, runnable, "second", true)).message);
        assertEquals(peer, holding.peer);
        VnRunLog.cleanupWS(holding);
    }
}
