/*
 * Keeps a stack of error levels, each with a key, named parameters, a detail text, a source file
 * and a line. Exception forwards its constructors and add overloads to a shared ExceptionImpl,
 * whose own add overloads turn values into text and end in push. New levels go to the front, so
 * index 0 is the outermost context and the last index is the original error. The five containers
 * are parallel and must grow together, because toStream reads them by one common index.
 * Cancellation is recorded as a prefix in a level's key, which lets isCancel find it at any depth.
 */
#include "tqutil/exception.h"

#include "tqutil/stringutil.h"

#include <sstream>

namespace vnbase {

namespace {

// Prefix that CancelException puts before its key. It stays part of the stored key, so it shows up
// in printed text and counts in comparisons made by is().
constexpr char cancelMark[] = "<CANCEL>";
// The subtraction drops the terminating zero that sizeof counts, giving 8 for this mark.
constexpr std::size_t cancelMarkLength = sizeof(cancelMark) - 1;

// The base name of a source path; the last two characters and the first are never separators.
std::string sourceBaseName(const std::string& file)
{
    // The scan runs backwards, so the last separator decides: "src/a.cpp" has 9 characters, the
    // search starts at index 6, finds the slash at 3 and gives "a.cpp". Both slash styles are
    // accepted.
    const std::size_t n = file.size();
    // Needed before the subtraction below: n is unsigned, so n - 3 would wrap to a huge index for
    // a shorter name.
    if (n <= 3) return file;
    // Stopping at 1 keeps the unsigned index from being decremented past 0. A separator at index 0
    // is therefore not looked at, and "/ab.c" comes back whole.
    for (std::size_t pos = n - 3; pos >= 1; --pos) {
        if (file[pos] == '/' || file[pos] == '\\') return file.substr(pos + 1);
    }
    // No separator was found, so the name is already bare.
    return file;
}

// Uses the default stream format, which keeps six significant digits: 1234567.0 becomes
// "1.23457e+06". The text is meant for reading and does not restore the exact value.
std::string exceptionDoubleText(double value)
{
    std::ostringstream os;
    os << value;
    return os.str();
}

// Joins the numbers with commas and no spaces. std::set iterates in ascending order, so {3, 1, 2}
// gives "1,2,3"; an empty set gives an empty string.
std::string setText(const std::set<int>& values)
{
    std::string text;
    for (int v : values) {
        // Empty text means that no number has been written yet, so no comma comes before the first
        // one.
        if (!text.empty()) text += ',';
        text += vnutil::toString(v);
    }
    return text;
}

// Turns typed name and value pairs into text pairs, keeping their order and any repeated names.
// One template serves the double, int and unsigned long lists.
template <typename V>
detail::ExceptionImpl::Params paramsText(const std::vector<std::pair<std::string, V>>& params)
{
    detail::ExceptionImpl::Params out;
    out.reserve(params.size());
    for (const auto& [name, value] : params) {
        // Doubles take the same route as the single-value overloads, so a number reads the same
        // whether it was passed alone or in a list. The choice is made at compile time.
        if constexpr (std::is_same_v<V, double>)
            out.emplace_back(name, exceptionDoubleText(value));
        else
            out.emplace_back(name, vnutil::toString(value));
    }
    return out;
}

}  // namespace

namespace detail {

// The common end of the add overloads and the place where a new level is built. Each container
// gets exactly one entry, even when there are no parameters or no detail; skipping one would shift
// the later entries against their keys.
void ExceptionImpl::push(const std::string& file, int line, const std::string& key, Params params,
                         const std::string& detail)
{
    messages_.push_front(key);
    // params was taken by value, so it can be moved into the container without a second copy.
    params_.push_front(std::move(params));
    details_.push_front(detail);
    // Only the base name is stored, which keeps directories of the build machine out of the
    // record.
    files_.push_front(sourceBaseName(file));
    lines_.push_front(vnutil::toString(line));
}

// Copies just the front level of the other record, not its whole stack. File and line are taken
// over as stored, so the new level still points to where the other one was raised.
void ExceptionImpl::addOuterLevelOf(const ExceptionImpl& other)
{
    // front() on an empty container is undefined, so a record without levels adds nothing.
    if (other.messages_.empty()) return;
    messages_.push_front(other.messages_.front());
    params_.push_front(other.params_.front());
    details_.push_front(other.details_.front());
    files_.push_front(other.files_.front());
    lines_.push_front(other.lines_.front());
}

// The empty braces stand for no parameters and no detail; toStream then prints the key line alone
// for this level.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key)
{
    push(file, line, key, {}, {});
}
// With one string after the key, that string is the detail. With two, they are a parameter name
// and its value, so add(f, l, "K", "x") and add(f, l, "K", "x", "y") fill different fields.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& detail)
{
    push(file, line, key, {}, detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        double value)
{
    push(file, line, key, {{name, exceptionDoubleText(value)}}, {});
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        int value)
{
    push(file, line, key, {{name, vnutil::toString(value)}}, {});
}
// The set becomes one parameter such as "1,2,3" and goes on through the string overload, rather
// than becoming one parameter per number.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        const std::set<int>& value)
{
    add(file, line, key, name, setText(value));
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        unsigned long value)
{
    push(file, line, key, {{name, vnutil::toString(value)}}, {});
}
// The value is stored as given; the numeric overloads arrive at the same form after conversion.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        const std::string& value)
{
    push(file, line, key, {{name, value}}, {});
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        double value, const std::string& detail)
{
    push(file, line, key, {{name, exceptionDoubleText(value)}}, detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        int value, const std::string& detail)
{
    push(file, line, key, {{name, vnutil::toString(value)}}, detail);
}
// The converted set makes this call pick the overload taking a string value and a detail.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        const std::set<int>& value, const std::string& detail)
{
    add(file, line, key, name, setText(value), detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        unsigned long value, const std::string& detail)
{
    push(file, line, key, {{name, vnutil::toString(value)}}, detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const std::string& name,
                        const std::string& value, const std::string& detail)
{
    push(file, line, key, {{name, value}}, detail);
}
// The list overloads keep all pairs in a single level, so one call raises the depth by one however
// many pairs it gets. An empty list behaves like no parameters.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, double>>& params)
{
    push(file, line, key, paramsText(params), {});
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, int>>& params)
{
    push(file, line, key, paramsText(params), {});
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, unsigned long>>& params)
{
    push(file, line, key, paramsText(params), {});
}
// These pairs are already text, so paramsText is not needed; the list is copied into push's
// by-value argument and the caller's list stays unchanged.
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const Params& params)
{
    push(file, line, key, params, {});
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, double>>& params, const std::string& detail)
{
    push(file, line, key, paramsText(params), detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, int>>& params, const std::string& detail)
{
    push(file, line, key, paramsText(params), detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key,
                        const std::vector<std::pair<std::string, unsigned long>>& params,
                        const std::string& detail)
{
    push(file, line, key, paramsText(params), detail);
}
void ExceptionImpl::add(const std::string& file, int line, const std::string& key, const Params& params,
                        const std::string& detail)
{
    push(file, line, key, params, detail);
}

}  // namespace detail

using detail::ExceptionImpl;

// Starts with a record that has no levels: empty() is true, getDepth() is 0 and printing writes
// nothing. The record itself exists, so add can be called at once.
Exception::Exception() : impl_(std::make_shared<ExceptionImpl>()) {}
// Adopts the given record without copying it, so changes made through another holder of the same
// pointer are seen here too. The pointer must not be null, since the methods below dereference
// impl_ unchecked.
Exception::Exception(std::shared_ptr<ExceptionImpl> impl) : impl_(std::move(impl)) {}
Exception::~Exception() = default;

// Lets the wide-string overloads store their text in the same 8-bit record as the others.
std::string Exception::narrow(const std::wstring& text)
{
    std::string out;
    truncateTo8BitChars(text, out);
    return out;
}

// Writes one byte per wchar_t and replaces the old content of out. Codes up to 255 keep their
// value, so U+00E9 becomes byte E9, while U+20AC becomes a question mark. The result is not UTF-8.
void Exception::truncateTo8BitChars(const std::wstring& in, std::string& out)
{
    out.clear();
    out.reserve(in.size());
    for (wchar_t c : in) {
        // wchar_t differs in width and sign between platforms; a fixed signed 32-bit type gives
        // the comparison below one meaning.
        const auto code = static_cast<std::int32_t>(c);
        // Only codes above 255 are replaced. A negative code, possible where wchar_t is signed,
        // passes the test and keeps its low eight bits.
        out += code > 255 ? '?' : static_cast<char>(code & 0xFF);
    }
}

// Each of these constructors hands its arguments to a matching ExceptionImpl constructor through
// make_shared, so every newly raised exception gets a record of its own. The overload is chosen by
// argument types, and the order is always file, line, key, then parameters, then detail.
Exception::Exception(const std::string& file, int line, const std::string& key)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, detail))
{
}
// The detail is narrowed before the record sees it, so characters above 255 are already lost in
// the stored text.
Exception::Exception(const std::string& file, int line, const std::string& key, const std::wstring& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, narrow(detail)))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     double value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     int value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     const std::set<int>& value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     unsigned long value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     const std::string& value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value))
{
}
// Only the value may be wide here; the key and the parameter name are narrow strings.
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     const std::wstring& value)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, narrow(value)))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     double value, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     int value, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     const std::set<int>& value, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     unsigned long value, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const std::string& name,
                     const std::string& value, const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, name, value, detail))
{
}
// The list is passed on with its element type, leaving the conversion to text to the record.
Exception::Exception(const std::string& file, int line, const std::string& key, const DoubleParams& params)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const IntParams& params)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const ULongParams& params)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const Params& params)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const DoubleParams& params,
                     const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const IntParams& params,
                     const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const ULongParams& params,
                     const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params, detail))
{
}
Exception::Exception(const std::string& file, int line, const std::string& key, const Params& params,
                     const std::string& detail)
    : impl_(std::make_shared<ExceptionImpl>(file, line, key, params, detail))
{
}

// These overloads change the shared record in place, so every Exception holding the same impl_
// sees the new level. Code that catches an error can add its own context before passing it on; use
// copy() first when the original must stay as it is.
void Exception::add(const std::string& file, int line, const std::string& key) { impl_->add(file, line, key); }
// A wide third argument is a key, not a detail. Characters above 255 turn into question marks, so
// is() must be given the narrowed form to match.
void Exception::add(const std::string& file, int line, const std::wstring& key)
{
    impl_->add(file, line, narrow(key));
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& detail)
{
    impl_->add(file, line, key, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    double value)
{
    impl_->add(file, line, key, name, value);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name, int value)
{
    impl_->add(file, line, key, name, value);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    const std::set<int>& value)
{
    impl_->add(file, line, key, name, value);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    unsigned long value)
{
    impl_->add(file, line, key, name, value);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    const std::string& value)
{
    impl_->add(file, line, key, name, value);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    double value, const std::string& detail)
{
    impl_->add(file, line, key, name, value, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name, int value,
                    const std::string& detail)
{
    impl_->add(file, line, key, name, value, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    const std::set<int>& value, const std::string& detail)
{
    impl_->add(file, line, key, name, value, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    unsigned long value, const std::string& detail)
{
    impl_->add(file, line, key, name, value, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const std::string& name,
                    const std::string& value, const std::string& detail)
{
    impl_->add(file, line, key, name, value, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const DoubleParams& params)
{
    impl_->add(file, line, key, params);
}
void Exception::add(const std::string& file, int line, const std::string& key, const IntParams& params)
{
    impl_->add(file, line, key, params);
}
void Exception::add(const std::string& file, int line, const std::string& key, const ULongParams& params)
{
    impl_->add(file, line, key, params);
}
void Exception::add(const std::string& file, int line, const std::string& key, const Params& params)
{
    impl_->add(file, line, key, params);
}
void Exception::add(const std::string& file, int line, const std::string& key, const DoubleParams& params,
                    const std::string& detail)
{
    impl_->add(file, line, key, params, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const IntParams& params,
                    const std::string& detail)
{
    impl_->add(file, line, key, params, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const ULongParams& params,
                    const std::string& detail)
{
    impl_->add(file, line, key, params, detail);
}
void Exception::add(const std::string& file, int line, const std::string& key, const Params& params,
                    const std::string& detail)
{
    impl_->add(file, line, key, params, detail);
}

// Takes over only the outermost level of other. Deeper levels are left behind, so an exception
// three levels deep adds one level here.
void Exception::add(const Exception& other) { impl_->addOuterLevelOf(*other.impl_); }

// Builds a second record from this one, so levels added to the result do not appear here. The
// return type is plain Exception even for a CancelException; the mark in the key still lets
// isCancel recognise it.
Exception Exception::copy() const { return Exception(std::make_shared<ExceptionImpl>(*impl_)); }

// Looks at every level, not just the front one, because context added later pushes the cancelling
// level deeper. An exception without levels is not a cancel.
bool Exception::isCancel() const
{
    for (const std::string& key : impl_->getMessages()) {
        // The mark counts only at the start of a key: "<CANCEL>Stop" matches and "Stop<CANCEL>"
        // does not.
        if (key.size() >= cancelMarkLength && key.compare(0, cancelMarkLength, cancelMark) == 0) return true;
    }
    return false;
}

// Compares with the outermost key only and needs the full text. After a further add the earlier
// key no longer matches, and a key made by CancelException matches only with its prefix. Without
// levels the answer is false, and front() is not reached.
bool Exception::is(const std::string& key) const
{
    return !impl_->getMessages().empty() && impl_->getMessages().front() == key;
}

int Exception::getDepth() const { return static_cast<int>(impl_->getMessages().size()); }

bool Exception::empty() const { return impl_->getMessages().empty(); }

// Prints from the outermost level down to the original error. A level with key K, parameters a = 1
// and b = 2 and detail D gives the lines "K", "a: 1, b: 2" and "D". The stored file and line are
// not printed.
std::ostream& Exception::toStream(std::ostream& os) const
{
    const auto& params = impl_->getParams();
    const auto& details = impl_->getDetails();
    for (std::size_t i = 0; i < impl_->getMessages().size(); ++i) {
        os << impl_->getMessages()[i] << std::endl;
        // Parameters and detail are optional per level; testing for them avoids blank lines.
        if (!params[i].empty()) {
            for (std::size_t j = 0; j < params[i].size(); ++j) {
                if (j > 0) os << ", ";
                os << params[i][j].first << ": " << params[i][j].second;
            }
            os << std::endl;
        }
        if (!details[i].empty()) os << details[i] << std::endl;
    }
    return os;
}

// Same text as toStream, including the line break after the last entry; empty when there are no
// levels.
std::string Exception::toString() const
{
    std::ostringstream os;
    toStream(os);
    return os.str();
}

std::ostream& operator<<(std::ostream& os, const Exception& e) { return e.toStream(os); }

// The prefix goes into the base record, so the cancel state lives in the data and not just in the
// type. It therefore survives copy() and slicing to Exception.
CancelException::CancelException(const std::string& file, int line, const std::string& key)
    : Exception(file, line, cancelMark + key)
{
}
CancelException::~CancelException() = default;
// Needs no search, since the constructor has always stored the mark.
bool CancelException::isCancel() const { return true; }

}  // namespace vnbase
