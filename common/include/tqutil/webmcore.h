#pragma once

// The records of the WebM wrapper library "libtqwebm.so" and the process-wide loader that opens
// it at run time. The records' x86-64 layouts are binding on both sides.

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vnbase {

class VnLib;

struct webm_image_t {
    void* data;
    std::uint64_t size;
};

// Answers 0 when the frame went into the buffer, 10 when it did not.
using webm_get_frame_t = int (*)(unsigned int index, webm_image_t buffer, void* userData);
using webm_user_callback_t = int (*)(unsigned int, unsigned int, unsigned int, unsigned int, void* userData);

struct webm_frame_source_t {
    void* frame_buffers;
    std::uint32_t frame_count;
    void* user_data;
    webm_get_frame_t get_frame;
};

struct webm_callback_t {
    void* user_data;
    webm_user_callback_t callback;
};

struct webm_encoder_option_t {
    std::int32_t id;
    std::int32_t value;
};

struct webm_option_list_t {
    webm_encoder_option_t* items;
    std::int32_t count;
};

struct webm_rate_control_t {
    std::int32_t mode;
    std::int32_t reserved1;
    std::int32_t reserved2;
    std::int32_t reserved3;
    std::int32_t bit_rate;
    std::int32_t bias_percent;
    std::int32_t min_section_percent;
    std::int32_t max_section_percent;
};

struct webm_keyframe_config_t {
    std::int32_t mode;
    std::int32_t min_distance;
    std::int32_t max_distance;
};

struct webm_aux_values_t {
    std::int32_t enabled;
    float values[6];
};

struct webm_codec_config_t {
    std::int32_t codec;
    std::int32_t passes;
    std::int32_t deadline;
    std::int32_t min_quantizer;
    std::int32_t max_quantizer;
    std::int32_t profile;
    std::uint32_t threads;
    std::uint32_t lag_in_frames;
    std::int32_t cq_mode;
    webm_rate_control_t* rate_control;
    webm_option_list_t* options;
    webm_keyframe_config_t* keyframes;
    std::int32_t reserved;
    std::int32_t color_space;
    webm_aux_values_t* aux_values;
};

struct webm_export_params_t {
    const char* file_name;
    std::int32_t width;
    std::int32_t height;
    float frame_rate;
    webm_frame_source_t* frames;
    webm_codec_config_t* codec_config;
    webm_callback_t* callback;
};

static_assert(sizeof(webm_image_t) == 16 && offsetof(webm_image_t, data) == 0 && offsetof(webm_image_t, size) == 8);
static_assert(sizeof(webm_frame_source_t) == 32 && offsetof(webm_frame_source_t, frame_buffers) == 0 &&
              offsetof(webm_frame_source_t, frame_count) == 8 && offsetof(webm_frame_source_t, user_data) == 16 &&
              offsetof(webm_frame_source_t, get_frame) == 24);
static_assert(sizeof(webm_callback_t) == 16 && offsetof(webm_callback_t, user_data) == 0 &&
              offsetof(webm_callback_t, callback) == 8);
static_assert(sizeof(webm_encoder_option_t) == 8 && offsetof(webm_encoder_option_t, id) == 0 &&
              offsetof(webm_encoder_option_t, value) == 4);
static_assert(sizeof(webm_option_list_t) == 16 && offsetof(webm_option_list_t, items) == 0 &&
              offsetof(webm_option_list_t, count) == 8);
static_assert(sizeof(webm_rate_control_t) == 32 && offsetof(webm_rate_control_t, mode) == 0 &&
              offsetof(webm_rate_control_t, reserved1) == 4 && offsetof(webm_rate_control_t, reserved2) == 8 &&
              offsetof(webm_rate_control_t, reserved3) == 12 && offsetof(webm_rate_control_t, bit_rate) == 16 &&
              offsetof(webm_rate_control_t, bias_percent) == 20 &&
              offsetof(webm_rate_control_t, min_section_percent) == 24 &&
              offsetof(webm_rate_control_t, max_section_percent) == 28);
static_assert(sizeof(webm_keyframe_config_t) == 12 && offsetof(webm_keyframe_config_t, mode) == 0 &&
              offsetof(webm_keyframe_config_t, min_distance) == 4 &&
              offsetof(webm_keyframe_config_t, max_distance) == 8);
static_assert(sizeof(webm_aux_values_t) == 28 && offsetof(webm_aux_values_t, enabled) == 0 &&
              offsetof(webm_aux_values_t, values) == 4);
static_assert(sizeof(webm_codec_config_t) == 80 && offsetof(webm_codec_config_t, codec) == 0 &&
              offsetof(webm_codec_config_t, passes) == 4 && offsetof(webm_codec_config_t, deadline) == 8 &&
              offsetof(webm_codec_config_t, min_quantizer) == 12 &&
              offsetof(webm_codec_config_t, max_quantizer) == 16 && offsetof(webm_codec_config_t, profile) == 20 &&
              offsetof(webm_codec_config_t, threads) == 24 && offsetof(webm_codec_config_t, lag_in_frames) == 28 &&
              offsetof(webm_codec_config_t, cq_mode) == 32 && offsetof(webm_codec_config_t, rate_control) == 40 &&
              offsetof(webm_codec_config_t, options) == 48 && offsetof(webm_codec_config_t, keyframes) == 56 &&
              offsetof(webm_codec_config_t, reserved) == 64 && offsetof(webm_codec_config_t, color_space) == 68 &&
              offsetof(webm_codec_config_t, aux_values) == 72);
static_assert(sizeof(webm_export_params_t) == 48 && offsetof(webm_export_params_t, file_name) == 0 &&
              offsetof(webm_export_params_t, width) == 8 && offsetof(webm_export_params_t, height) == 12 &&
              offsetof(webm_export_params_t, frame_rate) == 16 && offsetof(webm_export_params_t, frames) == 24 &&
              offsetof(webm_export_params_t, codec_config) == 32 && offsetof(webm_export_params_t, callback) == 40);

// Opens the wrapper library on first use and keeps it open until the process exits. A failed
// load leaves the loader unloaded; the next use tries again.
class TQUTIL_API WebmCoreLoader {
public:
    struct Functions {
        int (*exportWebmAnimation)(webm_export_params_t*) = nullptr;
        void (*setWebmFlag)(int) = nullptr;
    };

    explicit WebmCoreLoader(const std::string& name);
    WebmCoreLoader(const WebmCoreLoader&) = delete;
    WebmCoreLoader& operator=(const WebmCoreLoader&) = delete;

    // Creates the process-wide loader for the name ("libtqwebm.so" when empty) unless one exists.
    static void create(const std::string& name);
    // The process-wide loader, created for the default name when there is none.
    static std::shared_ptr<WebmCoreLoader> getInstance();
    // The loader's functions, loading the library first when needed; throws "The Webm library
    // has not been initialized." when there is no process-wide loader, and the library's
    // "Failed_to_load_library" or "Symbol_not_found".
    static Functions getFunctions(const std::shared_ptr<WebmCoreLoader>& loader);
    static bool isLoaded();

private:
    void load();
    void resolveFunctions();

    std::shared_ptr<VnLib> m_library;
    Functions m_functions;
    std::string m_name;
    bool m_loaded = false;
};

}  // namespace vnbase
