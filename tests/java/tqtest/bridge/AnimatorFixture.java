package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** The animator and the run behind handles, read past the bridge, and entries called from native code. */
final class AnimatorFixture {
    static {
        System.loadLibrary("tqanimatorfixture");
    }

    private AnimatorFixture() {}

    /** The recorder's token of the handle's animator. */
    static native String token(CPointer animator);

    /** The compressor index the handle's animator keeps. */
    static native int compressorOf(CPointer animator);

    /** The recorder's token of the run behind a run handle. */
    static native String runToken(CPointer run);

    /**
     * getAVIQualityFactor and getAVICompressors called from native code: {the factor, 1 if an exception was left
     * pending, 1 if the compressors were null, 1 if an exception was left pending}.
     */
    static native double[] results(CPointer animator);
}
