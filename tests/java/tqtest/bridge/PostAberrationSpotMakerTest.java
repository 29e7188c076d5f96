package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostAberrationMaker;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.post.PostSpotDiagramMaker;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The aberration and spot-diagram makers: their workspaces, forwarded arguments, flags, annotation tables and keys. */
class PostAberrationSpotMakerTest extends PostMakerTest {
    private static final String ABERRATION = "postaberrationmakerjni";
    private static final String SPOT = "postspotdiagrammakerjni";
    private static final int[] FIELDS = {3, 1, -2, 3};
    private static final double[] U = {0.5, -1};

    /** An aberration maker A and a spot-diagram maker S over another set, and a data set d, with their tokens. */
    record Args(CPointer aberration, CPointer spot, CPointer d, Map<String, String> tokens) {
        String line(String template) {
            return withTokens(template, tokens);
        }
    }

    private Args args() {
        CPointer d = newSet(1, 1);
        CPointer e = newSet(2, 2);
        CPointer aberration = maker(PostAberrationMaker::cleanupWS);
        PostAberrationMaker.initWS(aberration, e);
        CPointer spot = maker(PostSpotDiagramMaker::cleanupWS);
        PostSpotDiagramMaker.initWS(spot, e, 0, 0, 0, 0, false, false);
        Map<String, String> tokens = Map.of("%A", token(aberration, "aberration"), "%S", token(spot, "spot"), "%d",
                PostFixture.token(d));
        StubLog.clear();
        return new Args(aberration, spot, d, tokens);
    }

    /** A way of making a maker: the line of its constructor, the entries and the maker's kind. */
    record Making(String constructor, BiConsumer<CPointer, CPointer> initWS, Consumer<CPointer> cleanupWS,
            Consumer<CPointer> query, String kind) {
        String operation() {
            return constructor.substring(0, constructor.indexOf('('));
        }

        String source() {
            return kind.equals("spot") ? SPOT : ABERRATION;
        }

        @Override
        public String toString() {
            return constructor;
        }
    }

    static Stream<Making> makings() {
        return Stream.of(
                new Making("PostAberrationMaker::PostAberrationMaker(%d)", PostAberrationMaker::initWS,
                        PostAberrationMaker::cleanupWS, h -> PostAberrationMaker.zernikeCoeffs(h, 1, 2, null, null),
                        "aberration"),
                new Making("PostSpotDiagramMaker::PostSpotDiagramMaker(%d, [4: 3 1 -2 3], 5, -6, 0.25, -1.5, 2, 1e+20, true, false)",
                        (h, d) -> PostSpotDiagramMaker.initWS(h, d, FIELDS, 5, -6, 0.25, -1.5, 2, 1e20, true, false),
                        PostSpotDiagramMaker::cleanupWS, h -> PostSpotDiagramMaker.getAnnotationSpotSizeMax(h, 4), "spot"),
                new Making("PostSpotDiagramMaker::PostSpotDiagramMaker(%d, 0.25, -1.5, 2, 1e+20, false, true)",
                        (h, d) -> PostSpotDiagramMaker.initWS(h, d, 0.25, -1.5, 2, 1e20, false, true),
                        PostSpotDiagramMaker::cleanupWS, h -> PostSpotDiagramMaker.getAnnotationSpotSizeMax(h, 4), "spot"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("makings")
    void aMakerKeepsNoShareOfItsDataSetAndEndsWithItsWorkspace(Making making) {
        CPointer d = newSet(1, 1);
        int watched = PostFixture.watch(d);
        String constructor = withTokens(making.constructor(), Map.of("%d", PostFixture.token(d)));
        CPointer h = maker(making.cleanupWS());
        StubLog.clear();
        making.initWS().accept(h, d);
        assertEquals(List.of(constructor), lines());
        PostData.cleanupWS(d);
        assertFalse(PostFixture.alive(watched));
        String maker = token(h, making.kind());
        StubLog.clear();
        making.query().accept(h);
        assertEquals(maker, firstArgument(lines().get(0)));
        making.cleanupWS().accept(h);
        assertEquals(0, h.peer);
        making.cleanupWS().accept(h);
        making.cleanupWS().accept(new CPointer());
        assertEquals(1, lines().size());
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("makings")
    void aSecondInitialisationFailsAndKeepsTheFirstMaker(Making making) {
        CPointer d = newSet(1, 1);
        String constructor = withTokens(making.constructor(), Map.of("%d", PostFixture.token(d)));
        CPointer h = maker(making.cleanupWS());
        making.initWS().accept(h, d);
        long peer = h.peer;
        String maker = token(h, making.kind());
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> making.initWS().accept(h, d));
        assertEquals(List.of(constructor), lines());
        assertEquals(peer, h.peer);
        StubLog.clear();
        making.query().accept(h);
        assertEquals(maker, firstArgument(lines().get(0)));
    }

    private static Arguments entry(String expected, Consumer<Args> call) {
        return Arguments.of(expected.substring(0, expected.indexOf('(')), call, expected);
    }

    static Stream<Arguments> operations() {
        return Stream.of(
                entry("PostAberrationMaker::zernikeCoeffs(%A, 3, -4, [2: 0.5 -1], [0:])",
                        a -> PostAberrationMaker.zernikeCoeffs(a.aberration(), 3, -4, U, null)),
                entry("PostAberrationMaker::zernikeInterp(%A, %d, -1, 2, \"101\", [2: 0.5 -1])",
                        a -> PostAberrationMaker.zernikeInterp(a.aberration(), a.d(), -1, 2, new boolean[] {true, false, true}, U)),
                entry("PostAberrationMaker::copyZernikeCoeffs(%A, %d)", a -> PostAberrationMaker.copyZernikeCoeffs(a.aberration(), a.d())),
                entry("PostSpotDiagramMaker::getAnnotationAverage(%S, [4: 3 1 -2 3], 7)",
                        a -> PostSpotDiagramMaker.getAnnotationAverage(a.spot(), FIELDS, 7)),
                entry("PostSpotDiagramMaker::getAnnotationMinMax(%S, -1, 8)", a -> PostSpotDiagramMaker.getAnnotationMinMax(a.spot(), -1, 8)),
                entry("PostSpotDiagramMaker::getAnnotationSpotSizeRMS(%S, 0)",
                        a -> PostSpotDiagramMaker.getAnnotationSpotSizeRMS(a.spot(), 0)),
                entry("PostSpotDiagramMaker::getAnnotationSpotSizeMax(%S, 2147483647)",
                        a -> PostSpotDiagramMaker.getAnnotationSpotSizeMax(a.spot(), Integer.MAX_VALUE)),
                entry("PostSpotDiagramMaker::getAnnotationLocalCoords(%S, -2147483648)",
                        a -> PostSpotDiagramMaker.getAnnotationLocalCoords(a.spot(), Integer.MIN_VALUE)),
                entry("PostSpotDiagramMaker::updatePostDataCoords(%S, %d)",
                        a -> PostSpotDiagramMaker.updatePostDataCoords(a.spot(), a.d())));
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("operations")
    void eachEntryHandsItsArgumentsToItsOperation(String operation, Consumer<Args> call, String expected) {
        Args args = args();
        call.accept(args);
        assertEquals(List.of(args.line(expected)), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, Stub_failure", "bad_alloc, Out_of_memory_xmesh_processing, Out_of_memory_post_processing",
            "std, Internal_error_xmesh_processing, Internal_error_post_processing",
            "other, Internal_error_xmesh_processing, Internal_error_post_processing"})
    void aFailureReachesJavaWithTheAreaWordOfItsEntry(String kind, String operationKey, String makingKey) {
        operations().forEach(arguments -> {
            String operation = (String) arguments.get()[0];
            @SuppressWarnings("unchecked")
            Consumer<Args> call = (Consumer<Args>) arguments.get()[1];
            Args args = args();
            String source = kind.equals("vnbase") ? "stubkit" : operation.startsWith("PostSpot") ? SPOT : ABERRATION;
            StubLog.failOn(operation, kind);
            assertFails(operationKey, source, null, kind.equals("std") ? operation : "", () -> call.accept(args));
        });
        makings().forEach(making -> {
            CPointer d = newSet(1, 1);
            CPointer h = maker(making.cleanupWS());
            StubLog.failOn(making.operation(), kind);
            assertFails(makingKey, kind.equals("vnbase") ? "stubkit" : making.source(), null,
                    kind.equals("std") ? making.operation() : "", () -> making.initWS().accept(h, d));
            assertEquals(0, h.peer);
        });
    }

    @ParameterizedTest(name = "\"{0}\"")
    @ValueSource(strings = {"", "1", "10", "011", "0110", "10000000001", "111111111"})
    void zernikeInterpPassesOneFlagPerElementAndLeavesTheJavaArray(String flags) {
        Args args = args();
        boolean[] b = new boolean[flags.length()];
        for (int k = 0; k < b.length; ++k) {
            b[k] = flags.charAt(k) == '1';
        }
        boolean[] before = b.clone();
        PostAberrationMaker.zernikeInterp(args.aberration(), args.d(), 0, 1, b, null);
        PostAberrationMaker.zernikeInterp(args.aberration(), args.d(), 0, 1, b, null);
        assertArrayEquals(before, b);
        String line = args.line("PostAberrationMaker::zernikeInterp(%A, %d, 0, 1, \"" + flags + "\", [0:])");
        assertEquals(List.of(line, line), lines());
    }

    @Test
    void aNullFlagArrayGivesNoFlags() {
        Args args = args();
        PostAberrationMaker.zernikeInterp(args.aberration(), args.d(), 0, 1, null, U);
        assertEquals(List.of(args.line("PostAberrationMaker::zernikeInterp(%A, %d, 0, 1, \"\", [2: 0.5 -1])")), lines());
    }

    private static Map<String, Function<CPointer, double[][]>> annotations() {
        return Map.of("PostSpotDiagramMaker::getAnnotationAverage", h -> PostSpotDiagramMaker.getAnnotationAverage(h, null, 1),
                "PostSpotDiagramMaker::getAnnotationMinMax", h -> PostSpotDiagramMaker.getAnnotationMinMax(h, 1, 2),
                "PostSpotDiagramMaker::getAnnotationSpotSizeRMS", h -> PostSpotDiagramMaker.getAnnotationSpotSizeRMS(h, 1),
                "PostSpotDiagramMaker::getAnnotationSpotSizeMax", h -> PostSpotDiagramMaker.getAnnotationSpotSizeMax(h, 1),
                "PostSpotDiagramMaker::getAnnotationLocalCoords", h -> PostSpotDiagramMaker.getAnnotationLocalCoords(h, 1));
    }

    @Test
    void eachAnnotationTableArrivesRowForRow() {
        Args args = args();
        annotations().forEach((operation, query) -> {
            assertArrayEquals(new double[0][], query.apply(args.spot()), operation);
            StubLog.setResult(operation, "1,2;;-3.5;4,5,6");
            assertArrayEquals(new double[][] {{1, 2}, {}, {-3.5}, {4, 5, 6}}, query.apply(args.spot()), operation);
            StubLog.setResult(operation, "");
            assertArrayEquals(new double[0][], query.apply(args.spot()), operation);
        });
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"vnbase", "bad_alloc", "std", "other"})
    void aFailedAnnotationQueryReturnsNull(String kind) {
        Args args = args();
        assertArrayEquals(new double[] {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, PostFixture.failedAnnotations(args.spot(), kind));
        assertEquals(5, lines().size());
    }

    @Test
    void theHandlesAreReadInTheirOrderAndAnEmptiedDataSetPassesAsNull() {
        Args args = args();
        CPointer none = new CPointer();
        CPointer emptyAberration = object("aberration", true);
        CPointer emptySpot = object("spot", true);
        CPointer emptied = emptiedSet();
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> PostAberrationMaker.zernikeInterp(emptyAberration, none, 0, 0, null, null));
        assertFails("Internal_error_JNI", ABERRATION, null, "",
                () -> PostAberrationMaker.zernikeInterp(emptyAberration, emptied, 0, 0, null, null));
        assertFails("Internal_error_JNI", ABERRATION, null, "", () -> PostAberrationMaker.copyZernikeCoeffs(emptyAberration, none));
        assertFails("Internal_error_JNI", ABERRATION, null, "",
                () -> PostAberrationMaker.zernikeCoeffs(emptyAberration, 0, 0, null, null));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostAberrationMaker.zernikeCoeffs(none, 0, 0, null, null));
        assertFails("Internal_error_JNI", SPOT, null, "", () -> PostSpotDiagramMaker.updatePostDataCoords(emptySpot, none));
        assertFails("Internal_error_JNI", SPOT, null, "", () -> PostSpotDiagramMaker.getAnnotationAverage(emptySpot, null, 0));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostSpotDiagramMaker.getAnnotationMinMax(none, 0, 0));
        makings().forEach(making -> {
            CPointer h = maker(making.cleanupWS());
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> making.initWS().accept(h, none));
            assertEquals(0, h.peer);
        });
        assertEquals(List.of(), lines());

        makings().forEach(making -> making.initWS().accept(maker(making.cleanupWS()), emptied));
        PostAberrationMaker.zernikeInterp(args.aberration(), emptied, 1, 2, null, null);
        PostAberrationMaker.copyZernikeCoeffs(args.aberration(), emptied);
        PostSpotDiagramMaker.updatePostDataCoords(args.spot(), emptied);
        List<String> expected = new ArrayList<>();
        makings().forEach(making -> expected.add(making.constructor().replace("%d", "null")));
        expected.add(args.line("PostAberrationMaker::zernikeInterp(%A, null, 1, 2, \"\", [0:])"));
        expected.add(args.line("PostAberrationMaker::copyZernikeCoeffs(%A, null)"));
        expected.add(args.line("PostSpotDiagramMaker::updatePostDataCoords(%S, null)"));
        assertEquals(expected, lines());
    }

    @ParameterizedTest(name = "flag {0}")
    @ValueSource(ints = {0, 1, 2, 255})
    void theBooleansOfInitWSAreTrueForEveryNonZeroByte(int flag) {
        CPointer d = newSet(1, 1);
        String set = PostFixture.token(d);
        StubLog.clear();
        PostFixture.initSpotWithFlag(maker(PostSpotDiagramMaker::cleanupWS), maker(PostSpotDiagramMaker::cleanupWS), d, flag);
        String shown = flag != 0 ? "true" : "false";
        assertEquals(List.of("PostSpotDiagramMaker::PostSpotDiagramMaker(" + set + ", [0:], 1, 2, 0.5, 0.5, 0.5, 0.5, " + shown
                + ", " + shown + ")",
                "PostSpotDiagramMaker::PostSpotDiagramMaker(" + set + ", 0.5, 0.5, 0.5, 0.5, " + shown + ", " + shown + ")"),
                lines());
    }
}
