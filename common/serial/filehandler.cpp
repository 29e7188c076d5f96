#include "tqutil/filehandler.h"

#include "tqutil/exception.h"
#include "tqutil/filestream.h"
#include "tqutil/javaserialstream.h"
#include "tqutil/multibyte.h"
#include "tqutil/prop.h"
#include "tqutil/recordfactory.h"
#include "tqutil/replacementfile.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqutil/serialstream.h"
#include "tqutil/stringutil.h"

#include <fstream>

namespace vnbase {

class FileImpl {
public:
    FileImpl() : isJavaStream(true) {}
    explicit FileImpl(std::wstring name) : isJavaStream(false), fileName(std::move(name)) {}

    const bool isJavaStream;
    std::wstring fileName;
    FileHandler::Objects objs;
    std::vector<std::string> classIDs;
    std::vector<std::wstring> tags;
    std::vector<Prop> outProps;
};

std::shared_ptr<RecordFactory> FileHandler::factory;

namespace {

constexpr int OBJECT_RECORD_VERSION = 0;
// The buffer of the input file, so that values come from memory between large reads; small
// enough to stay in the processor's cache while its values are taken.
constexpr std::size_t INPUT_BUFFER_SIZE = std::size_t{256} << 10;
constexpr Serializable::RecordType OBJECT_RECORD = 1;

bool isTextFile(const std::wstring& fileName)
{
    std::wstring extension = fileName.substr(fileName.rfind(L'.'));
    tolower(extension);
    return extension == L".vna" || extension == L".tvxtxt";
}

std::ios_base::openmode encodingMode(bool text) { return text ? std::ios_base::openmode{} : std::ios_base::binary; }

// Each character cut to its low 8 bits.
std::string narrowTag(const std::wstring& tag) { return {tag.begin(), tag.end()}; }

// Each byte sign-extended.
std::wstring widenTag(const std::string& tag)
{
    std::wstring wide;
    wide.reserve(tag.size());
    for (char c : tag) wide.push_back(static_cast<signed char>(c));
    return wide;
}

[[noreturn]] void failSave(int line, const std::string& keyPrefix, const std::wstring& fileName)
{
    throw Exception("filehandler", line, keyPrefix + *vn::UTF8String(fileName));
}

}  // namespace

FileHandler::FileHandler() : impl_(std::make_shared<FileImpl>()) {}

FileHandler::FileHandler(const std::wstring& fileName) : impl_(std::make_shared<FileImpl>(fileName)) {}

void FileHandler::load(vnutil::RunInfo& run, JNIEnv* env, jobject& loader)
{
    if (impl_->isJavaStream) {
        ISerialBinaryJavaStream in(env, loader);
        read(in, run);
        return;
    }
    const bool text = isTextFile(impl_->fileName);
    // Left uninitialized: the stream fills it before anything reads it.
    const std::unique_ptr<char[]> buffer(new char[INPUT_BUFFER_SIZE]);
    std::ifstream file;
    file.rdbuf()->pubsetbuf(buffer.get(), static_cast<std::streamsize>(INPUT_BUFFER_SIZE));
    vn::openstream(file, impl_->fileName, encodingMode(text) | std::ios_base::in);
    if (file.fail()) throw Exception("filehandler", __LINE__, "Cannot_open_native_file", impl_->fileName);
    if (text) {
        ISerialTextStream in(file);
        read(in, run);
    } else {
        ISerialBinaryFileStream in(file);
        read(in, run);
    }
}

void FileHandler::save(vnutil::RunInfo& run, JNIEnv* env, jobject& loader, const Objects& objs,
                       const std::vector<std::wstring>& tags, Prop& options)
{
    if (impl_->isJavaStream) {
        impl_->tags = tags;
        impl_->objs = objs;
        OSerialBinaryJavaStream out(env, loader);
        write(out, run, options);
        out.close();
    } else {
        save(run, objs, tags, options);
    }
    releaseObjs();
}

void FileHandler::save(vnutil::RunInfo& run, const Objects& objs, const std::vector<std::wstring>& tags, Prop& options)
{
    impl_->tags = tags;
    impl_->objs = objs;
    const bool text = isTextFile(impl_->fileName);
    serial_detail::ReplacementFile file(*vn::MultiByteString(impl_->fileName));
    if (!file.isOpen()) failSave(__LINE__, "Cannot_create_native_file_X#", impl_->fileName);
    file.stream().precision(17);
    if (text) {
        OSerialTextStream out(file.stream());
        write(out, run, options);
    } else {
        OSerialBinaryFileStream out(file.stream(), true);
        write(out, run, options);
        out.flush();
    }
    if (!file.finish()) failSave(__LINE__, "Cannot_write_native_file_X#", impl_->fileName);
    if (!file.replaceTarget()) failSave(__LINE__, "Cannot_create_native_file_X#", impl_->fileName);
}

void FileHandler::read(ISerialStream& in, vnutil::RunInfo& run)
{
    impl_->objs.clear();
    impl_->classIDs.clear();
    impl_->outProps.clear();
    if (!factory) throw Exception("filehandler", __LINE__, "TOLVEX_assertion_failure", "no record factory installed");
    vnutil::RunLog whole(run, true, false);

    int major, minor;
    in >> major >> minor;
    if (major != static_cast<int>(Serializable::VNB_MAJOR_VERSION) ||
        minor != static_cast<int>(Serializable::VNB_MINOR_VERSION))
        throw Exception("filehandler", __LINE__, "Incompatible_native_file_version");
    int nTags;
    in >> nTags;
    if (nTags < 0) throw Exception("filehandler", __LINE__, "Error_parsing_file");
    // Appended one by one, so that a corrupt count fails at the end of the data.
    impl_->tags.clear();
    std::string text;
    for (int i = 0; i < nTags; ++i) {
        in >> text;
        impl_->tags.push_back(widenTag(text));
    }
    int nTypes;
    in >> nTypes;
    if (nTypes != nTags) throw Exception("filehandler", __LINE__, "Error_parsing_file");
    for (int i = 0; i < nTypes; ++i) in >> text;
    if (nTags > 0) whole.setProgressScale(1.0 / nTags);

    for (int i = 0; i < nTags; ++i) {
        vnutil::RunLog level(run, true, false);
        level.init("Parsing_object_X#" + vnutil::toString(i + 1), false);
        level.setProgress(0.25);
        int version, unused, type;
        in >> version;
        if (version != OBJECT_RECORD_VERSION) throw Exception("filehandler", __LINE__, "Unsupported_version");
        in >> unused >> type;
        Prop out;
        std::shared_ptr<Serializable> object = factory->create(type, in, run, out);
        impl_->classIDs.push_back(object->getClassID());
        impl_->objs.push_back(std::move(object));
        impl_->outProps.push_back(out);
        level.setProgress(1.0);
    }
}

void FileHandler::write(OSerialStream& out, vnutil::RunInfo& run, Prop& options) const
{
    vnutil::RunLog whole(run, true, false);
    out.writeComment("Created by Tolvex Studio.");
    out.writeComment("");
    out.writeComment("Major & minor version");
    out << Serializable::VNB_MAJOR_VERSION << Serializable::VNB_MINOR_VERSION;
    out.writeComment("");
    out << static_cast<int>(impl_->tags.size());
    out.writeComment("number of tags");
    out.writeComment("Tags");
    for (const std::wstring& tag : impl_->tags) {
        out << narrowTag(tag);
        out.writeComment("");
    }
    out << static_cast<int>(impl_->objs.size());
    out.writeComment("number of types");
    out.writeComment("Types");
    for (std::size_t j = 0; j < impl_->objs.size(); ++j) {
        out << std::string("obj");
        out.writeComment("");
    }
    for (std::size_t j = 0; j < impl_->objs.size(); ++j) {
        out.writeComment("");
        out.writeComment("--------- Object " + vnutil::toString(static_cast<int>(j)) + " ----------");
        out.writeComment("");
        out << OBJECT_RECORD_VERSION << 0 << OBJECT_RECORD;
        out.writeComment("");
        if (!impl_->objs[j]) throw Exception("filehandler", __LINE__, "TOLVEX_assertion_failure", "empty object to save");
        impl_->objs[j]->serialize(out, options);
    }
}

const FileHandler::Objects& FileHandler::getObjs() const { return impl_->objs; }

void FileHandler::releaseObjs() { impl_->objs.clear(); }

const std::vector<std::string>& FileHandler::getClassIDs() const { return impl_->classIDs; }

const std::vector<std::wstring>& FileHandler::getTags() const { return impl_->tags; }

const Prop& FileHandler::getOutProp(int index) const { return impl_->outProps.at(static_cast<std::size_t>(index)); }

void FileHandler::setFactory(std::shared_ptr<RecordFactory>& newFactory) { factory = newFactory; }

void Serializable::saveTextFile(const std::shared_ptr<Serializable>& object, const std::wstring& fileName)
{
    auto handler = std::make_shared<FileHandler>(fileName);
    const FileHandler::Objects objs{object};
    std::vector<std::wstring> tags;
    for (std::size_t i = 1; i <= objs.size(); ++i) {
        const std::string tag = "obj" + vnutil::toString(static_cast<int>(i));
        tags.emplace_back(tag.begin(), tag.end());
    }
    vnutil::RunInfo run;
    Prop noOptions;
    handler->save(run, objs, tags, noOptions);
}

}  // namespace vnbase
