package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.mesh.MeshErrorLogJNI;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import java.util.function.Supplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Logs of mesh operations handed over by a property set, read error by error and warning by warning. */
class MeshErrorLogTest extends MeshTest {
    static final String OP = "vnmesh::MeshErrorLog::";

    CPointer props;
    CPointer log;

    @BeforeEach
    void makeHandles() {
        props = PropFixture.newProp();
        log = new CPointer();
        MeshErrorLogJNI.initWS(log);
    }

    @AfterEach
    void freeHandles() {
        MeshErrorLogJNI.cleanupWS(log);
        Prop.cleanupProp(props);
    }

    /** The handle reads a new log of that many errors and warnings. */
    void readLog(int errors, int warnings) {
        MeshFixture.putErrorLog(props, errors, warnings);
        Prop.getMeshErrorLog(props, "meshlog", log);
    }

    @Test
    void countsAndProblems() {
        int[][] cases = {{0, 0}, {0, 1}, {2, 0}, {1, 3}};
        for (int[] c : cases) {
            readLog(c[0], c[1]);
            assertEquals(c[0], MeshErrorLogJNI.nErrors(log));
            assertEquals(c[1], MeshErrorLogJNI.nWarnings(log));
            assertEquals(c[0] + c[1] > 0, MeshErrorLogJNI.hasProblems(log));
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }

    /** A getter's call as the log records it, its result and the call. */
    static Object[] read(String asked, Object expected, Supplier<Object> call) {
        return new Object[] {asked, expected, call};
    }

    @Test
    void everyErrorGetterReadsItsLevel() {
        readLog(2, 0);
        Object[][] cases = {
            read("errorDepth(1)", 2, () -> MeshErrorLogJNI.errorDepth(log, 1)),
            read("getErrorMessage(1, 0)", "Outer_key", () -> MeshErrorLogJNI.getErrorMessage(log, 1, 0)),
            read("getErrorMessage(0, 1)", "Inner_\u00e9", () -> MeshErrorLogJNI.getErrorMessage(log, 0, 1)),
            read("getErrorDetail(1, 0)", "detail 1", () -> MeshErrorLogJNI.getErrorDetail(log, 1, 0)),
            read("getErrorDetail(1, 1)", "", () -> MeshErrorLogJNI.getErrorDetail(log, 1, 1)),
            read("getErrorFile(0, 0)", "outer.cpp", () -> MeshErrorLogJNI.getErrorFile(log, 0, 0)),
            read("getErrorFile(1, 1)", "inner.cpp", () -> MeshErrorLogJNI.getErrorFile(log, 1, 1)),
            read("getErrorLine(1, 0)", "42", () -> MeshErrorLogJNI.getErrorLine(log, 1, 0)),
            read("getErrorLine(0, 1)", "7", () -> MeshErrorLogJNI.getErrorLine(log, 0, 1)),
            read("nErrorParams(1, 0)", 2, () -> MeshErrorLogJNI.nErrorParams(log, 1, 0)),
            read("nErrorParams(1, 1)", 1, () -> MeshErrorLogJNI.nErrorParams(log, 1, 1)),
            read("getErrorParamFirst(1, 0, 1)", "B", () -> MeshErrorLogJNI.getErrorParamFirst(log, 1, 0, 1)),
            read("getErrorParamSecond(1, 0, 1)", "2", () -> MeshErrorLogJNI.getErrorParamSecond(log, 1, 0, 1)),
            read("getErrorParamFirst(0, 1, 0)", "Name", () -> MeshErrorLogJNI.getErrorParamFirst(log, 0, 1, 0)),
            read("getErrorParamSecond(0, 1, 0)", "v\u00ff", () -> MeshErrorLogJNI.getErrorParamSecond(log, 0, 1, 0)),
        };
        MeshErrorLogJNI.errorDepth(log, 0);
        String token = arguments(last())[0];
        for (Object[] c : cases) {
            StubLog.clear();
            String asked = (String) c[0];
            @SuppressWarnings("unchecked")
            Supplier<Object> call = (Supplier<Object>) c[2];
            assertEquals(c[1], call.get(), asked);
            assertEquals(List.of(OP + asked.replace("(", "(" + token + ", ")), lines());
        }
    }

    @Test
    void everyWarningGetterReadsItsLevel() {
        readLog(0, 2);
        assertEquals(2, MeshErrorLogJNI.warningDepth(log, 1));
        assertEquals(List.of("message 1", "tag\u00e9", 11, 2),
                List.of(MeshErrorLogJNI.getWarningMessage(log, 1, 0), MeshErrorLogJNI.getWarningTag(log, 1, 0),
                        MeshErrorLogJNI.getWarningEntIx(log, 1, 0), MeshErrorLogJNI.getWarningDim(log, 1, 0)));
        assertEquals(List.of("\u00c4nderung", "inner", 3, 1),
                List.of(MeshErrorLogJNI.getWarningMessage(log, 0, 1), MeshErrorLogJNI.getWarningTag(log, 0, 1),
                        MeshErrorLogJNI.getWarningEntIx(log, 0, 1), MeshErrorLogJNI.getWarningDim(log, 0, 1)));
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void anIndexOutsideTheListsFails() {
        readLog(1, 1);
        Runnable[] calls = {
            () -> MeshErrorLogJNI.errorDepth(log, 1),
            () -> MeshErrorLogJNI.errorDepth(log, -1),
            () -> MeshErrorLogJNI.getErrorMessage(log, 0, 2),
            () -> MeshErrorLogJNI.getErrorLine(log, 1, 0),
            () -> MeshErrorLogJNI.nErrorParams(log, 0, -1),
            () -> MeshErrorLogJNI.getErrorParamFirst(log, 0, 0, 2),
            () -> MeshErrorLogJNI.getErrorParamSecond(log, 0, 1, 1),
            () -> MeshErrorLogJNI.warningDepth(log, 1),
            () -> MeshErrorLogJNI.getWarningMessage(log, 0, 2),
            () -> MeshErrorLogJNI.getWarningTag(log, -1, 0),
            () -> MeshErrorLogJNI.getWarningEntIx(log, 1, 0),
            () -> MeshErrorLogJNI.getWarningDim(log, 0, -1),
        };
        for (Runnable call : calls) {
            VnNativeException.Level level = failure(call::run);
            assertEquals(List.of("Internal_error_mesh_processing", "mesherrorlogjni"),
                    List.of(level.message, level.file));
        }
    }

    @Test
    void aWorkspaceWithoutLogIsRefused() {
        Runnable[] calls = {
            () -> MeshErrorLogJNI.nErrors(log),
            () -> MeshErrorLogJNI.hasProblems(log),
            () -> MeshErrorLogJNI.getErrorMessage(log, 0, 0),
            () -> MeshErrorLogJNI.getWarningDim(log, 0, 0),
        };
        for (Runnable call : calls) {
            assertFails("Internal_error_JNI", "mesherrorlogjni", null, "", call::run);
        }
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshErrorLogJNI.nWarnings(none));
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void theLogOutlivesTheHandleInItsSet() {
        readLog(2, 1);
        long peer = log.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshErrorLogJNI.initWS(log));
        assertEquals(peer, log.peer);
        assertEquals(2, MeshErrorLogJNI.nErrors(log));
        MeshErrorLogJNI.cleanupWS(log);
        MeshErrorLogJNI.cleanupWS(log);
        assertEquals(0, log.peer);
        MeshErrorLogJNI.initWS(log);
        Prop.getMeshErrorLog(props, "meshlog", log);
        assertEquals(2, MeshErrorLogJNI.nErrors(log));
        assertFalse(MeshErrorLogJNI.getErrorMessage(log, 1, 0).isEmpty());
    }
}
