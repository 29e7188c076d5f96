// A recording stand-in of the WebM wrapper library. Each write records its records, pulls every
// frame into a buffer of width x height x 4 bytes, calls the user callback once per frame with
// (index, count, 0, 0), writes a small text file at the output path and returns TQWEBM_RESULT
// (0 when unset).

#include "stubkit/recorder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {

// Handed to get_frame by value. The memory belongs to this library, and size is its length in
// bytes.
typedef struct {
    void* data;
    uint64_t size;
} webm_image_t;

// The pixels come through get_frame, which gets user_data back unchanged; frame_buffers is only
// tested for null.
typedef struct {
    void* frame_buffers;
    uint32_t frame_count;
    void* user_data;
    int (*get_frame)(unsigned int, webm_image_t, void*);
} webm_frame_source_t;

// The function pointer may be null, which skips the calls; the record itself must exist.
typedef struct {
    void* user_data;
    int (*callback)(unsigned int, unsigned int, unsigned int, unsigned int, void*);
} webm_callback_t;

typedef struct {
    int32_t id;
    int32_t value;
} webm_encoder_option_t;

// items has to hold count entries; a count of 0 or less reads none.
typedef struct {
    webm_encoder_option_t* items;
    int32_t count;
} webm_option_list_t;

typedef struct {
    int32_t mode, reserved1, reserved2, reserved3, bit_rate, bias_percent, min_section_percent, max_section_percent;
} webm_rate_control_t;

typedef struct {
    int32_t mode, min_distance, max_distance;
} webm_keyframe_config_t;

typedef struct {
    int32_t enabled;
    float values[6];
} webm_aux_values_t;

// Nine four-byte fields end at offset 36, and the pointers after them need a multiple of eight, so
// rate_control starts at 40. A field added or reordered here shifts the rest.
typedef struct {
    int32_t codec, passes, deadline, min_quantizer, max_quantizer, profile;
    uint32_t threads, lag_in_frames;
    int32_t cq_mode;
    webm_rate_control_t* rate_control;
    webm_option_list_t* options;
    webm_keyframe_config_t* keyframes;
    int32_t reserved, color_space;
    webm_aux_values_t* aux_values;
} webm_codec_config_t;

typedef struct {
    const char* file_name;
    int32_t width, height;
    float frame_rate;
    webm_frame_source_t* frames;
    webm_codec_config_t* codec_config;
    webm_callback_t* callback;
} webm_export_params_t;

}  // extern "C"

// The caller fills these records in memory, so a shifted field would be misread without any error.
// The assertions make such a change fail to compile; they assume eight-byte pointers.
static_assert(sizeof(webm_image_t) == 16 && offsetof(webm_image_t, size) == 8);
static_assert(sizeof(webm_frame_source_t) == 32 && offsetof(webm_frame_source_t, frame_count) == 8 &&
              offsetof(webm_frame_source_t, user_data) == 16 && offsetof(webm_frame_source_t, get_frame) == 24);
static_assert(sizeof(webm_callback_t) == 16 && offsetof(webm_callback_t, callback) == 8);
static_assert(sizeof(webm_encoder_option_t) == 8 && offsetof(webm_encoder_option_t, value) == 4);
static_assert(sizeof(webm_option_list_t) == 16 && offsetof(webm_option_list_t, count) == 8);
static_assert(sizeof(webm_rate_control_t) == 32 && offsetof(webm_rate_control_t, bit_rate) == 16 &&
              offsetof(webm_rate_control_t, bias_percent) == 20 &&
              offsetof(webm_rate_control_t, min_section_percent) == 24 &&
              offsetof(webm_rate_control_t, max_section_percent) == 28);
static_assert(sizeof(webm_keyframe_config_t) == 12 && offsetof(webm_keyframe_config_t, max_distance) == 8);
// One int and six floats, 4 + 24 bytes, with no padding at the end.
static_assert(sizeof(webm_aux_values_t) == 28 && offsetof(webm_aux_values_t, values) == 4);
static_assert(sizeof(webm_codec_config_t) == 80 && offsetof(webm_codec_config_t, passes) == 4 &&
              offsetof(webm_codec_config_t, deadline) == 8 && offsetof(webm_codec_config_t, min_quantizer) == 12 &&
              offsetof(webm_codec_config_t, max_quantizer) == 16 && offsetof(webm_codec_config_t, profile) == 20 &&
              offsetof(webm_codec_config_t, threads) == 24 && offsetof(webm_codec_config_t, lag_in_frames) == 28 &&
              offsetof(webm_codec_config_t, cq_mode) == 32 && offsetof(webm_codec_config_t, rate_control) == 40 &&
              offsetof(webm_codec_config_t, options) == 48 && offsetof(webm_codec_config_t, keyframes) == 56 &&
              offsetof(webm_codec_config_t, reserved) == 64 && offsetof(webm_codec_config_t, color_space) == 68 &&
              offsetof(webm_codec_config_t, aux_values) == 72);
// frame_rate ends at 20, and four bytes of padding bring frames to 24.
static_assert(sizeof(webm_export_params_t) == 48 && offsetof(webm_export_params_t, width) == 8 &&
              offsetof(webm_export_params_t, height) == 12 && offsetof(webm_export_params_t, frame_rate) == 16 &&
              offsetof(webm_export_params_t, frames) == 24 && offsetof(webm_export_params_t, codec_config) == 32 &&
              offsetof(webm_export_params_t, callback) == 40);

namespace {

// "id=value id=value ..." in list order.
std::string optionText(const webm_option_list_t& list)
{
    // Items {3, 1} and {7, 20} give "3=1 7=20"; an empty list gives an empty text.
    std::string text;
    for (int32_t i = 0; i < list.count; ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(list.items[i].id) + "=" + std::to_string(list.items[i].value);
    }
    return text;
}

// Two digits per byte, high half first, so 10 becomes "0a". The bytes are unsigned because a
// negative value would index before the digits.
std::string hexBytes(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Follows the nested pointers without testing them: frames, codec_config, callback, rate_control,
// keyframes, aux_values and options must all be set, and file_name must be a terminated text.
void recordRecords(const webm_export_params_t& p)
{
    const webm_frame_source_t& f = *p.frames;
    const webm_codec_config_t& c = *p.codec_config;
    // Pointers are recorded as booleans, since addresses change from run to run. Mind the sense:
    // true means null for frame_buffers, but present for user_data and the callback.
    tqstub::record("params", std::string(p.file_name), p.width, p.height, p.frame_rate, f.frame_count,
                   f.frame_buffers == nullptr, f.user_data != nullptr, p.callback->callback != nullptr);
    tqstub::record("codec", c.codec, c.passes, c.deadline, c.min_quantizer, c.max_quantizer, c.profile, c.threads,
                   c.lag_in_frames, c.cq_mode, c.reserved, c.color_space);
    const webm_rate_control_t& r = *c.rate_control;
    tqstub::record("rate", r.mode, r.reserved1, r.reserved2, r.reserved3, r.bit_rate, r.bias_percent,
                   r.min_section_percent, r.max_section_percent);
    const webm_keyframe_config_t& k = *c.keyframes;
    tqstub::record("keyframes", k.mode, k.min_distance, k.max_distance);
    const webm_aux_values_t& a = *c.aux_values;
    tqstub::record("aux", a.enabled, a.values[0], a.values[1], a.values[2], a.values[3], a.values[4], a.values[5]);
    tqstub::record("options", optionText(*c.options));
}

// Each frame as its answer and its first and last pixel's bytes.
void pullFrames(const webm_export_params_t& p)
{
    const webm_frame_source_t& f = *p.frames;
    // Widened before multiplying, so that large dimensions do not overflow 32 bits. A 2 x 3 frame
    // takes 24 bytes.
    const std::size_t size = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
    // One buffer serves all frames and starts as zeros. A get_frame that writes nothing therefore
    // shows the bytes of the frame before it.
    std::vector<unsigned char> buffer(size);
    for (uint32_t i = 0; i < f.frame_count; ++i) {
        // The answer is recorded but not acted upon: any value lets the loop go on.
        const int answer = f.get_frame(i, webm_image_t{buffer.data(), size}, f.user_data);
        // Needs at least one pixel. For 24 bytes the last pixel is bytes 20 to 23; in a one-pixel
        // frame both texts are the same.
        tqstub::record("frame", i, answer, hexBytes(buffer.data(), 4), hexBytes(buffer.data() + size - 4, 4));
        // Runs right after its own frame is pulled, with an index from 0 to frame_count - 1. Its
        // result is recorded and does not stop the export.
        if (p.callback->callback != nullptr)
            tqstub::record("callback", i, p.callback->callback(i, f.frame_count, 0, 0, p.callback->user_data));
    }
}

}  // namespace

// Records the parameters before the first call back into the caller, so they stand in the record
// ahead of the frames. The output file comes last, after all frames.
extern "C" __attribute__((visibility("default"))) int export_webm_animation(webm_export_params_t* params)
{
    recordRecords(*params);
    pullFrames(*params);
    // An existing file is replaced. If the path cannot be opened, the file is skipped and the
    // result stays the same.
    if (FILE* out = std::fopen(params->file_name, "w")) {
        std::fputs("tqwebm stand-in video\n", out);
        std::fclose(out);
    }
    // Read on each export, after the work is done, so a non-zero result still comes with recorded
    // frames and a file. Text that is no number gives 0.
    const char* result = std::getenv("TQWEBM_RESULT");
    return result != nullptr ? std::atoi(result) : 0;
}

#ifndef TQWEBM_WITHOUT_FLAG
// Keeps no state: the flag is recorded and does not influence an export. With TQWEBM_WITHOUT_FLAG
// defined, the library lacks this entry.
extern "C" __attribute__((visibility("default"))) void set_webm_flag(int flag) { tqstub::record("set_webm_flag", flag); }
#endif
