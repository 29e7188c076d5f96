/*
 * Reads a list of image files through the MagickCore library, links them as frames and writes them
 * to one animation file. writeToFile does all the work under the library lock, while
 * AnimationRecords owns the library's structures and frees them on every way out of the block.
 * Unusable arguments or a list that yields no frame return false; errors reported by the library
 * end in an exception.
 */
#include "tqutil/gifanimationwriter.h"

#include "magickcoreloader.h"
#include "tqutil/exception.h"

namespace vnutil {

namespace {

// The library records of one animation, released in the order settings, frames, exception.
class AnimationRecords {
public:
    // Keeps a reference to the locked library, so the lock holder must outlive this object.
    explicit AnimationRecords(const vnbase::LockedIMagickCore& core) : m_core(core)
    {
        core.GetExceptionInfo(&exception);
        // Cloning from null gives settings filled with the library's defaults.
        info = core.CloneImageInfo(nullptr);
        m_frames = core.NewImageList();
    }
    ~AnimationRecords()
    {
        if (info != nullptr)
            m_core.DestroyImageInfo(info);
        // Destroying the list from its first frame frees every linked frame, so an appended frame
        // must not be destroyed separately.
        if (m_first != nullptr)
            m_core.DestroyImageList(m_first);
        m_core.DestroyExceptionInfo(&exception);
    }
    // A copy would free the same library records twice.
    AnimationRecords(const AnimationRecords&) = delete;
    AnimationRecords& operator=(const AnimationRecords&) = delete;

    // The list pointer moves to each image appended; the first frame is kept on its own.
    void append(::Image* frame)
    {
        m_core.AppendImageToList(&m_frames, frame);
        if (m_first == nullptr)
            m_first = frame;
    }
    ::Image* first() const { return m_first; }

    // True, after the library's report, when the record holds a warning or an error.
    bool caught(const ExceptionInfo& record) const
    {
        // This severity means that nothing was raised. Anything else counts, so a mere warning
        // also stops the export.
        if (record.severity == UndefinedException)
            return false;
        m_core.CatchException(&record);
        return true;
    }

    ExceptionInfo exception;
    ImageInfo* info = nullptr;

private:
    const vnbase::LockedIMagickCore& m_core;
    ::Image* m_frames = nullptr;
    ::Image* m_first = nullptr;
};

}  // namespace

GifAnimationWriter::GifAnimationWriter(const std::vector<std::string>& fileNames) : m_fileNames(fileNames) {}

void GifAnimationWriter::setDelay(int delay)
{
    // Zero and negative delays are ignored and the earlier value stays.
    if (delay > 0)
        m_delay = delay;
}

void GifAnimationWriter::setLabel(const std::string& label) { m_label = label; }

bool GifAnimationWriter::writeToFile(const std::string& path) const
{
    if (m_fileNames.empty() || path.empty())
        return false;
    const std::shared_ptr<vnbase::MagickCoreLoader> loader = vnbase::MagickCoreLoader::getInstance();
    const std::shared_ptr<vnbase::LockedIMagickCore> core = loader->lockCore();
    bool failed = false;
    bool result = false;
    {
        // The block ends the life of the records before the environment is printed and the
        // exception is thrown below.
        AnimationRecords records(*core);
        for (const std::string& name : m_fileNames) {
            if (!vnbase::setMagickFileName(records.info->filename, vnbase::magickFormatOfPath(name), name)) {
                failed = true;
                break;
            }
            ::Image* frame = core->ReadImage(records.info, &records.exception);
            if (records.caught(records.exception)) {
                // This frame is not in the list yet, so the destructor of records would not free
                // it.
                if (frame != nullptr)
                    core->DestroyImageList(frame);
                failed = true;
                break;
            }
            if (frame != nullptr) {
                // GIF delays count hundredths of a second, so 50 shows a frame for half a second.
                frame->delay = static_cast<unsigned long>(m_delay);
                records.append(frame);
            }
        }
        ::Image* first = records.first();
        if (!failed && first != nullptr) {
            // A label the frame file brought along would be extended, not replaced.
            core->SetImageAttribute(first, "Label", nullptr);
            core->SetImageAttribute(first, "Label", m_label.c_str());
            // Asks for all frames in one file instead of one file per frame.
            records.info->adjoin = MagickTrue;
            if (!vnbase::setMagickFileName(first->filename, vnbase::magickFormatOfPath(path), path)) {
                failed = true;
            } else {
                result = core->WriteImage(records.info, first) == MagickPass;
                // Write errors are recorded on the image, not in records.exception, and override a
                // successful return value.
                if (records.caught(first->exception)) {
                    failed = true;
                    result = false;
                }
            }
        }
    }
    // False without an exception remains possible, for example when no file gave a frame.
    if (!failed)
        return result;
    loader->printEnvironment();
    throw vnbase::Exception("gifanimationwriter", 82, "Failed_to_create_animation", "Export_animation", path);
}

}  // namespace vnutil
