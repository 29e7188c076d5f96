package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostAberrationMaker;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.post.PostFlowMaker;
import com.tolvex.nativejni.post.PostIsoMaker;
import com.tolvex.nativejni.post.PostSpotDiagramMaker;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The iso-surface and streamline makers: their workspaces over data sets, runs, read orders, arguments and failures. */
class PostIsoFlowMakerTest extends PostMakerTest {
    private static final String ISO = "postisomakerjni";
    private static final String FLOW = "postflowmakerjni";
    private static final int[] I = {5, -1, 0};

    /** An iso maker I and a flow maker F over data set d, a second set e and a property set p, with their tokens. */
    record Args(CPointer iso, CPointer flow, CPointer d, CPointer e, CPointer p, Map<String, String> tokens) {
        String line(String template) {
            return withTokens(template, tokens);
        }
    }

    private CPointer isoMaker() {
        return maker(PostIsoMaker::cleanupWS);
    }

    private CPointer flowMaker() {
        return maker(PostFlowMaker::cleanupWS);
    }

    private Args args() {
        CPointer d = newSet(1, 1);
        CPointer e = newSet(2, 2);
        CPointer p = object("prop", false);
        CPointer iso = isoMaker();
        PostIsoMaker.initWS(iso, e);
        CPointer flow = flowMaker();
        PostFlowMaker.initWS1(flow, e);
        Map<String, String> tokens = Map.of("%I", token(iso, "iso"), "%F", token(flow, "flow"), "%d", PostFixture.token(d),
                "%e", PostFixture.token(e), "%p", token(p, "prop"));
        StubLog.clear();
        return new Args(iso, flow, d, e, p, tokens);
    }

    @Test
    void theIsoMakerHoldsItsDataSetUntilItEnds() {
        CPointer d = newSet(1, 1);
        int watched = PostFixture.watch(d);
        String set = PostFixture.token(d);
        CPointer h = isoMaker();
        StubLog.clear();
        PostIsoMaker.initWS(h, d);
        String maker = token(h, "iso");
        PostData.cleanupWS(d);
        assertTrue(PostFixture.alive(watched));
        PostIsoMaker.clear(h);
        PostIsoMaker.cleanupWS(h);
        assertFalse(PostFixture.alive(watched));
        assertEquals(0, h.peer);
        PostIsoMaker.cleanupWS(h);
        PostIsoMaker.cleanupWS(new CPointer());
        assertEquals(List.of("PostIsoMaker::PostIsoMaker(" + set + ")", "PostIsoMaker::clear(" + maker + ")"), lines());
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"initWS1", "initWS2"})
    void theFlowMakerEndsWithItsWorkspace(String init) {
        CPointer d = newSet(1, 1);
        CPointer h = flowMaker();
        if (init.equals("initWS1")) {
            PostFlowMaker.initWS1(h, d);
        } else {
            PostFlowMaker.initWS2(h, d, d, runnable, null);
        }
        String maker = token(h, "flow");
        StubLog.clear();
        PostFlowMaker.cleanupWS(h);
        assertEquals(0, h.peer);
        PostFlowMaker.cleanupWS(h);
        PostFlowMaker.cleanupWS(new CPointer());
        assertEquals(List.of("PostFlowMaker::~PostFlowMaker(" + maker + ")"), lines());
    }

    @Test
    void aSecondIsoInitialisationFailsAndKeepsTheFirstMaker() {
        Args args = args();
        long peer = args.iso().peer;
        int watched = PostFixture.watch(args.d());
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostIsoMaker.initWS(args.iso(), args.d()));
        assertEquals(List.of(args.line("PostIsoMaker::PostIsoMaker(%d)")), lines());
        assertEquals(peer, args.iso().peer);
        PostData.cleanupWS(args.d());
        assertFalse(PostFixture.alive(watched));
        StubLog.clear();
        PostIsoMaker.clear(args.iso());
        assertEquals(List.of(args.line("PostIsoMaker::clear(%I)")), lines());
    }

    @Test
    void aSecondFlowInitialisationFailsAndEndsTheNewMaker() {
        Args args = args();
        long peer = args.flow().peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostFlowMaker.initWS1(args.flow(), args.d()));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> PostFlowMaker.initWS2(args.flow(), args.d(), args.e(), runnable, null));
        List<String> calls = lines();
        assertEquals(4, calls.size());
        assertEquals(args.line("PostFlowMaker::PostFlowMaker(%d)"), calls.get(0));
        assertTrue(calls.get(2).startsWith(args.line("PostFlowMaker::PostFlowMaker(%d, %e, #")), calls.get(2));
        for (int k : new int[] {1, 3}) {
            assertTrue(calls.get(k).startsWith("PostFlowMaker::~PostFlowMaker(#"), calls.get(k));
            assertNotEquals(args.tokens().get("%F"), firstArgument(calls.get(k)));
        }
        assertEquals(peer, args.flow().peer);
        StubLog.clear();
        PostFlowMaker.makeFlow(args.flow(), args.p(), args.d(), runnable, null);
        assertEquals(args.tokens().get("%F"), firstArgument(lines().get(0)));
    }

    /** The four entries that take a run, each called with the run handle q; %r stands for the run's token. */
    static Stream<Arguments> runEntries() {
        return Stream.of(
                Arguments.of("PostIsoMaker::makeIso(%I, %d, 3, [3: 5 -1 0], true, %p, %r)",
                        (BiConsumer<PostIsoFlowMakerTest, CPointer>) (t, q) -> PostIsoMaker.makeIso(t.current.iso(),
                                t.current.d(), 3, I, true, t.current.p(), t.runnable, q)),
                Arguments.of("PostIsoMaker::makeIsoFilled(%I, %d, -2, [0:], false, %p, %r)",
                        (BiConsumer<PostIsoFlowMakerTest, CPointer>) (t, q) -> PostIsoMaker.makeIsoFilled(t.current.iso(),
                                t.current.d(), -2, null, false, t.current.p(), t.runnable, q)),
                Arguments.of("PostFlowMaker::makeFlow(%F, %p, %d, %r)",
                        (BiConsumer<PostIsoFlowMakerTest, CPointer>) (t, q) -> PostFlowMaker.makeFlow(t.current.flow(),
                                t.current.p(), t.current.d(), t.runnable, q)),
                Arguments.of("PostFlowMaker::PostFlowMaker(%d, %e, %r)",
                        (BiConsumer<PostIsoFlowMakerTest, CPointer>) (t, q) -> PostFlowMaker.initWS2(t.flowMaker(),
                                t.current.d(), t.current.e(), t.runnable, q)));
    }

    private Args current;

    @ParameterizedTest(name = "{0}")
    @MethodSource("runEntries")
    void eachRunEntryRunsOnTheHandlesRunOrOnAFreshOne(String expected, BiConsumer<PostIsoFlowMakerTest, CPointer> call) {
        current = args();
        CPointer run = runHandle();
        String runToken = token(run, "run");
        StubLog.clear();
        call.accept(this, null);
        call.accept(this, new CPointer());
        call.accept(this, run);
        List<String> calls = lines();
        assertEquals(3, calls.size());
        String template = current.line(expected);
        Pattern fresh = Pattern.compile(Pattern.quote(template).replace("%r", "\\E#\\d+\\Q"));
        for (String line : calls.subList(0, 2)) {
            assertTrue(fresh.matcher(line).matches(), line);
            assertFalse(line.endsWith(runToken + ")"), line);
        }
        assertEquals(template.replace("%r", runToken), calls.get(2));
    }

    @Test
    void makeFlowReadsTheDataSetThenThePropertySetThenTheMaker() {
        Args args = args();
        CPointer none = new CPointer();
        CPointer emptyProps = object("prop", true);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostFlowMaker.makeFlow(none, emptyProps, none, runnable, null));
        assertFails("Internal_error_JNI", FLOW, null, "", () -> PostFlowMaker.makeFlow(none, emptyProps, args.d(), runnable, null));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostFlowMaker.makeFlow(none, args.p(), args.d(), runnable, null));
        assertEquals(List.of(), lines());
    }

    @Test
    void makeIsoReadsTheDataSetThenTheMakerThenThePropertySet() {
        Args args = args();
        CPointer none = new CPointer();
        CPointer emptyMaker = object("iso", true);
        CPointer emptied = emptiedSet();
        CPointer emptyProps = object("prop", true);
        StubLog.clear();
        for (Consumer<CPointer[]> make : List.<Consumer<CPointer[]>>of(
                c -> PostIsoMaker.makeIso(c[0], c[1], 0, I, true, c[2], runnable, null),
                c -> PostIsoMaker.makeIsoFilled(c[0], c[1], 0, I, true, c[2], runnable, null))) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> make.accept(new CPointer[] {emptyMaker, none, none}));
            assertFails("Internal_error_JNI", ISO, null, "", () -> make.accept(new CPointer[] {emptyMaker, emptied, none}));
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> make.accept(new CPointer[] {none, emptied, emptyProps}));
            assertFails("Internal_error_JNI", ISO, null, "", () -> make.accept(new CPointer[] {args.iso(), emptied, emptyProps}));
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> make.accept(new CPointer[] {args.iso(), emptied, none}));
        }
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostIsoMaker.clear(none));
        assertFails("Internal_error_JNI", ISO, null, "", () -> PostIsoMaker.clear(emptyMaker));
        assertEquals(List.of(), lines());
    }

    @Test
    void aDataSetWithoutObjectReachesTheMakersAsNull() {
        Args args = args();
        CPointer emptied = emptiedSet();
        CPointer run = runHandle();
        String runToken = token(run, "run");
        StubLog.clear();
        PostIsoMaker.initWS(isoMaker(), emptied);
        PostFlowMaker.initWS1(flowMaker(), emptied);
        PostFlowMaker.initWS2(flowMaker(), emptied, emptied, runnable, run);
        PostIsoMaker.makeIso(args.iso(), emptied, 1, null, false, args.p(), runnable, run);
        PostIsoMaker.makeIsoFilled(args.iso(), emptied, 1, null, false, args.p(), runnable, run);
        PostFlowMaker.makeFlow(args.flow(), args.p(), emptied, runnable, run);
        assertEquals(List.of("PostIsoMaker::PostIsoMaker(null)", "PostFlowMaker::PostFlowMaker(null)",
                "PostFlowMaker::PostFlowMaker(null, null, " + runToken + ")",
                args.line("PostIsoMaker::makeIso(%I, null, 1, [0:], false, %p, ") + runToken + ")",
                args.line("PostIsoMaker::makeIsoFilled(%I, null, 1, [0:], false, %p, ") + runToken + ")",
                args.line("PostFlowMaker::makeFlow(%F, %p, null, ") + runToken + ")"), lines());
    }

    @ParameterizedTest(name = "flag {0}")
    @ValueSource(ints = {0, 1, 2, 255})
    void theBooleanIsTrueForEveryNonZeroByte(int flag) {
        Args args = args();
        PostFixture.makeIsoWithFlag(args.iso(), args.d(), args.p(), flag);
        String shown = flag != 0 ? "true" : "false";
        List<String> calls = lines();
        assertEquals(2, calls.size());
        assertTrue(calls.get(0).startsWith(args.line("PostIsoMaker::makeIso(%I, %d, 1, [0:], " + shown + ", %p, #")), calls.get(0));
        assertTrue(calls.get(1).startsWith(args.line("PostIsoMaker::makeIsoFilled(%I, %d, 1, [0:], " + shown + ", %p, #")),
                calls.get(1));
    }

    /** Each entry that calls the library, with the operation it calls; a new maker handle for the constructors. */
    private Map<String, Consumer<Args>> operations() {
        return Map.of("PostIsoMaker::PostIsoMaker", a -> PostIsoMaker.initWS(isoMaker(), a.d()),
                "PostIsoMaker::makeIso", a -> PostIsoMaker.makeIso(a.iso(), a.d(), 0, I, false, a.p(), runnable, null),
                "PostIsoMaker::makeIsoFilled", a -> PostIsoMaker.makeIsoFilled(a.iso(), a.d(), 0, I, false, a.p(), runnable, null),
                "PostIsoMaker::clear", a -> PostIsoMaker.clear(a.iso()),
                "PostFlowMaker::PostFlowMaker", a -> PostFlowMaker.initWS1(flowMaker(), a.d()),
                "PostFlowMaker::PostFlowMaker ", a -> PostFlowMaker.initWS2(flowMaker(), a.d(), a.e(), runnable, null),
                "PostFlowMaker::makeFlow", a -> PostFlowMaker.makeFlow(a.flow(), a.p(), a.d(), runnable, null));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, stubkit, ''", "bad_alloc, Out_of_memory_post_processing, , ''",
            "std, Internal_error_post_processing, , op", "other, Internal_error_post_processing, , ''"})
    void aFailingOperationReachesJavaWithTheKeysOfTheSource(String kind, String key, String file, String detail) {
        operations().forEach((name, call) -> {
            String operation = name.trim();
            Args args = args();
            String source = file != null ? file : operation.startsWith("PostIsoMaker") ? ISO : FLOW;
            StubLog.failOn(operation, kind);
            assertFails(key, source, null, detail.equals("op") ? operation : "", () -> call.accept(args));
            assertEquals(operation, lines().get(0).substring(0, lines().get(0).indexOf('(')), name);
        });
    }

    @Test
    void aFailedConstructionLeavesTheHandleEmpty() {
        Args args = args();
        CPointer iso = isoMaker();
        CPointer flow = flowMaker();
        StubLog.failOn("PostIsoMaker::PostIsoMaker", "bad_alloc");
        assertFails("Out_of_memory_post_processing", ISO, null, "", () -> PostIsoMaker.initWS(iso, args.d()));
        StubLog.failOn("PostFlowMaker::PostFlowMaker", "std");
        assertFails("Internal_error_post_processing", FLOW, null, "PostFlowMaker::PostFlowMaker",
                () -> PostFlowMaker.initWS2(flow, args.d(), args.e(), runnable, null));
        assertEquals(0, iso.peer);
        assertEquals(0, flow.peer);
    }

    @Test
    void aHandleOfAnotherKindIsRefusedAndKeepsItsObject() {
        Args args = args();
        int watched = PostFixture.watch(args.d());
        String iso = PostFixture.objectOf(args.iso(), "iso");
        List<Executable> calls = List.of(() -> PostIsoMaker.cleanupWS(args.d()), () -> PostFlowMaker.cleanupWS(args.iso()),
                () -> PostAberrationMaker.cleanupWS(args.flow()), () -> PostSpotDiagramMaker.cleanupWS(args.iso()),
                () -> PostIsoMaker.clear(args.flow()), () -> PostIsoMaker.initWS(isoMaker(), args.iso()),
                () -> PostFlowMaker.makeFlow(args.iso(), args.p(), args.d(), runnable, null),
                () -> PostFlowMaker.makeFlow(args.flow(), args.iso(), args.d(), runnable, null),
                () -> PostIsoMaker.makeIso(args.iso(), args.d(), 0, null, false, args.p(), runnable, args.flow()),
                () -> PostAberrationMaker.zernikeCoeffs(args.iso(), 0, 0, null, null),
                () -> PostSpotDiagramMaker.getAnnotationMinMax(args.flow(), 0, 0));
        for (Executable call : calls) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", call);
        }
        assertEquals(List.of(), lines());
        assertTrue(PostFixture.alive(watched));
        assertEquals(iso, PostFixture.objectOf(args.iso(), "iso"));
        PostFlowMaker.makeFlow(args.flow(), args.p(), args.d(), runnable, null);
        assertEquals(1, lines().size());
    }

    @Test
    void makersOfTheirOwnRunFromThreadsAtOnce() throws InterruptedException {
        int threads = 4;
        int calls = 50;
        List<Runnable> work = new ArrayList<>();
        List<String> makers = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            Args args = args();
            CPointer run = runHandle();
            Object ownRunnable = new Object();
            makers.add(args.tokens().get("%I"));
            makers.add(args.tokens().get("%F"));
            work.add(() -> {
                for (int k = 0; k < calls; ++k) {
                    PostIsoMaker.makeIso(args.iso(), args.d(), k, I, true, args.p(), ownRunnable, k % 2 == 0 ? run : null);
                    PostFlowMaker.makeFlow(args.flow(), args.p(), args.d(), ownRunnable, run);
                }
            });
        }
        StubLog.clear();
        Together.run(work, 120);
        List<String> recorded = lines();
        assertEquals(2 * threads * calls, recorded.size());
        for (String maker : makers) {
            assertEquals(calls, recorded.stream().filter(line -> firstArgument(line).equals(maker)).count(), maker);
        }
    }
}
