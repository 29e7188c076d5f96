package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.ODBppNativeUtil;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Runs with an empty directory on the library path (TQODBPP_LATE_DIR) and the library to put there
 * (TQODBPP_STUB), which appends its first text as a line to the file named by the second.
 */
class OdbppLoadingTest extends NativeLayerTest {
    @TempDir
    Path work;

    @Test
    void theLibraryIsOpenedOnceItCanBeFoundAndThenServesEveryThread() throws Exception {
        Path library = Path.of(System.getenv("TQODBPP_LATE_DIR"), "libtqodbpp.so");
        Files.deleteIfExists(library);
        String out = work.resolve("out.txt").toString();
        for (int attempt = 0; attempt < 2; ++attempt) {
            VnNativeException.Level level = failure(() -> assertEquals(0, ODBppNativeUtil.unixDecompress("ab", out)));
            assertAll(() -> assertEquals("Failed_to_load_library", level.message),
                    () -> assertEquals("Library", level.parameters.get(0)[0]),
                    () -> assertEquals("libtqodbpp.so", level.parameters.get(0)[1]));
        }
        Files.copy(Path.of(System.getenv("TQODBPP_STUB")), library, StandardCopyOption.REPLACE_EXISTING);
        try {
            int threads = 8;
            CyclicBarrier start = new CyclicBarrier(threads);
            ExecutorService pool = Executors.newFixedThreadPool(threads);
            List<Future<Integer>> results = new ArrayList<>();
            for (int k = 0; k < threads; ++k) {
                results.add(pool.submit(() -> {
                    start.await();
                    return ODBppNativeUtil.unixDecompress("text", out);
                }));
            }
            for (Future<Integer> result : results) assertEquals(4, result.get());
            pool.shutdown();
            assertEquals(0, ODBppNativeUtil.unixDecompress(null, out));
            assertEquals(-1, ODBppNativeUtil.unixDecompress("ab", null), "the empty name cannot be opened");
            assertEquals(-1, ODBppNativeUtil.unixDecompress("ab", work.resolve("none/out.txt").toString()));
            List<String> lines = Files.readAllLines(Path.of(out));
            assertEquals(9, lines.size());
            assertEquals(8, lines.stream().filter("text"::equals).count());
            assertEquals("", lines.get(8));
        } finally {
            Files.deleteIfExists(library);
        }
    }
}
