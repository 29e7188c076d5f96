package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** Base of the post data entries' tests: an empty call log per test and data sets freed after it. */
abstract class PostTest extends NativeLayerTest {
    private final List<CPointer> handles = new ArrayList<>();

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        for (CPointer handle : handles) {
            PostData.cleanupWS(handle);
        }
    }

    /** A handle freed after the test. */
    CPointer handle() {
        CPointer handle = new CPointer();
        handles.add(handle);
        return handle;
    }

    /** A new data set made by initWS(a, b). */
    CPointer newSet(int a, int b) {
        CPointer handle = handle();
        PostData.initWS(handle, a, b);
        return handle;
    }

    /** A new data set with the members. */
    CPointer set(double[][] p, int[][] t, double[][] d, int[] grouping, int[] elind) {
        CPointer handle = newSet(0, 0);
        PostFixture.fill(handle, p, t, d, grouping, elind);
        return handle;
    }

    /** The template with each token name of the map replaced by its token. */
    static String withTokens(String template, Map<String, String> tokens) {
        String line = template;
        for (Map.Entry<String, String> token : tokens.entrySet()) {
            line = line.replace(token.getKey(), token.getValue());
        }
        return line;
    }

    static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }
}
