#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

class ISerialStream;
class OSerialStream;

namespace vnutil {
class RunInfo;
}

namespace vnbase {

class RecordFactory;
class FileImpl;

// Reader and writer of the native model file: a header, one tag and one type name per object,
// then one record per object. The file lives on disk, where the lower-cased extension of the
// file name chooses the encoding (".vna" and ".tvxtxt" text, every other one binary; a name
// without a '.' throws std::out_of_range), or behind a Java loader object, always in the binary
// encoding through the Java loader streams. Copies share one record. Failures of the streams,
// the record factory and the objects pass out unchanged.
class TQUTIL_API FileHandler {
public:
    using Objects = std::vector<std::shared_ptr<Serializable>>;

    // A Java-stream handler: load and save go through the loader object given to them.
    FileHandler();
    explicit FileHandler(const std::wstring& fileName);

    // Replaces objects, class ids, tags and output property sets by the file's content. The
    // objects read before a failure stay. env and loader are used by a Java-stream handler only.
    void load(vnutil::RunInfo& run, JNIEnv* env, jobject& loader);
    // Writes the objects with the tags, then releases the objects.
    void save(vnutil::RunInfo& run, JNIEnv* env, jobject& loader, const Objects& objs,
              const std::vector<std::wstring>& tags, Prop& options);
    // Writes the objects with the tags; they stay in the handler. The file is replaced only by a
    // complete write: "Cannot_create_native_file_X#" or "Cannot_write_native_file_X#", each
    // directly followed by the file name in UTF-8, leave an existing file as it was.
    void save(vnutil::RunInfo& run, const Objects& objs, const std::vector<std::wstring>& tags, Prop& options);

    const Objects& getObjs() const;
    // Drops the objects; class ids, tags and output property sets stay.
    void releaseObjs();
    const std::vector<std::string>& getClassIDs() const;
    const std::vector<std::wstring>& getTags() const;
    const Prop& getOutProp(int index) const;

    // Installed once at start-up, before any load.
    static void setFactory(std::shared_ptr<RecordFactory>& factory);
    static std::shared_ptr<RecordFactory> factory;

private:
    void read(ISerialStream& in, vnutil::RunInfo& run);
    void write(OSerialStream& out, vnutil::RunInfo& run, Prop& options) const;

    std::shared_ptr<FileImpl> impl_;
};

}  // namespace vnbase
