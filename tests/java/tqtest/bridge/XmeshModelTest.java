package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The model handle of the extended-mesh bridge and the entries of the model-wide state. */
class XmeshModelTest extends NativeLayerTest {
    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    static CPointer newModel() {
        CPointer model = new CPointer();
        Xmesh.createEmptyXmesh(model);
        return model;
    }

    static CPointer newProxy() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        return proxy;
    }

    static CPointer newProp() {
        CPointer props = new CPointer();
        Prop.constructProp(props);
        return props;
    }

    private static String tokenOf(CPointer model) {
        return XmeshFixture.token(model, "xmesh");
    }

    @Test
    void secondCreateIsRefusedAndTheFirstModelStays() {
        CPointer model = newModel();
        long first = XmeshFixture.address(model, "xmesh");
        long id = Xmesh.getNativeInstanceId(model);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.createEmptyXmesh(model));
        assertEquals(first, XmeshFixture.address(model, "xmesh"));
        assertEquals(id, Xmesh.getNativeInstanceId(model));
        assertNotEquals(id, Xmesh.getNativeInstanceId(newModel()));
    }

    @Test
    void cleanupFreesTheModelAndMayBeRepeated() {
        CPointer model = newModel();
        int watched = XmeshFixture.watch(model, "xmesh");
        String token = tokenOf(model);
        Xmesh.cleanupWS(model);
        Xmesh.cleanupWS(model);
        Xmesh.cleanupWS(null);
        assertEquals(0, model.peer);
        assertFalse(XmeshFixture.alive(watched));
        assertTrue(List.of(StubLog.calls()).contains("Xmesh::~Xmesh(" + token + ")"));
    }

    @Test
    void aModelSurvivesInItsProxyAndIsTakenOverFromIt() {
        CPointer first = newModel();
        CPointer proxy = newProxy();
        Xmesh.initProxy(first, proxy);
        int firstWatched = XmeshFixture.watch(first, "xmesh");
        Xmesh.cleanupWS(first);
        assertTrue(XmeshFixture.alive(firstWatched));

        CPointer second = newModel();
        int secondWatched = XmeshFixture.watch(second, "xmesh");
        Xmesh.updateFromProxy(second, proxy);
        assertFalse(XmeshFixture.alive(secondWatched));
        assertEquals(XmeshFixture.address(proxy, "proxy"), XmeshFixture.address(second, "xmesh"));
        assertEquals(2, XmeshFixture.owners(second, "xmesh"));
        Xmesh.setDofVersion(second, 4);
        assertEquals(4, Xmesh.getDofVersion(second));

        SerializableProxy.cleanupWS(proxy);
        assertTrue(XmeshFixture.alive(firstWatched));
        Xmesh.cleanupWS(second);
        assertFalse(XmeshFixture.alive(firstWatched));
    }

    @Test
    void aProxyOfAnotherClassIsRefusedAndBothHandlesStay() {
        CPointer model = newModel();
        CPointer proxy = newProxy();
        XmeshFixture.putSolution(proxy);
        long modelAddress = XmeshFixture.address(model, "xmesh");
        long solution = XmeshFixture.address(proxy, "proxy");
        assertFails("Internal_error_JNI", "Xmesh", null, "", () -> Xmesh.updateFromProxy(model, proxy));
        assertAll(() -> assertEquals(modelAddress, XmeshFixture.address(model, "xmesh")),
                () -> assertEquals(1, XmeshFixture.owners(model, "xmesh")),
                () -> assertEquals(solution, XmeshFixture.address(proxy, "proxy")));
    }

    // An empty pointer comes from an empty proxy, or from a handle re-pointed to an empty value.
    static Stream<Arguments> emptyModels() {
        return Stream.of(Arguments.of("empty proxy", (Consumer<CPointer>) model -> {
            Xmesh.createEmptyXmesh(model);
            Xmesh.updateFromProxy(model, newProxy());
        }), Arguments.of("empty workspace", (Consumer<CPointer>) XmeshFixture::emptyModel));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("emptyModels")
    void aHandleWithoutModelIsRefusedBeforeTheOutsideCall(String origin, Consumer<CPointer> make) {
        CPointer model = new CPointer();
        make.accept(model);
        assertEquals(0, XmeshFixture.address(model, "xmesh"));
        StubLog.clear();
        assertFails("Internal_error_JNI", "Xmesh", null, "", () -> Xmesh.getNativeInstanceId(model));
        assertFails("Internal_error_JNI", "Xmesh", null, "", () -> Xmesh.setDofVersion(model, 1));
        assertArrayEquals(new String[0], StubLog.calls());
        Xmesh.cleanupWS(model);
        assertEquals(0, model.peer);
        assertEquals(0, Xmesh.getDofVersion(newModel()));  // the exclusive guard was released
    }

    @Test
    void handlesWithoutWorkspaceFailBeforeTheOutsideCallAndReleaseTheGuard() {
        CPointer model = newModel();
        CPointer props = newProp();
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.getDofVersion(new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.xmeshInfo(model, props, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Xmesh.restoreState(model, new CPointer()));
        assertArrayEquals(new String[0], StubLog.calls());
        Xmesh.setDofVersion(model, 2);
        assertEquals(2, Xmesh.getDofVersion(model));
    }

    @Test
    void aNativeFailureReachesJavaUnchanged() {
        CPointer model = newModel();
        StubLog.failOn("Xmesh::setModelTag", "vnbase");
        VnNativeException.Level level = failure(() -> Xmesh.setModelTag(model, "t"));
        assertAll(() -> assertEquals("Stub_failure", level.message), () -> assertEquals("stubkit", level.file),
                () -> assertTrue(level.line.matches("[1-9][0-9]*")),
                () -> assertArrayEquals(new String[] {"Operation", "Xmesh::setModelTag"}, level.parameters.get(0)));
    }

    // The handlers of one entry share its line.
    @Test
    void otherFailuresBecomeTheAreaKeysAtTheEntrysLine() {
        CPointer model = newModel();
        Set<String> lines = new HashSet<>();
        String[][] cases = {{"std", "Internal_error_xmesh_processing", "Xmesh::getSizeInMemory"},
                            {"other", "Internal_error_xmesh_processing", ""},
                            {"bad_alloc", "Out_of_memory_xmesh_processing", ""}};
        for (String[] c : cases) {
            StubLog.failOn("Xmesh::getSizeInMemory", c[0]);
            VnNativeException.Level level = failure(() -> Xmesh.getSizeInMemory(model));
            assertAll(c[0], () -> assertEquals(c[1], level.message), () -> assertEquals(c[2], level.detail),
                    () -> assertEquals("Xmesh", level.file), () -> assertEquals(0, level.parameters.size()));
            lines.add(level.line);
        }
        assertEquals(1, lines.size(), lines::toString);
        StubLog.failOn("Xmesh::clearMATLABFunctions", "std");
        assertFails("Internal_error_xmesh_processing", "Xmesh", null, "Xmesh::clearMATLABFunctions",
                    Xmesh::clearMATLABFunctions2);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"init, int", "getNativeInstanceId, long", "getDofVersion, int", "getSizeInMemory, long",
                "isLocked, boolean", "getWarnings, array", "getVarErrors, array"})
    void aFailedEntryReturnsItsFailureResult(String method, String type) {
        CPointer model = newModel();
        String op = method.equals("getNativeInstanceId") ? "getInstanceId" : method;
        StubLog.failOn("Xmesh::" + op, "std");
        assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry(method, type, model));
        long[] next = XmeshFixture.callModelEntry(method, type, model);
        assertEquals(0, next[1], "the next call succeeds");
        if (type.equals("array")) {
            assertEquals(1, next[0]);
        }
    }

    @Test
    void resultsOfTheModelComeBackUnchanged() {
        CPointer model = newModel();
        StubLog.clear();
        StubLog.setResult("Xmesh::init", "-7");
        StubLog.setResult("Xmesh::getSizeInMemory", "5000000000");
        assertEquals(-7, Xmesh.init(model));
        assertEquals(5000000000L, Xmesh.getSizeInMemory(model));
        assertFalse(Xmesh.isLocked(model));
        long id = Xmesh.getNativeInstanceId(model);
        assertTrue(id > 0);
        String token = tokenOf(model);
        assertArrayEquals(new String[] {"Xmesh::init(" + token + ")", "Xmesh::getSizeInMemory(" + token + ")",
                                        "Xmesh::isLocked(" + token + ")", "Xmesh::getInstanceId(" + token + ")"},
                          StubLog.calls());
    }

    @Test
    void stringsArriveOneUnitPerCharacter() {
        CPointer model = newModel();
        StubLog.clear();
        String token = tokenOf(model);
        Xmesh.setModelTag(model, "tag\u00e9\u0100\u20ac");
        Xmesh.addFileResource(model, "res\u0101", "p\u00e9\u20ac\ud83d\ude00");
        Xmesh.printReport(model, null);
        Xmesh.clearMATLABFunctions2();
        assertArrayEquals(new String[] {"Xmesh::setModelTag(" + token + ", \"tag\u00e9__\")",
                                        "Xmesh::addFileResource(" + token + ", \"res_\", \"p\\u00E9\\u20AC\\uD83D\\uDE00\")",
                                        "Xmesh::printReport(" + token + ", \"\")", "Xmesh::clearMATLABFunctions()"},
                          StubLog.calls());
    }

    @Test
    void warningsAndVariableErrorsComeBackInOrder() {
        CPointer model = newModel();
        assertArrayEquals(new String[0], Xmesh.getWarnings(model));
        assertArrayEquals(new String[0], Xmesh.getVarErrors(model));
        XmeshFixture.addWarning(model, "w1");
        XmeshFixture.addWarning(model, "w\u00e92");
        XmeshFixture.addVarError(model, "e1");
        XmeshFixture.addVarError(model, "e2");
        assertArrayEquals(new String[] {"w1", "w\u00e92"}, Xmesh.getWarnings(model));
        assertArrayEquals(new String[] {"e1", "e2"}, Xmesh.getVarErrors(model));
        Xmesh.clearWarnings(model);
        assertArrayEquals(new String[0], Xmesh.getWarnings(model));
        String token = tokenOf(model);
        List<String> flags = new ArrayList<>();
        for (String call : StubLog.calls()) {
            if (call.contains("Warnings")) {
                flags.add(call);
            }
        }
        assertEquals(List.of("Xmesh::getWarnings(" + token + ", false)", "Xmesh::getWarnings(" + token + ", false)",
                             "Xmesh::clearWarnings(" + token + ", false)", "Xmesh::getWarnings(" + token + ", false)"),
                     flags);
    }

    @Test
    void propertySetsOfTheHandlesArriveInJavaOrder() {
        CPointer model = newModel();
        CPointer options = newProp();
        CPointer info = newProp();
        StubLog.clear();
        Xmesh.restoreState(model, options);
        Xmesh.xmeshInfo(model, options, info);
        String token = tokenOf(model);
        String first = XmeshFixture.token(options, "prop");
        String second = XmeshFixture.token(info, "prop");
        assertArrayEquals(new String[] {"Xmesh::restoreState(" + token + ", " + first + ")",
                                        "Xmesh::xmeshInfoProps(" + token + ", " + first + ", " + second + ")"},
                          StubLog.calls());
        assertTrue(XmeshFixture.hasInt(info, "ninfo", 1));
        assertFalse(XmeshFixture.hasInt(options, "ninfo", 1));
    }

    @Test
    void aCallGetsTheRunOfItsHandleOrAFreshOneAndRunsUnderTheModelLock() {
        CPointer model = newModel();
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        Object runnable = new Object();
        assertArrayEquals(new long[] {1, 1, 1}, XmeshFixture.runInFrame(run, runnable, true, model));
        assertArrayEquals(new long[] {0, 0, 1}, XmeshFixture.runInFrame(null, runnable, false, model));
        assertArrayEquals(new long[] {0, 0, 1}, XmeshFixture.runInFrame(new CPointer(), runnable, false, model));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> XmeshFixture.runInFrame(new CPointer(), runnable, true, model));
        assertFalse(Xmesh.isLocked(model));
        VnRunnable.cleanupWS(run);
    }
}
