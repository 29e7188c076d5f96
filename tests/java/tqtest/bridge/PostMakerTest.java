package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.server.VnRunnable;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;

/** Base of the makers' tests: maker, fixture object and run handles freed after each test. */
abstract class PostMakerTest extends PostTest {
    final Object runnable = new Object();
    private final List<Runnable> cleanups = new ArrayList<>();
    private final Map<CPointer, String> objects = new LinkedHashMap<>();

    @AfterEach
    void freeMakersAndObjects() {
        cleanups.forEach(Runnable::run);
        objects.forEach(PostFixture::freeObject);
    }

    /** An empty maker handle that cleanupWS frees after the test. */
    CPointer maker(Consumer<CPointer> cleanupWS) {
        CPointer handle = new CPointer();
        cleanups.add(() -> cleanupWS.accept(handle));
        return handle;
    }

    /** A handle holding a new object of the fixture's kind, or an empty pointer of it. */
    CPointer object(String kind, boolean empty) {
        CPointer handle = new CPointer();
        PostFixture.newObject(handle, kind, empty);
        objects.put(handle, kind);
        return handle;
    }

    /** A run handle holding a started run. */
    CPointer runHandle() {
        CPointer handle = new CPointer();
        VnRunnable.createRunInfo(handle);
        VnRunnable.initRun(handle, false, false);
        cleanups.add(() -> VnRunnable.cleanupWS(handle));
        return handle;
    }

    /** A data set whose workspace holds an empty pointer. */
    CPointer emptiedSet() {
        CPointer data = newSet(0, 0);
        PostData.cleanupWSPtr(data);
        return data;
    }

    /** The recorder's token of the object behind a handle of the kind. */
    static String token(CPointer handle, String kind) {
        return PostFixture.objectOf(handle, kind).split(" ")[0];
    }

    /** The first argument of a recorded line. */
    static String firstArgument(String line) {
        int open = line.indexOf('(');
        int end = line.indexOf(',', open);
        return line.substring(open + 1, end < 0 ? line.length() - 1 : end);
    }
}
