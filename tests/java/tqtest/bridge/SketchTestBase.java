package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.DrawEditManagerStateJNI;
import com.tolvex.nativejni.data.DrawEditManagerUpdateDataJNI;
import com.tolvex.nativejni.data.FreeDrawEditGenericRepJNI;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;

/** Sketch states, update records and generic representations, freed after each test. */
abstract class SketchTestBase extends GeomTestBase {
    private final List<CPointer> states = new ArrayList<>();
    private final List<CPointer> records = new ArrayList<>();
    private final List<CPointer> reps = new ArrayList<>();

    @AfterEach
    void freeSketchHandles() {
        states.forEach(DrawEditManagerStateJNI::cleanupWS);
        records.forEach(DrawEditManagerUpdateDataJNI::cleanupWS);
        reps.forEach(FreeDrawEditGenericRepJNI::cleanupWS);
    }

    CPointer state() {
        CPointer handle = new CPointer();
        DrawEditManagerStateJNI.create(handle);
        states.add(handle);
        return handle;
    }

    /** A handle of a new free-drawing record. */
    CPointer record() {
        CPointer handle = new CPointer();
        DrawEditManagerUpdateDataJNI.create(handle);
        records.add(handle);
        return handle;
    }

    CPointer rep() {
        CPointer handle = new CPointer();
        FreeDrawEditGenericRepJNI.create(handle);
        reps.add(handle);
        return handle;
    }

    /** A new record filled and stamped by the state, which has no handler. */
    CPointer event(CPointer state) {
        CPointer handle = record();
        assertEquals(-1, DrawEditManagerStateJNI.getEventData(state, handle));
        return handle;
    }

    /** A record handle left without record by a handler that had none to give. */
    CPointer emptied() {
        CPointer state = state();
        SketchFixture.installHandler(state, "none");
        CPointer handle = record();
        assertEquals(-1, DrawEditManagerStateJNI.getEventData(state, handle));
        return handle;
    }
}
