package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.server.VnRunLog;
import com.tolvex.nativejni.server.VnRunnable;
import org.junit.jupiter.api.Test;

/** Run handles: starting, cancelling, stopping and polling a run. */
class VnRunnableTest extends RunTest {
    @Test
    void messagesAndDepthsAreDrainedByReading() {
        CPointer log = runLog("outer");
        VnRunLog.addMessage(log, "one");
        VnRunLog.addWarning(log, "two");
        assertEquals(2, VnRunnable.getNMessages(run));
        assertArrayEquals(new String[] {"one", "Warning: two"}, VnRunnable.getMessages(run));
        assertArrayEquals(new String[0], VnRunnable.getMessages(run));
        assertEquals(0, VnRunnable.getNMessages(run));
        assertArrayEquals(new int[] {0, 0}, VnRunnable.getMessageDepths(run));
        assertArrayEquals(new int[0], VnRunnable.getMessageDepths(run));
        VnRunLog.cleanupWS(log);
    }

    @Test
    void secondInitRunEmptiesMessagesAndDepthsAlike() {
        CPointer log = runLog("outer");
        VnRunLog.addMessage(log, "one");
        VnRunnable.getMessages(run);
        VnRunLog.addMessage(log, "two");
        VnRunLog.cleanupWS(log);
        VnRunnable.initRun(run, true, false);
        assertArrayEquals(new String[0], VnRunnable.getMessages(run));
        assertArrayEquals(new int[0], VnRunnable.getMessageDepths(run));
    }

    @Test
    void openLevelWithParameterIsListed() {
        VnRunnable.setProgressMessage(run, "working");
        long level = RunFixture.openLevel(run, runnable, "D", false);
        RunFixture.setParam(level, "N", 3);
        assertArrayEquals(new String[] {"working", "D", "N"}, VnRunnable.getRunInfoDescr(run));
        double[] values = VnRunnable.getRunInfoValues(run);
        assertEquals(4, values.length);
        assertEquals(3.0, values[3]);
        assertArrayEquals(new int[] {1}, VnRunnable.getRunInfoStoppable(run));
        RunFixture.closeLevel(level);
    }

    @Test
    void hiddenLevelIsOnlyCounted() {
        long shown = RunFixture.openLevel(run, runnable, "shown", false);
        long hidden = RunFixture.openLevel(run, runnable, "hidden", true);
        assertEquals(2, VnRunnable.getNLogs(run));
        assertArrayEquals(new String[] {"", "shown", ""}, VnRunnable.getRunInfoDescr(run));
        assertEquals(4, VnRunnable.getRunInfoValues(run).length);
        assertArrayEquals(new int[] {1}, VnRunnable.getRunInfoStoppable(run));
        RunFixture.closeLevel(hidden);
        assertEquals(1, VnRunnable.getNLogs(run));
        RunFixture.closeLevel(shown);
        assertEquals(0, VnRunnable.getNLogs(run));
    }

    @Test
    void convergenceRowsAreEmptiedAndTheirNumberKept() {
        long outer = RunFixture.openLevel(run, runnable, "outer", false);
        long inner = RunFixture.openLevel(run, runnable, "inner", false);
        RunFixture.activateConvergence(inner);
        RunFixture.addConvergence(inner, 0.5);
        RunFixture.addConvergence(inner, 0.25);
        double[][] first = VnRunnable.getConvergence(run);
        assertEquals(2, first.length);
        assertArrayEquals(new double[0], first[0]);
        assertArrayEquals(new double[] {-1, 0, 0.5, 1, 0.25}, first[1]);
        double[][] second = VnRunnable.getConvergence(run);
        assertEquals(2, second.length);
        assertArrayEquals(new double[0], second[1]);
        assertEquals("inner", VnRunnable.getConvTitle(run)[1]);
        assertEquals("Iteration", VnRunnable.getConvXlabel(run)[1]);
        assertEquals("Error", VnRunnable.getConvYlabel(run)[1]);
        assertEquals(1, VnRunnable.getConvAxis(run)[1]);
        RunFixture.closeLevel(inner);
        RunFixture.closeLevel(outer);
    }

    @Test
    void solverPlotDataIsDrainedTitlesStay() {
        long level = RunFixture.openLevel(run, runnable, "solve", false);
        RunFixture.addSolverPlotData(level, 1.0, 0.125);
        assertArrayEquals(new String[] {"residual"}, VnRunnable.getSolverPlotTitles(run));
        assertArrayEquals(new double[][] {{1.0, 0.125}}, VnRunnable.getSolverPlotData(run));
        assertArrayEquals(new double[][] {{}}, VnRunnable.getSolverPlotData(run));
        VnRunnable.initRun(run, true, false);
        assertArrayEquals(new String[] {"residual"}, VnRunnable.getSolverPlotTitles(run));
        assertArrayEquals(new String[0], VnRunnable.getSolverPlotTitlesLocal(run));
        RunFixture.closeLevel(level);
    }

    @Test
    void beforeInitRunMessagesAndCancelHaveNoEffect() {
        CPointer fresh = new CPointer();
        VnRunnable.createRunInfo(fresh);
        VnRunnable.setProgressMessage(fresh, "ignored");
        VnRunnable.cancel(fresh);
        assertArrayEquals(new String[] {""}, VnRunnable.getRunInfoDescr(fresh));
        assertArrayEquals(new double[] {0.0}, VnRunnable.getRunInfoValues(fresh));
        VnRunnable.initRun(fresh, false, false);
        assertFalse(RunFixture.isCancelled(fresh));
        VnRunnable.cleanupWS(fresh);
    }

    @Test
    void initRunOfAnotherHandleClearsACancel() {
        VnRunnable.cancel(run);
        assertTrue(RunFixture.isCancelled(run));
        CPointer other = new CPointer();
        VnRunnable.createRunInfo(other);
        VnRunnable.initRun(other, false, false);
        assertFalse(RunFixture.isCancelled(run));
        VnRunnable.cleanupWS(other);
    }

    @Test
    void stopMarksLevelsUpToItsDepth() {
        for (int stopLevel : new int[] {0, 5}) {
            VnRunnable.initRun(run, false, false);
            CPointer[] logs = {runLog("a"), runLog("b"), runLog("c")};
            VnRunnable.stop(run, stopLevel);
            for (int depth = 0; depth < logs.length; depth++) {
                assertEquals(depth <= stopLevel, VnRunLog.isStopped(logs[depth]), "stop " + stopLevel + " depth " + depth);
            }
            for (int depth = logs.length - 1; depth >= 0; depth--) {
                VnRunLog.cleanupWS(logs[depth]);
            }
        }
    }

    @Test
    void handleLifecycle() {
        long peer = run.peer;
        assertEquals("Internal_error_JNI", failure(() -> VnRunnable.createRunInfo(run)).message);
        assertEquals(peer, run.peer);
        CPointer empty = new CPointer();
        assertEquals("Internal_error_JNI", failure(() -> VnRunnable.getNLogs(empty)).message);
        VnRunnable.cleanupWS(empty);
        VnRunnable.cleanupWS(empty);
        CPointer twice = new CPointer();
        VnRunnable.createRunInfo(twice);
        VnRunnable.cleanupWS(twice);
        VnRunnable.cleanupWS(twice);
        assertEquals(0, twice.peer);
    }
}
