/*
 * Writes a list of image files as the frames of one WebM animation, through an exporter function
 * that is looked up at run time. A write checks its input, turns WebmOptions into C records that
 * point at one another, and hands them over in one call. The exporter gets a callback that leads
 * back to the writer, which produces a frame from the path at the requested index. The order of
 * filling matters, since the encoder options are derived from the codec record and can change it.
 * The numeric result ends as a log line and a bool.
 */
#include "tqutil/webmanimationwriter.h"

#include "tqutil/availablethreads.h"
#include "tqutil/errorlog.h"
#include "tqutil/imagereader.h"
#include "tqutil/ustring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vnutil {

using namespace vnbase;

namespace {

constexpr const char* source = "webmanimationwriter";
const ModuleErrorLogger logger(getUtilModuleId(), 0);

constexpr int frameFailed = 10;

// The bounds compare as unsigned 32-bit numbers: a negative value counts as above any bound.
std::uint32_t clampUnsigned(std::int32_t value, std::uint32_t low, std::uint32_t high)
{
    // With bounds 0 and 25, a value of 30 gives 25, and -1 gives 25 too, since it compares as
    // 4294967295.
    return std::min(std::max(static_cast<std::uint32_t>(value), low), high);
}

// Toward zero to 64 bits, keeping the low 32; a value beyond 64 bits, or NaN, gives 0 as the
// processor's conversion does.
std::int32_t truncated(double x)
{
    constexpr double limit = 9223372036854775808.0;
    // The negated test also catches NaN, for which both comparisons are false. Without it the cast
    // to 64 bits would be undefined for such values.
    if (!(x > -limit && x < limit))
        return 0;
    // The unsigned steps drop the high half by modular arithmetic: 4294967301.0 gives 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x))));
}

// clamp(trunc((1 - x) * scale), 0, scale), with 1 - x in double precision.
std::int32_t inverseScaled(float x, int scale)
{
    // For x = 0.75 and scale 15, 0.25 * 15 = 3.75 gives 3, so a higher setting yields a smaller
    // control value.
    return static_cast<std::int32_t>(
        clampUnsigned(truncated((1.0 - static_cast<double>(x)) * scale), 0, static_cast<std::uint32_t>(scale)));
}

// The records of one write, all on the writer's stack.
struct ExportRecords {
    webm_frame_source_t frames{};
    webm_callback_t callback{};
    webm_rate_control_t rateControl{};
    webm_keyframe_config_t keyframes{};
    webm_aux_values_t aux{};
    webm_option_list_t optionList{};
    webm_codec_config_t codec{};
    // Points into the other members and is what the exporter receives, so the whole struct must
    // stay in place until the export call returns.
    webm_export_params_t params{};
    std::vector<webm_encoder_option_t> options;
};

// Replaces unknown settings with defaults instead of refusing them; a codec name other than "vp8"
// selects the VP9 branch. encoderOptions reads the result, so this runs first.
void fillCodec(const WebmOptions& o, webm_codec_config_t& c)
{
    const bool vp9 = o.codec != "vp8";
    c.codec = vp9 ? 1 : 0;
    c.passes = o.passes == 1 ? 1 : 2;
    c.deadline = o.deadline == 0 || o.deadline == 1 ? o.deadline : 2;
    const bool losslessVp9 = vp9 && o.lossless == 1;
    // Lossless VP9 pins both ends of the range to 0, which later forces the constrained quality
    // level to 0 as well.
    c.min_quantizer = losslessVp9 ? 0 : 4;
    c.max_quantizer = losslessVp9 ? 0 : 63;
    c.profile = o.profile >= 0 && o.profile <= 3 ? o.profile : (vp9 ? 1 : 0);
    // Only -1 asks for the machine's thread count; 0 and other negatives become 1 here, before the
    // unsigned clamp could turn them into 32.
    std::int32_t threads = o.threads == -1 ? MAXAVAILABLETHREADS() : std::max(o.threads, 1);
    c.threads = clampUnsigned(threads, 1, 32);
    c.lag_in_frames = c.passes == 2 ? clampUnsigned(o.lagInFrames, 0, 25) : 0;
    const bool constrainedQuality = o.rateControl == 2;
    c.cq_mode = constrainedQuality ? 2 : 0;
    c.reserved = 0;
    // An out-of-range choice falls back by codec and width: VP9 at 640 wide gets 1, at 1280 wide
    // 3, and VP8 gets 0.
    if (o.colorSpace >= 0 && o.colorSpace <= 3)
        c.color_space = o.colorSpace;
    else
        c.color_space = !vp9 ? 0 : (o.width < 700 ? 1 : 3);
}

void fillSideRecords(const WebmOptions& o, ExportRecords& r)
{
    const bool rateModeKnown = o.rateControl >= 0 && o.rateControl <= 2;
    r.rateControl = {rateModeKnown ? o.rateControl : 0, 0, 0, 0, o.bitRate,
                     static_cast<std::int32_t>(clampUnsigned(o.biasPercent, 0, 100)), 0, 400};
    r.keyframes = {o.autoKeyframes == 1 ? 1 : 0, 0, 128};
    // One positive value is enough to set the flag; each value is then stored next to its half.
    const bool anyAux = o.auxValue1 > 0 || o.auxValue2 > 0 || o.auxValue3 > 0;
    r.aux = {anyAux ? 1 : 0,
             {o.auxValue1, o.auxValue1 * 0.5f, o.auxValue2, o.auxValue2 * 0.5f, o.auxValue3, o.auxValue3 * 0.5f}};
}

// The encoder controls in their fixed order; may lower the configuration's thread count.
std::vector<webm_encoder_option_t> encoderOptions(const WebmOptions& o, webm_codec_config_t& c)
{
    // Taken from the filled record, not from the option string, so both places agree on the codec.
    const bool vp9 = c.codec == 1;
    std::vector<webm_encoder_option_t> list;
    const auto add = [&list](std::int32_t id, std::int32_t value) { list.push_back({id, value}); };
    if (o.autoAltRef == 1)
        add(14, 1);
    // With deadline 2 neither branch applies and control 13 is left out of the list.
    if (c.deadline == 0)
        add(13, inverseScaled(o.quality, 15));
    else if (c.deadline == 1)
        add(13, inverseScaled(o.quality, 5));
    if (vp9) {
        add(45, c.color_space == 0 || c.color_space == 1 ? 1 : 2);
        add(50, c.color_space == 1 || c.color_space == 3 ? 1 : 0);
    }
    if (c.cq_mode == 2)
        add(25, static_cast<std::int32_t>(clampUnsigned(o.cqLevel, static_cast<std::uint32_t>(c.min_quantizer),
                                                        static_cast<std::uint32_t>(c.max_quantizer))));
    if (vp9) {
        add(32, static_cast<std::int32_t>(clampUnsigned(o.lossless, 0, 1)));
        if (c.threads >= 2) {
            // Without a given count, the base-2 logarithm of the threads is used, limited by the
            // width. Six threads at width 1920 give 2.58, cut to 2, within 0 to 7.
            const std::int32_t wanted =
                o.tileColumns >= 0 ? o.tileColumns : truncated(std::log(static_cast<double>(c.threads)) / std::log(2.0));
            const std::uint32_t columns = clampUnsigned(wanted, static_cast<std::uint32_t>(o.width >> 12),
                                                        static_cast<std::uint32_t>(o.width >> 8));
            add(33, static_cast<std::int32_t>(columns));
            // Threads beyond two to the power of the column value are dropped: six threads with
            // value 2 become 4. The test against 32 comes first because shifting a 32-bit number
            // that far is undefined.
            if (columns < 32 && (std::uint32_t{1} << columns) < c.threads)
                c.threads = std::uint32_t{1} << columns;
        }
        std::int32_t parallel = o.frameParallel;
        // Runs after the thread count may have been lowered: a width of 200 allows only column
        // value 0, leaving one thread, so the automatic choice is 0.
        if (parallel == -1)
            parallel = c.threads > 1 ? 1 : 0;
        else if (parallel < 0)
            parallel = 0;
        add(35, static_cast<std::int32_t>(clampUnsigned(parallel, 0, 1)));
    }
    add(16, inverseScaled(o.sharpness, 7));
    if (vp9)
        add(38, o.noiseSensitivity == 1 ? 1 : 0);
    else
        add(15, static_cast<std::uint32_t>(o.noiseSensitivity) <= 4 ? o.noiseSensitivity : 0);
    return list;
}

// The exporter's way back to the writer, which writeImpl stored as user data. Exceptions become a
// failure code, because one leaving a noexcept function would end the process.
int frameCallback(unsigned int index, webm_image_t buffer, void* userData) noexcept
{
    if (userData == nullptr)
        return frameFailed;
    try {
        return static_cast<const WebmAnimationWriter*>(userData)->getFrame(index, buffer) ? 0 : frameFailed;
    } catch (...) {
        return frameFailed;
    }
}

// The user data is the address of a callback variable, not the callback itself. An empty callback
// reports 0, an exception 1.
int userCallbackAdapter(unsigned int a, unsigned int b, unsigned int c, unsigned int d, void* userData) noexcept
{
    const auto* slot = static_cast<const WebmAnimationWriter::UserCallback*>(userData);
    if (slot == nullptr || *slot == nullptr)
        return 0;
    try {
        return (*slot)(a, b, c, d);
    } catch (...) {
        return 1;
    }
}

// Null means there is nothing to log. That covers result 1 too, although writeImpl returns true
// only for 0.
const char* resultText(int result)
{
    switch (result) {
    case 0:
    case 1:
        return nullptr;
    case 2:
        return "Webm animation export failed due to invalid input.";
    case 3:
        return "Webm animation export memory allocation failure.";
    case 4:
        return "Webm animation export failed to cleanup encoder context properly.";
    case 5:
        return "Webm animation export encoder config error.";
    case 6:
        return "Webm animation export encoder control option error.";
    case 7:
        return "Webm animation export file error.";
    case 8:
        return "Webm animation export LibVpx error.";
    case 9:
        return "Webm animation export LibWebm error.";
    default:
        return "Webm animation export unknown error.";
    }
}

void logResult(int result)
{
    const char* text = resultText(result);
    ErrorLog* log = ErrorLog::getInstance();
    if (text != nullptr && log->isReporting(ErrorLog::error, logger))
        log->log(ErrorLog::error, logger, source, __LINE__, "%s", text);
}

}  // namespace

WebmAnimationWriter::WebmAnimationWriter(const std::vector<std::string>& paths) : m_paths(paths) {}

bool WebmAnimationWriter::write(const WebmOptions& options) const { return writeImpl(options, nullptr, nullptr); }

bool WebmAnimationWriter::write(const WebmOptions& options, UserCallback callback) const
{
    // This local copy gives the adapter an address to read the callback from, and it lives until
    // writeImpl returns.
    UserCallback slot = callback;
    return writeImpl(options, &slot, &userCallbackAdapter);
}

bool WebmAnimationWriter::writeImpl(const WebmOptions& options, void* userData, webm_user_callback_t callback) const
{
    // Input refused by these checks returns false without a log entry and before the exporter
    // library is loaded.
    if (m_paths.size() < 2)
        return false;
    std::string fileName;
    if (options.fileName == nullptr || options.fileName->getCodeUnitCount() == 0 ||
        !options.fileName->getUtf8Str(fileName))
        return false;
    // Writing the rate test as a negation refuses NaN along with zero and negative rates.
    if (options.width <= 0 || options.height <= 0 || !(options.frameRate > 0))
        return false;

    ExportRecords r;
    // The cast only fits the record's untyped pointer; frameCallback turns it back into a pointer
    // to const.
    r.frames = {nullptr, static_cast<std::uint32_t>(m_paths.size()), const_cast<WebmAnimationWriter*>(this),
                &frameCallback};
    r.callback = {userData, callback};
    fillCodec(options, r.codec);
    fillSideRecords(options, r);
    // Needs the finished codec record and may still lower its thread count, so it comes after
    // fillCodec and before the export.
    r.options = encoderOptions(options, r.codec);
    r.codec.rate_control = &r.rateControl;
    r.codec.options = &r.optionList;
    r.codec.keyframes = &r.keyframes;
    r.codec.aux_values = &r.aux;
    r.params = {fileName.c_str(), options.width, options.height, options.frameRate, &r.frames, &r.codec, &r.callback};

    // The first use may load the library here, and a loading error leaves as an exception rather
    // than as false.
    const WebmCoreLoader::Functions functions = WebmCoreLoader::getFunctions(WebmCoreLoader::getInstance());
    // The list borrows the vector's storage, so no option may be added after this line.
    r.optionList = {r.options.data(), static_cast<std::int32_t>(r.options.size())};
    const int result = functions.exportWebmAnimation(&r.params);
    logResult(result);
    return result == 0;
}

bool WebmAnimationWriter::getFrame(unsigned int index, webm_image_t buffer) const
{
    // The index and buffer come from the exporter, so they are checked before the path is looked
    // up.
    if (index >= m_paths.size() || buffer.data == nullptr || buffer.size == 0)
        return false;
    return createImage(m_paths[index], buffer.data, buffer.size);
}

}  // namespace vnutil
