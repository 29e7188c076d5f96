package tqtest.bridge;

import static java.util.concurrent.TimeUnit.SECONDS;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.NativeModelEntityProvider;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The guards of the model entries, as the extended-mesh stand-in sees them, alone and under load. */
class XmeshGuardTest extends NativeLayerTest {
    private static final long WAIT_SECONDS = 120;

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    private static Arguments row(String entry, String guard, Supplier<Runnable> prepare) {
        return Arguments.of(entry, guard, prepare);
    }

    private static Supplier<Runnable> onModel(java.util.function.Consumer<CPointer> call) {
        return () -> {
            CPointer model = newModel();
            return () -> call.accept(model);
        };
    }

    // A proxy that is the only owner of its model, so that replacing either releases a model.
    private static CPointer proxyAlone() {
        CPointer model = newModel();
        CPointer proxy = newProxy();
        Xmesh.initProxy(model, proxy);
        Xmesh.cleanupWS(model);
        return proxy;
    }

    // The entries that call no operation are seen by the model they create or release.
    static Stream<Arguments> entries() {
        return Stream.of(
                row("createEmptyXmesh", "none", () -> {
                    CPointer model = new CPointer();
                    return () -> Xmesh.createEmptyXmesh(model);
                }),
                row("init", "none", onModel(Xmesh::init)),
                row("cleanupWS", "none", onModel(Xmesh::cleanupWS)),
                row("initProxy", "none", () -> {
                    CPointer proxy = proxyAlone();
                    CPointer model = newModel();
                    return () -> Xmesh.initProxy(model, proxy);
                }),
                row("updateFromProxy", "none", () -> {
                    CPointer proxy = proxyAlone();
                    CPointer model = newModel();
                    return () -> Xmesh.updateFromProxy(model, proxy);
                }),
                row("getNativeInstanceId", "shared", onModel(Xmesh::getNativeInstanceId)),
                row("setModelTag", "shared", onModel(model -> Xmesh.setModelTag(model, "t"))),
                row("setDofVersion", "exclusive", onModel(model -> Xmesh.setDofVersion(model, 1))),
                row("getDofVersion", "exclusive", onModel(Xmesh::getDofVersion)),
                row("restoreState", "shared", onModel(model -> Xmesh.restoreState(model, newProp()))),
                row("getSizeInMemory", "shared", onModel(Xmesh::getSizeInMemory)),
                row("isLocked", "shared", onModel(Xmesh::isLocked)),
                row("xmeshInfo", "exclusive", onModel(model -> Xmesh.xmeshInfo(model, newProp(), newProp()))),
                row("printReport", "none", onModel(model -> Xmesh.printReport(model, "r"))),
                row("clearMATLABFunctions2", "none", () -> Xmesh::clearMATLABFunctions2),
                row("setNativeModelEntityProvider", "shared",
                    onModel(model -> Xmesh.setNativeModelEntityProvider(model, null))),
                row("addFileResource", "shared", onModel(model -> Xmesh.addFileResource(model, "a", "b"))),
                row("getWarnings", "shared", onModel(Xmesh::getWarnings)),
                row("clearWarnings", "shared", onModel(Xmesh::clearWarnings)),
                row("getVarErrors", "exclusive", onModel(Xmesh::getVarErrors)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void theOutsideOperationRunsUnderTheEntrysGuard(String entry, String guard, Supplier<Runnable> prepare) {
        Runnable call = prepare.get();
        XmeshFixture.observeGuards(true);
        try {
            call.run();
            assertEquals(guard, XmeshFixture.observedGuard());
        } finally {
            XmeshFixture.observeGuards(false);
        }
    }

    private static CPointer providerOf(Runnable javaProvider) {
        CPointer provider = new CPointer();
        NativeModelEntityProvider.create(provider, javaProvider);
        return provider;
    }

    // The model's next call of the operation op calls back into Java, which runs callback.
    private static void callBackDuring(CPointer model, String op, Runnable callback) {
        CPointer provider = providerOf(callback);
        Xmesh.setNativeModelEntityProvider(model, provider);
        NativeModelEntityProvider.cleanupWS(provider);
        XmeshFixture.callBackOnNext(op);
    }

    private static void callBackDuringSetDofVersion(CPointer model, Runnable callback) {
        callBackDuring(model, "Xmesh::setDofVersion", callback);
    }

    private static void await(CountDownLatch latch) {
        try {
            assertTrue(latch.await(WAIT_SECONDS, SECONDS));
        } catch (InterruptedException e) {
            throw new AssertionError(e);
        }
    }

    // Runs holding on another thread, whose call of the operation op calls back into Java and waits
    // there while inside runs on this thread; holding must end without failure.
    static void whileAnotherThreadIsInside(CPointer model, String op, Runnable holding, Executable inside)
            throws Throwable {
        CountDownLatch entered = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        callBackDuring(model, op, () -> {
            entered.countDown();
            await(release);
        });
        AtomicReference<Throwable> holderFailure = new AtomicReference<>();
        Thread holder = new Thread(() -> {
            try {
                holding.run();
            } catch (Throwable t) {
                holderFailure.set(t);
            }
        });
        holder.start();
        try {
            await(entered);
            inside.execute();
        } finally {
            release.countDown();
            holder.join();
        }
        assertNull(holderFailure.get());
    }

    @Test
    void anExclusiveEntryIsRefusedWhileAnotherThreadHoldsTheMark() throws Throwable {
        CPointer model = newModel();
        long id = Xmesh.getNativeInstanceId(model);
        whileAnotherThreadIsInside(model, "Xmesh::setDofVersion", () -> Xmesh.setDofVersion(model, 5), () -> {
            StubLog.clear();
            VnNativeException.Level level = failure(() -> Xmesh.getDofVersion(model));
            assertAll(() -> assertEquals("Only_one_thread_allowed", level.message),
                    () -> assertEquals(4, level.parameters.size()),
                    () -> assertArrayEquals(new String[] {"Filename", "Xmesh"}, level.parameters.get(0)),
                    () -> assertEquals("Line", level.parameters.get(1)[0]),
                    () -> assertArrayEquals(new String[] {"Filename", "Xmesh"}, level.parameters.get(2)),
                    () -> assertEquals("Line", level.parameters.get(3)[0]),
                    () -> assertNotEquals(level.parameters.get(1)[1], level.parameters.get(3)[1]));
            assertArrayEquals(new long[] {0, 1}, XmeshFixture.callModelEntry("getDofVersion", "int", model));
            assertEquals(id, Xmesh.getNativeInstanceId(model));
            assertArrayEquals(new String[] {"Xmesh::getInstanceId(" + XmeshFixture.token(model, "xmesh") + ")"},
                              StubLog.calls());
        });
        assertEquals(5, Xmesh.getDofVersion(model));
    }

    @ParameterizedTest
    @ValueSource(strings = {"vnbase", "bad_alloc", "std", "other"})
    void afterAFailedExclusiveEntryTheNextIsAdmitted(String kind) {
        CPointer model = newModel();
        StubLog.failOn("Xmesh::setDofVersion", kind);
        failure(() -> Xmesh.setDofVersion(model, 3));
        assertEquals(0, Xmesh.getDofVersion(model));
    }

    @Test
    void aCallbackIntoJavaMayEnterSharedButNotExclusiveEntries() {
        CPointer model = newModel();
        long id = Xmesh.getNativeInstanceId(model);
        List<Object> inner = new ArrayList<>();
        callBackDuringSetDofVersion(model, () -> {
            try {
                inner.add(Xmesh.getDofVersion(model));
            } catch (VnNativeException e) {
                inner.add(e.getMessage());
            }
            inner.add(Xmesh.getNativeInstanceId(model));
        });
        Xmesh.setDofVersion(model, 8);
        assertEquals(List.of("Only_one_thread_allowed", id), inner);
        assertEquals(8, Xmesh.getDofVersion(model));
    }

    // Three threads call exclusive entries of one model, a fourth shared ones, and a fifth makes and
    // cleans up handles that share the model through a proxy.
    @Test
    void exclusiveEntriesOfConcurrentThreadsNeverOverlap() throws Exception {
        CPointer model = newModel();
        long id = Xmesh.getNativeInstanceId(model);
        CPointer options = newProp();
        CPointer info = newProp();
        CPointer proxy = newProxy();
        Xmesh.initProxy(model, proxy);
        XmeshFixture.resetExclusiveCount();
        final int rounds = 400;
        List<Runnable> exclusive = List.of(() -> Xmesh.setDofVersion(model, 1), () -> Xmesh.getDofVersion(model),
                                           () -> Xmesh.xmeshInfo(model, options, info), () -> Xmesh.getVarErrors(model));
        AtomicInteger ran = new AtomicInteger();
        AtomicInteger refused = new AtomicInteger();
        List<Runnable> work = new ArrayList<>();
        for (int t = 0; t < 3; t++) {
            final int offset = t;
            work.add(() -> {
                for (int i = 0; i < rounds; i++) {
                    try {
                        exclusive.get((i + offset) % exclusive.size()).run();
                        ran.incrementAndGet();
                    } catch (VnNativeException e) {
                        if (!"Only_one_thread_allowed".equals(e.getMessage())) {
                            throw e;
                        }
                        refused.incrementAndGet();
                    }
                }
            });
        }
        work.add(() -> {
            for (int i = 0; i < rounds; i++) {
                assertEquals(id, Xmesh.getNativeInstanceId(model));
                Xmesh.setModelTag(model, "tag" + i);
                Xmesh.getWarnings(model);
                Xmesh.isLocked(model);
            }
        });
        work.add(() -> {
            for (int i = 0; i < rounds; i++) {
                CPointer sharer = newModel();
                Xmesh.updateFromProxy(sharer, proxy);
                assertEquals(id, Xmesh.getNativeInstanceId(sharer));
                Xmesh.cleanupWS(sharer);
            }
        });
        Together.run(work, WAIT_SECONDS);
        assertEquals(3 * rounds, ran.get() + refused.get());
        assertTrue(ran.get() > 0);
        assertEquals(1, XmeshFixture.mostExclusiveAtOnce());
        assertEquals(2, XmeshFixture.owners(model, "xmesh"));
    }
}
