// AVI movies made of binary PPM frame files.
#include "avimovie.h"

#include "aviwriter.h"
#include "ppmframe.h"

#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/replacementfile.h"
#include "tqutil/runinfo.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>

namespace vnpost::detail {

namespace {

constexpr const char* source = "animator";

[[noreturn]] void refuseFrame(int line, const std::wstring& frame)
{
    throw vnbase::Exception(source, line, "Invalid_movie_frame", "File", frame);
}

// The frame file's image; one that cannot be opened or read is refused.
void readFrame(const std::wstring& name, PpmFrame& frame)
{
    std::optional<vn::MultiByteString> path;
    try {
        path.emplace(name);
    } catch (const vnbase::Exception&) {
        refuseFrame(__LINE__, name);
    }
    std::ifstream in(**path, std::ios::binary);
    if (!in || !readPpmFrame(in, std::numeric_limits<std::uint32_t>::max(), frame)) refuseFrame(__LINE__, name);
}

// Java's UTF-16 units as code points: a surrogate pair joined, a lone surrogate U+FFFD.
std::wstring joinedSurrogates(const std::wstring& units)
{
    const auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
        const wchar_t c = units[k];
        if (high(c) && k + 1 < units.size() && low(units[k + 1])) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (units[k + 1] - 0xDC00)));
            ++k;
        } else {
            text.push_back(high(c) || low(c) ? L'\uFFFD' : c);
        }
    }
    return text;
}

void pollRun(const vnutil::RunInfo* run)
{
    if (run && run->isCancelled()) throw vnbase::Exception(source, __LINE__, "Stub_cancelled");
}

}  // namespace

void writeAviMovie(const std::vector<std::wstring>& frames, int fps, const std::wstring& file, const std::wstring& title,
                   vnutil::RunInfo* run)
{
    if (frames.empty()) refuseFrame(__LINE__, L"");
    if (fps < 1 || frames.size() > std::numeric_limits<std::uint32_t>::max()) refuseFrame(__LINE__, frames.front());
    pollRun(run);
    PpmFrame frame;
    readFrame(frames.front(), frame);
    const AviShape shape{frame.width, frame.height, static_cast<std::uint32_t>(fps),
                         static_cast<std::uint32_t>(frames.size())};
    const std::string name = *vn::UTF8String(joinedSurrogates(title));
    if (!AviWriter::fileBytes(shape, name.size())) refuseFrame(__LINE__, frames.front());

    serial_detail::ReplacementFile movie(*vn::MultiByteString(file));
    if (!movie.isOpen()) throw vnbase::Exception(source, __LINE__, "Cannot_open_file", "File", file);
    AviWriter writer(movie.stream(), shape, name);
    writer.addFrame(frame.pixels.data());
    for (std::size_t k = 1; k < frames.size(); ++k) {
        pollRun(run);
        readFrame(frames[k], frame);
        if (frame.width != shape.width || frame.height != shape.height) refuseFrame(__LINE__, frames[k]);
        writer.addFrame(frame.pixels.data());
    }
    writer.finish();
    if (!movie.finish() || !movie.replaceTarget())
        throw vnbase::Exception(source, __LINE__, "Cannot_open_file", "File", file);
}

}  // namespace vnpost::detail
