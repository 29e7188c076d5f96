// Movies: the AVI settings and the recorded AVI and Flash writers.
#include "tqpost/animator.h"

#include "avimovie.h"
#include "filechecksum.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <optional>

namespace vnpost {

Animator::Animator() { tqstub::record("vnpost::Animator::Animator"); }

Animator::~Animator()
{
    try {
        tqstub::record("vnpost::Animator::~Animator", static_cast<const Animator*>(this));
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

const std::vector<std::wstring>& Animator::getAVICompressors()
{
    const std::string op = "vnpost::Animator::getAVICompressors";
    tqstub::record(op, this);
    if (tqstub::result(op)) {
        compressors_.clear();
        for (const std::string& name : tqstub::cannedList<std::string>(op)) compressors_.emplace_back(name.begin(), name.end());
    }
    return compressors_;
}

void Animator::setAVICompressor(int index)
{
    tqstub::record("vnpost::Animator::setAVICompressor", this, index);
    compressor_ = index;
}

void Animator::setAVIQualityFactor(double factor)
{
    tqstub::record("vnpost::Animator::setAVIQualityFactor", this, factor);
    quality_ = factor;
}

double Animator::getAVIQualityFactor() const
{
    tqstub::record("vnpost::Animator::getAVIQualityFactor", this);
    return quality_;
}

void Animator::createCompressedAVI(const std::vector<std::wstring>& frames, int fps, const std::wstring& file,
                                   const std::wstring& title, vnutil::RunInfo* run)
{
    tqstub::record("vnpost::Animator::createCompressedAVI", this, frames, fps, file, title, run);
    detail::writeAviMovie(frames, fps, file, title, run);
}

void Animator::createFlash(const std::vector<std::string>& frames, int width, int height, int fps, int quality, int loops,
                           const std::string& file, vnutil::RunInfo* run)
{
    tqstub::record("vnpost::Animator::createFlash", this, frames, width, height, fps, quality, loops, file, run);
    for (const std::string& frame : frames) {
        const std::optional<detail::FileChecksum> sum = detail::checksumOf(frame);
        if (!sum) throw vnbase::Exception("animator", __LINE__, "Invalid_movie_frame", "File", frame);
        tqstub::record("vnpost::Animator::readFlashFrame", this, frame, sum->bytes, sum->crc);
    }
}

}  // namespace vnpost
