#pragma once

#include "tqutil/tqutil_export.h"

#include <deque>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vnbase {

namespace detail {

// The levels of one exception as five parallel sequences; index 0 is the outermost
// (newest) level. Every adder puts one complete level in front.
class TQUTIL_API ExceptionImpl {
public:
    using Param = std::pair<std::string, std::string>;
    using Params = std::vector<Param>;

    ExceptionImpl() = default;
    // One constructor per adder shape: creates the record and applies that adder.
    template <typename... Args>
    explicit ExceptionImpl(const std::string& file, int line, const std::string& key, Args&&... args)
    {
        add(file, line, key, std::forward<Args>(args)...);
    }

    void add(const std::string& file, int line, const std::string& key);
    void add(const std::string& file, int line, const std::string& key, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, double value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, int value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::set<int>& value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             unsigned long value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::string& value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, double value,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, int value,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::set<int>& value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             unsigned long value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::string& value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, double>>& params);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, int>>& params);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, unsigned long>>& params);
    void add(const std::string& file, int line, const std::string& key, const Params& params);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, double>>& params, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, int>>& params, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key,
             const std::vector<std::pair<std::string, unsigned long>>& params, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const Params& params,
             const std::string& detail);

    // Puts a copy of level 0 of other in front.
    void addOuterLevelOf(const ExceptionImpl& other);

    const std::deque<std::string>& getMessages() const { return messages_; }
    const std::deque<Params>& getParams() const { return params_; }
    const std::deque<std::string>& getDetails() const { return details_; }
    const std::deque<std::string>& getFiles() const { return files_; }
    const std::deque<std::string>& getLines() const { return lines_; }

private:
    void push(const std::string& file, int line, const std::string& key, Params params, const std::string& detail);

    std::deque<std::string> messages_;
    std::deque<Params> params_;
    std::deque<std::string> details_;
    std::deque<std::string> files_;
    std::deque<std::string> lines_;
};

}  // namespace detail

// The system's error: a shared stack of message levels, thrown by value, caught by reference.
// Copies share the record; copy() makes an independent one.
class TQUTIL_API Exception {
public:
    using Params = detail::ExceptionImpl::Params;
    using DoubleParams = std::vector<std::pair<std::string, double>>;
    using IntParams = std::vector<std::pair<std::string, int>>;
    using ULongParams = std::vector<std::pair<std::string, unsigned long>>;

    Exception();
    Exception(const Exception& other) = default;
    Exception& operator=(const Exception& other) = default;
    virtual ~Exception();

    Exception(const std::string& file, int line, const std::string& key);
    Exception(const std::string& file, int line, const std::string& key, const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::wstring& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name, double value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name, int value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              const std::set<int>& value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              unsigned long value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              const std::string& value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              const std::wstring& value);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name, double value,
              const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name, int value,
              const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              const std::set<int>& value, const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              unsigned long value, const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const std::string& name,
              const std::string& value, const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const DoubleParams& params);
    Exception(const std::string& file, int line, const std::string& key, const IntParams& params);
    Exception(const std::string& file, int line, const std::string& key, const ULongParams& params);
    Exception(const std::string& file, int line, const std::string& key, const Params& params);
    Exception(const std::string& file, int line, const std::string& key, const DoubleParams& params,
              const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const IntParams& params,
              const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const ULongParams& params,
              const std::string& detail);
    Exception(const std::string& file, int line, const std::string& key, const Params& params,
              const std::string& detail);

    void add(const std::string& file, int line, const std::string& key);
    void add(const std::string& file, int line, const std::wstring& key);
    void add(const std::string& file, int line, const std::string& key, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, double value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, int value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::set<int>& value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             unsigned long value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::string& value);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, double value,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name, int value,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::set<int>& value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             unsigned long value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const std::string& name,
             const std::string& value, const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const DoubleParams& params);
    void add(const std::string& file, int line, const std::string& key, const IntParams& params);
    void add(const std::string& file, int line, const std::string& key, const ULongParams& params);
    void add(const std::string& file, int line, const std::string& key, const Params& params);
    void add(const std::string& file, int line, const std::string& key, const DoubleParams& params,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const IntParams& params,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const ULongParams& params,
             const std::string& detail);
    void add(const std::string& file, int line, const std::string& key, const Params& params,
             const std::string& detail);
    // Puts a copy of other's outermost level in front; an empty other adds nothing.
    void add(const Exception& other);

    // A deep copy with a record of its own; always a plain Exception.
    Exception copy() const;

    virtual bool isCancel() const;
    bool is(const std::string& key) const;
    int getDepth() const;
    bool empty() const;

    // Indexed accessors: i in [0, getDepth()), j in [0, nParams(i)); not range-checked.
    const std::deque<std::string>& getMessages() const { return impl_->getMessages(); }
    const std::string& getMessage(int i) const { return impl_->getMessages()[i]; }
    const std::deque<Params>& getParams() const { return impl_->getParams(); }
    int nParams(int i) const { return static_cast<int>(impl_->getParams()[i].size()); }
    const std::string& getParamFirst(int i, int j) const { return impl_->getParams()[i][j].first; }
    const std::string& getParamSecond(int i, int j) const { return impl_->getParams()[i][j].second; }
    const std::deque<std::string>& getDetails() const { return impl_->getDetails(); }
    const std::string& getDetail(int i) const { return impl_->getDetails()[i]; }
    const std::deque<std::string>& getFiles() const { return impl_->getFiles(); }
    const std::string& getFile(int i) const { return impl_->getFiles()[i]; }
    const std::deque<std::string>& getLines() const { return impl_->getLines(); }
    const std::string& getLine(int i) const { return impl_->getLines()[i]; }
    const detail::ExceptionImpl& getImpl() const { return *impl_; }

    std::ostream& toStream(std::ostream& os) const;
    std::string toString() const;

    // One byte per wide character: its code up to 255, '?' above.
    static void truncateTo8BitChars(const std::wstring& in, std::string& out);

private:
    explicit Exception(std::shared_ptr<detail::ExceptionImpl> impl);
    static std::string narrow(const std::wstring& text);

    std::shared_ptr<detail::ExceptionImpl> impl_;
};

// A user cancel: the key is prefixed with "<CANCEL>".
class TQUTIL_API CancelException : public Exception {
public:
    CancelException(const std::string& file, int line, const std::string& key);
    ~CancelException() override;
    bool isCancel() const override;
};

TQUTIL_API std::ostream& operator<<(std::ostream& os, const Exception& e);

}  // namespace vnbase
