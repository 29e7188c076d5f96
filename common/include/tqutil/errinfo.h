#pragma once

#include "tqutil/exception.h"
#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One error line: the place that opened it, its error code, a detail text and the
// values requested under parameter tags, in request order.
struct ErrPosInfo {
    std::string file;
    int line = 0;
    std::string message;
    std::string details;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class WrapperExc;

// Collects error lines from numeric code and turns them into exception levels: the
// first line opened becomes the outermost level. Lines are only ever appended.
class TQUTIL_API ErrInfo {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Error code -> (fatal, message key).
    using MessageTable = std::map<std::string, std::pair<bool, std::string>>;
    // Parameter tag -> parameter name.
    using TagTable = std::map<std::string, std::string>;

    // Message key of the code "custom": the line's "customerr" value replaces it.
    static const std::string ERRINFO_USE_CUSTOM_ERROR_MESSAGE;
    // Parameter name of the tag "customerr".
    static const std::string ERRINFO_CUSTOM_ERROR_MESSAGE;
    static const MessageTable messages;
    static const TagTable tags;

    // Fresh, independent copies of the tables.
    static MessageTable initMessages();
    static TagTable initTags();

    ErrInfo() = default;

    // Opens a new current line at the given source position.
    void newLine(const std::string& file, const int& line);
    // "message" or "details" of the current line (each settable while empty), or the value
    // of a newly appended parameter of a known tag. Opens a line when there is none.
    // The reference stays valid until the next line or parameter is appended.
    std::string& operator[](const std::string& tag);

    std::size_t getNMessages() const { return lines_.size(); }
    const std::string& getMessage(int i) const;
    bool isEmpty() const { return lines_.empty(); }
    // Whether any line's code is marked fatal.
    bool isFatal() const;

    // An exception with one level per line; consecutive lines that resolve alike yield one.
    WrapperExc makeException() const;
    // Puts one level per line in front of e's levels.
    void addException(vnbase::Exception& e) const;
    // Appends the named parameters that the line's tagged values yield.
    void addLineInfoParams(Params& params, const ErrPosInfo& line) const;

    // Dimensions as numbers 0..3 or as the digit characters '0'..'3'.
    static std::string getDomTypeName(int sdim, int edim, bool plural, bool meshint);
    static std::string getDomTypeGeomName(int sdim, int edim, bool plural, bool lowerFirst);
    // Several entries, or one range such as "2-5".
    static bool plural(const std::vector<std::string>& items);

private:
    std::vector<ErrPosInfo> lines_;
};

// An exception made from error lines; carries a copy of the collector.
class TQUTIL_API WrapperExc : public vnbase::Exception {
public:
    explicit WrapperExc(const ErrInfo& info);
    WrapperExc(const std::string& file, int line, const std::string& key, const ErrInfo::Params& params,
               const ErrInfo& info);
    WrapperExc(const std::string& file, int line, const std::string& key, const ErrInfo::Params& params,
               const std::string& detail, const ErrInfo& info);
    WrapperExc(const std::string& file, int line, const std::string& key, const std::string& name,
               const std::string& value, const ErrInfo& info);
    WrapperExc(const WrapperExc& other) = default;
    WrapperExc& operator=(const WrapperExc& other) = default;
    ~WrapperExc() override;

    const ErrInfo& getErrInfo() const { return info_; }

private:
    ErrInfo info_;
};
