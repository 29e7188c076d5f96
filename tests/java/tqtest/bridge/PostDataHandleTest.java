package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Post data workspaces, their exchange with proxies, the entry frame and the handle-array converter. */
class PostDataHandleTest extends PostTest {
    private static final String SOURCE = "postdatajni";

    private CPointer proxy() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        return proxy;
    }

    private CPointer filledSet() {
        CPointer data = set(new double[][] {{0, 1, 2}, {5}}, new int[][] {{0, 1}, {1, 2}}, new double[][] {{4, 5, 6}},
                new int[] {3, 1}, new int[] {7});
        PostFixture.fillParticles(data, new double[] {0, 0.5}, new double[][] {{1, 2}, {3}}, new double[] {0.25, 2, 9},
                40, new int[] {0, 1});
        return data;
    }

    @ParameterizedTest(name = "initWS({0}, {1})")
    @CsvSource({"0, 0", "-3, 7", "2147483647, -2147483648"})
    void initWSPassesBothNumbersUnchanged(int a, int b) {
        CPointer data = newSet(a, b);
        assertEquals(List.of("PostData::PostData(" + a + ", " + b + ")"), lines());
        assertEquals("PostData " + a + " " + b, PostData.getDescription(data));
        assertEquals(0, PostData.getSDim(data));
    }

    @Test
    void aSecondInitialisationFailsAndKeepsTheFirstSet() {
        CPointer data = filledSet();
        CPointer other = filledSet();
        long peer = data.peer;
        int first = PostFixture.watch(data);
        String token = PostFixture.token(data);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.initWS(data, 1, 2));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.initWSCopy(data, other));
        assertEquals(peer, data.peer);
        assertTrue(PostFixture.alive(first));
        assertEquals(token, PostFixture.token(data));
        assertEquals(2, PostData.getSDim(data));
    }

    @Test
    void aCopySharesTheArraysAndCopiesTheParticles() {
        CPointer source = filledSet();
        CPointer copy = handle();
        StubLog.clear();
        PostData.initWSCopy(copy, source);
        assertEquals(List.of("PostData::PostData(" + PostFixture.token(source) + ")"), lines());
        assertNotEquals(PostFixture.token(source), PostFixture.token(copy));
        assertEquals(PostFixture.memberTokens(source), PostFixture.memberTokens(copy));
        assertArrayEquals(PostData.getP(source), PostData.getP(copy));
        assertArrayEquals(PostData.getT(source), PostData.getT(copy));
        assertArrayEquals(PostData.getD(source, false), PostData.getD(copy, false));
        assertArrayEquals(PostData.getElind(source), PostData.getElind(copy));
        assertArrayEquals(PostData.getPartvel(source), PostData.getPartvel(copy));
        assertArrayEquals(PostData.getPartstill(source), PostData.getPartstill(copy));
        assertEquals(PostData.getParthmax(source), PostData.getParthmax(copy));
        assertEquals(PostData.getDescription(source), PostData.getDescription(copy));

        PostFixture.fillParticles(copy, new double[] {9}, new double[][] {{8}}, new double[] {1, 1, 1}, 3, new int[] {5});
        assertArrayEquals(new double[] {0, 0.5}, PostData.getParttime(source));
        assertArrayEquals(new double[][] {{1, 2}, {3}}, PostData.getPartvel(source));
        assertArrayEquals(new int[] {0, 1}, PostData.getPartstill(source));
        assertEquals(40, PostData.getPartmaxsteps(source));
        assertEquals(0.25, PostData.getParthstart(source));
        PostFixture.fill(copy, new double[][] {{-1}}, null, null, null, null);
        assertArrayEquals(new double[][] {{-1}}, PostData.getP(source));

        int copied = PostFixture.watch(copy);
        PostData.cleanupWS(source);
        assertArrayEquals(new double[][] {{-1}}, PostData.getP(copy));
        PostData.cleanupWS(copy);
        assertFalse(PostFixture.alive(copied));
    }

    @Test
    void aCopyFromNothingOrAFailingCopyLeavesTheHandleEmpty() {
        CPointer noWorkspace = handle();
        CPointer copy = handle();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.initWSCopy(copy, noWorkspace));
        CPointer emptied = newSet(1, 1);
        PostData.cleanupWSPtr(emptied);
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> PostData.initWSCopy(copy, emptied));
        assertEquals(0, copy.peer);

        CPointer source = filledSet();
        String members = PostFixture.memberTokens(source);
        StubLog.failOn("PostData::PostData", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", SOURCE, null, "", () -> PostData.initWSCopy(copy, source));
        assertEquals(0, copy.peer);
        assertEquals(members, PostFixture.memberTokens(source));
        StubLog.failOn("PostData::PostData", "std");
        assertFails("Internal_error_xmesh_processing", SOURCE, null, "PostData::PostData", () -> PostData.initWS(copy, 1, 2));
        assertEquals(0, copy.peer);
        PostData.initWSCopy(copy, source);
        assertEquals(members, PostFixture.memberTokens(copy));
    }

    @Test
    void cleanupFreesOnceAndCleanupWSPtrEmptiesTheWorkspace() {
        CPointer data = newSet(1, 2);
        int watched = PostFixture.watch(data);
        long peer = data.peer;
        PostData.cleanupWSPtr(data);
        assertEquals(peer, data.peer);
        assertFalse(PostFixture.alive(watched));
        assertEquals("null", PostFixture.token(data));
        PostData.cleanupWSPtr(data);
        PostData.cleanupWS(data);
        assertEquals(0, data.peer);
        PostData.cleanupWS(data);
        assertEquals(0, data.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.cleanupWSPtr(data));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.getSDim(data));
    }

    @Test
    void aSetTravelsThroughAProxy() {
        CPointer proxy = proxy();
        CPointer a = filledSet();
        int shared = PostFixture.watch(a);
        String token = PostFixture.token(a);
        PostData.initProxy(a, proxy);
        PostData.cleanupWS(a);
        assertTrue(PostFixture.alive(shared));
        CPointer b = newSet(3, 4);
        int former = PostFixture.watch(b);
        PostData.updateFromProxy(b, proxy);
        assertFalse(PostFixture.alive(former));
        assertEquals(token, PostFixture.token(b));
        CPointer c = newSet(5, 6);
        PostData.updateFromProxy(c, proxy);
        assertEquals(token, PostFixture.token(c));
        SerializableProxy.cleanupWS(proxy);
        PostData.cleanupWS(b);
        assertTrue(PostFixture.alive(shared));
        assertEquals(2, PostData.getSDim(c));
        PostData.cleanupWS(c);
        assertFalse(PostFixture.alive(shared));
    }

    @Test
    void aProxyOfAnotherObjectIsRefusedAndAnEmptyOneEmptiesTheHandle() {
        CPointer proxy = proxy();
        CPointer data = filledSet();
        String token = PostFixture.token(data);
        PostFixture.putOther(proxy);
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> PostData.updateFromProxy(data, proxy));
        assertEquals(token, PostFixture.token(data));
        SerializableProxy.cleanupWS(proxy);

        CPointer empty = proxy();
        PostData.updateFromProxy(data, empty);
        assertEquals("null", PostFixture.token(data));
        StubLog.clear();
        CPointer other = newSet(0, 0);
        List<Runnable> refused = List.of(() -> PostData.getSDim(data), () -> PostData.clear(data),
                () -> PostData.getDescription(data), () -> PostData.share(data, other), () -> PostData.share(other, data),
                () -> PostData.isEqualMesh(other, data, 0), () -> PostData.getP(data, 0, 0),
                () -> PostData.getDMinMax(data, 0, false));
        for (Runnable entry : refused) {
            assertFails("Internal_error_JNI", SOURCE, null, "", entry::run);
        }
        assertEquals(List.of("PostData::PostData(0, 0)"), lines());

        PostData.initProxy(data, empty);
        CPointer given = proxy();
        PostData.initProxy(other, given);
        PostData.updateFromProxy(data, given);
        assertEquals(PostFixture.token(other), PostFixture.token(data));
        SerializableProxy.cleanupWS(empty);
        SerializableProxy.cleanupWS(given);
    }

    @Test
    void proxyEntriesReadTheDataHandleFirst() {
        CPointer data = newSet(0, 0);
        CPointer noProxy = new CPointer();
        CPointer noData = handle();
        CPointer proxy = proxy();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.initProxy(data, noProxy));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.updateFromProxy(noData, proxy));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.share(noData, data));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.share(data, noData));
        SerializableProxy.cleanupWS(proxy);
    }

    @Test
    void wholeSetOperations() {
        CPointer data = filledSet();
        CPointer other = filledSet();
        assertEquals(8 * (4 + 3) + 4 * (4 + 2), PostData.getSizeInMemory(data));
        StubLog.setResult("PostData::getSizeInMemory", "9007199254740993");
        assertEquals(9007199254740993L, PostData.getSizeInMemory(data));
        StubLog.setResult("PostData::getDescription", "caf\u00e9 set");
        assertEquals("caf\u00e9 set", PostData.getDescription(data));
        StubLog.clear();
        PostData.share(data, other);
        assertEquals(PostFixture.memberTokens(other), PostFixture.memberTokens(data));
        PostData.clear(data);
        assertEquals(0, PostData.getSDim(data));
        assertEquals(0, PostData.getPartstill(data).length);
        assertEquals(2, PostData.getSDim(other));
        String d = PostFixture.token(data);
        String o = PostFixture.token(other);
        assertEquals(List.of("PostData::share(" + d + ", " + o + ")", "PostData::clear(" + d + ")"), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, stubkit, ''", "bad_alloc, Out_of_memory_xmesh_processing, postdatajni, ''",
            "std, Internal_error_xmesh_processing, postdatajni, PostData::getNElemsT",
            "other, Internal_error_xmesh_processing, postdatajni, ''"})
    void theFrameTurnsEveryFailureIntoOneJavaException(String kind, String key, String file, String detail) {
        CPointer data = filledSet();
        StubLog.failOn("PostData::getNElemsT", kind);
        assertFails(key, file, null, detail, () -> PostData.getNElemsT(data));
        double[] results = PostFixture.failedResults(PostData.class, data, newSet(0, 0), kind);
        assertArrayEquals(new double[] {0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, results);
        assertEquals(2, PostData.getNElemsT(data));
    }

    @Test
    void theConverterSharesTheSetsOfTheHandles() {
        CPointer a = newSet(1, 1);
        CPointer noWorkspace = new CPointer();
        CPointer emptied = newSet(2, 2);
        PostData.cleanupWSPtr(emptied);
        String token = PostFixture.token(a);
        assertArrayEquals(new String[0], PostFixture.convert(null));
        assertArrayEquals(new String[0], PostFixture.convert(new CPointer[0]));
        assertArrayEquals(new String[] {token, "null", "null", token},
                PostFixture.convert(new CPointer[] {a, noWorkspace, emptied, a}));
        assertArrayEquals(new String[] {token, "JNI_exception@vnjarray"},
                PostFixture.convert(new CPointer[] {a, null, emptied}));
    }
}
