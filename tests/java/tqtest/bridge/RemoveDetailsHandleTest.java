package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.AutomaticVirtualProcessJNI;
import com.tolvex.nativejni.util.Prop;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The natives of the automatic remove-details process handle. */
class RemoveDetailsHandleTest extends GeomTestBase {
    private static final String SOURCE = "automaticvirtualprocessjni";

    private final List<CPointer> processes = new ArrayList<>();
    private final List<CPointer> carriers = new ArrayList<>();
    private final List<CPointer> geomCarriers = new ArrayList<>();

    @BeforeAll
    static void startApplication() {
        GeomFixture.startApplication();
    }

    @AfterEach
    void freeProcessesAndCarriers() {
        processes.forEach(AutomaticVirtualProcessJNI::cleanupWS);
        carriers.forEach(c -> RemoveDetailsFixture.cleanupCarrier(c, false));
        geomCarriers.forEach(c -> RemoveDetailsFixture.cleanupCarrier(c, true));
    }

    private CPointer processHandle() {
        CPointer handle = new CPointer();
        processes.add(handle);
        return handle;
    }

    private CPointer emptyProcess() {
        CPointer handle = processHandle();
        AutomaticVirtualProcessJNI.init(handle);
        return handle;
    }

    /** A base-carrier handle holding a carrier drawn in sdim, none for 0. */
    private CPointer carrier(int sdim) {
        CPointer handle = new CPointer();
        carriers.add(handle);
        RemoveDetailsFixture.newCarrier(handle, sdim);
        return handle;
    }

    private CPointer geomCarrier3D() {
        CPointer handle = new CPointer();
        geomCarriers.add(handle);
        RemoveDetailsFixture.newGeomCarrier3D(handle);
        return handle;
    }

    /** The sizes as the Java side gives them. */
    private CPointer sizes(double maxRel, double maxAbs) {
        CPointer handle = prop();
        Prop.init(handle, "maxrelsize", maxRel);
        Prop.init(handle, "maxabssize", maxAbs);
        Prop.init(handle, "contangletol", 0.2);
        return handle;
    }

    @Test
    void aNewProcessHasRemovedNothingAndNoNextStep() {
        CPointer process = emptyProcess();
        String[][] info = AutomaticVirtualProcessJNI.getRemovedDetailsInfo(process);
        assertEquals(String[][].class, info.getClass());
        assertEquals(0, info.length);
        assertEquals(-1, AutomaticVirtualProcessJNI.getNextRenderLevel(process));
        assertFalse(AutomaticVirtualProcessJNI.anyDetailFound(process));
    }

    @Test
    void theCarrierIsTakenForTheAcceptedLevelsOnly() {
        CPointer process = emptyProcess();
        CPointer kept = carrier(3);
        for (int level : new int[] {-1, 0, 13}) {
            AutomaticVirtualProcessJNI.setRenderGeom(process, kept, level);
            assertEquals(1, RemoveDetailsFixture.otherCarrierOwners(kept));
        }
        CPointer refused = carrier(3);
        assertFails("Internal_error_remove_details", "automaticvirtualprocess", null, "",
                () -> AutomaticVirtualProcessJNI.setRenderGeom(process, refused, 5));
        assertEquals(1, RemoveDetailsFixture.otherCarrierOwners(kept));
        assertEquals(0, RemoveDetailsFixture.otherCarrierOwners(refused));

        CPointer typed = geomCarrier3D();
        AutomaticVirtualProcessJNI.setRenderGeom(process, typed, 0);
        assertEquals(1, RemoveDetailsFixture.otherCarrierOwners(typed));
        assertEquals(0, RemoveDetailsFixture.otherCarrierOwners(kept));
    }

    @Test
    void aCarrierHandleWithoutA3dCarrierIsRefusedAndTheEarlierOneKept() {
        CPointer process = emptyProcess();
        CPointer kept = carrier(3);
        AutomaticVirtualProcessJNI.setRenderGeom(process, kept, 0);
        for (CPointer wrong : new CPointer[] {carrier(1), carrier(2), carrier(0)}) {
            assertFails("Internal_error_JNI", SOURCE, null, "",
                    () -> AutomaticVirtualProcessJNI.setRenderGeom(process, wrong, 0));
            assertEquals(1, RemoveDetailsFixture.otherCarrierOwners(kept));
        }
        CPointer block = geometry(GeomFixture.BLOCK);
        assertFails("Internal_error_JNI", SOURCE, null, "",
                () -> AutomaticVirtualProcessJNI.setRenderGeom(process, block, 0));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> AutomaticVirtualProcessJNI.setRenderGeom(process, prop(), 0));
    }

    @Test
    void aProcessForAGeometryKeepsItsSizes() {
        CPointer block = geometry(GeomFixture.VIRTUAL_BLOCK);
        CPointer process = processHandle();
        AutomaticVirtualProcessJNI.initWithGeomProp(process, block, block, sizes(0.01, 0));
        assertEquals(0.01, AutomaticVirtualProcessJNI.getMaxRelSize(process));
        assertTrue(AutomaticVirtualProcessJNI.getMaxAbsSize(process) > 0);
        assertFalse(AutomaticVirtualProcessJNI.anyDetailFound(process));
        assertEquals(0, AutomaticVirtualProcessJNI.getRemovedDetailsInfo(process).length);
    }

    @Test
    void aRefusedProcessLeavesTheResultAsItWas() {
        CPointer block = geometry(GeomFixture.VIRTUAL_BLOCK);
        CPointer result = processHandle();
        assertFails("The_specified_maximum_detail_size_is_too_large", "automaticvirtualprocess", null, "",
                () -> AutomaticVirtualProcessJNI.initWithGeomProp(result, block, block, sizes(0, 10)));
        assertEquals(0, result.peer);

        CPointer held = emptyProcess();
        String token = RemoveDetailsFixture.processToken(held);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> AutomaticVirtualProcessJNI.initWithGeomProp(held, block, block, sizes(0, 0)));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> AutomaticVirtualProcessJNI.init(held));
        assertEquals(token, RemoveDetailsFixture.processToken(held));
    }

    @Test
    void emptyInputsAreRefusedBeforeTheProcessIsMade() {
        CPointer block = geometry(GeomFixture.VIRTUAL_BLOCK);
        CPointer empty = geometry(GeomFixture.EMPTY);
        CPointer none = new CPointer();
        CPointer result = processHandle();
        CPointer[][] emptyOrOfOtherKind = {{empty, block, prop()}, {block, empty, prop()}, {block, carrier(3), prop()}};
        for (CPointer[] inputs : emptyOrOfOtherKind) {
            assertFails("Internal_error_JNI", SOURCE, null, "",
                    () -> AutomaticVirtualProcessJNI.initWithGeomProp(result, inputs[0], inputs[1], inputs[2]));
        }
        CPointer[][] withoutWorkspace = {{none, block, prop()}, {block, none, prop()}, {block, block, none}};
        for (CPointer[] inputs : withoutWorkspace) {
            assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> AutomaticVirtualProcessJNI.initWithGeomProp(result, inputs[0], inputs[1], inputs[2]));
        }
        assertEquals(0, result.peer);
    }

    @Test
    void handlesWithoutObjectAreRefused() {
        CPointer none = new CPointer();
        List<Executable> calls = List.of(() -> AutomaticVirtualProcessJNI.getNextRenderLevel(none),
                () -> AutomaticVirtualProcessJNI.getMaxRelSize(none),
                () -> AutomaticVirtualProcessJNI.getMaxAbsSize(none),
                () -> AutomaticVirtualProcessJNI.anyDetailFound(none),
                () -> AutomaticVirtualProcessJNI.getRemovedDetailsInfo(none),
                () -> AutomaticVirtualProcessJNI.setRenderGeom(none, carrier(3), 0),
                () -> AutomaticVirtualProcessJNI.setRenderGeom(emptyProcess(), none, 0));
        for (Executable call : calls) assertFails("Internal_error_JNI", "vnjutil", null, "", call);
    }

    @Test
    void cleanupTwiceIsHarmless() {
        CPointer process = emptyProcess();
        AutomaticVirtualProcessJNI.cleanupWS(process);
        assertEquals(0, process.peer);
        AutomaticVirtualProcessJNI.cleanupWS(process);
        assertEquals(0, process.peer);
    }

    @Test
    void aProcessStoredInAPropertySetComesBackAsTheSameObject() {
        CPointer process = emptyProcess();
        CPointer set = prop();
        Prop.initAutomaticVirtualProcess(set, "virtopprocess", process);
        Prop.check(set, "virtopprocess", false);
        CPointer fetched = emptyProcess();
        Prop.getAutomaticVirtualProcess(set, "virtopprocess", fetched);
        assertEquals(RemoveDetailsFixture.processToken(process), RemoveDetailsFixture.processToken(fetched));
    }
}
