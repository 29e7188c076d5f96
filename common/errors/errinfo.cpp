#include "tqutil/errinfo.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

using vnbase::Exception;

namespace {

using Items = std::vector<std::string>;

constexpr char internalError[] = "Internal_error_in_error_handling";
constexpr char errinfoAssertionFailure[] = "TOLVEX_assertion_failure";
constexpr char unknownErrorMessage[] = "Unknown_error_message";
constexpr std::size_t maxListedDomains = 10;

struct Noun {
    const char* one;
    const char* several;
    std::string form(bool plural) const { return plural ? several : one; }
};

bool enclosedInBraces(std::string_view text)
{
    return text.size() >= 2 && text.front() == '{' && text.back() == '}';
}

// Cuts text (less one enclosing pair of braces) at every occurrence of the first
// separator that occurs in it; without any, the text is the single item.
Items split(std::string_view text, std::initializer_list<std::string_view> separators)
{
    if (enclosedInBraces(text)) text = text.substr(1, text.size() - 2);
    if (text.empty()) return {};
    for (std::string_view separator : separators) {
        if (text.find(separator) == std::string_view::npos) continue;
        Items items;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos;
             from = at + separator.size())
            items.emplace_back(text.substr(from, at - from));
        items.emplace_back(text.substr(from));
        return items;
    }
    return {std::string(text)};
}

Items valueList(std::string_view text)
{
    return split(text, {", ", ",", " "});
}

// Groups of values written as {{1,2},{3}}.
std::vector<Items> groupList(std::string_view text)
{
    if (text.empty()) return {};
    if (!enclosedInBraces(text)) throw Exception(__FILE__, __LINE__, errinfoAssertionFailure);
    std::vector<Items> groups;
    for (const std::string& piece : split(text.substr(1, text.size() - 2), {"}, {", "},{", "} {"}))
        groups.push_back(valueList(piece));
    return groups;
}

std::string join(const Items& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ", ";
        text += items[i];
    }
    return text;
}

// Keeps the first ten domain numbers; " ..." stands for the rest.
Items errinfoTruncated(Items items)
{
    if (items.size() > maxListedDomains) {
        items.resize(maxListedDomains);
        items.emplace_back(" ...");
    }
    return items;
}

void appendDomainList(ErrInfo::Params& params, const std::string& sdim, const std::string& edim, Items domains,
                      bool meshint)
{
    const Items items = errinfoTruncated(std::move(domains));
    params.emplace_back(ErrInfo::getDomTypeName(sdim[0], edim[0], ErrInfo::plural(items), meshint), join(items));
}

const std::string& tagName(const std::string& tag)
{
    const auto entry = ErrInfo::tags.find(tag);
    return entry == ErrInfo::tags.end() ? tag : entry->second;
}

// The position tags of one line, each from its last occurrence.
struct LinePosition {
    std::string sdim, edim, doms, geom, meshint;
    bool product = false;

    explicit LinePosition(const ErrInfo::Params& pairs)
    {
        for (const auto& [tag, value] : pairs) {
            if (tag == "doms")
                doms = value;
            else if (tag == "meshint")
                meshint = value;
            else if (tag == "prod")
                product = true;
            else if (!value.empty())
                keepNonEmpty(tag, value);
        }
    }
    void keepNonEmpty(const std::string& tag, const std::string& value)
    {
        if (tag == "sdim") sdim = value;
        if (tag == "edim") edim = value;
        if (tag == "geom") geom = value;
    }
    bool complete() const { return !sdim.empty() && !edim.empty() && !doms.empty() && !geom.empty(); }
    bool global() const { return !geom.empty() && geom[0] == '0'; }
};

// One geometry with its domains per entry of the product's lists, or the geometries alone
// when the lists do not match.
void appendProductListing(ErrInfo::Params& params, const LinePosition& pos)
{
    const Items geometries = valueList(pos.geom);
    const Items sdims = valueList(pos.sdim);
    const Items edims = valueList(pos.edim);
    const Items meshints = valueList(pos.meshint);
    const std::vector<Items> groups = groupList(pos.doms);
    const std::size_t n = geometries.size();
    if (n == 0) return;
    if (sdims.size() == n && edims.size() == n && groups.size() == n) {
        for (std::size_t i = 0; i < n; ++i) {
            params.emplace_back("Geometry", geometries[i]);
            if (sdims[i].size() == 1 && edims[i].size() == 1)
                appendDomainList(params, sdims[i], edims[i], groups[i], i < meshints.size() && meshints[i] == "1");
        }
    } else if (n == 1) {
        params.emplace_back("Geometry", geometries[0]);
    } else {
        params.emplace_back("Geometries", join(geometries));
    }
}

// A line as one exception level, and the text by which equal levels are recognised.
struct ResolvedLine {
    const ErrPosInfo& line;
    std::string key;
    ErrInfo::Params params;

    ResolvedLine(const ErrInfo& info, const ErrPosInfo& source, const std::string& messageKey)
        : line(source), key(messageKey)
    {
        info.addLineInfoParams(params, line);
        if (key == ErrInfo::ERRINFO_USE_CUSTOM_ERROR_MESSAGE) takeCustomKey();
    }

    void takeCustomKey()
    {
        const auto custom = std::find_if(params.begin(), params.end(), [](const auto& param) {
            return param.first == ErrInfo::ERRINFO_CUSTOM_ERROR_MESSAGE;
        });
        if (custom != params.end()) {
            key = custom->second;
            params.erase(custom);
        }
        if (key == ErrInfo::ERRINFO_USE_CUSTOM_ERROR_MESSAGE) throw Exception(__FILE__, __LINE__, errinfoAssertionFailure);
    }

    std::string signature() const
    {
        std::string text = key + "$";
        for (const auto& [name, value] : params) text += name + "$" + value + "$";
        return text + line.details;
    }

    void addTo(Exception& e) const
    {
        if (line.details.empty())
            e.add(line.file, line.line, key, params);
        else
            e.add(line.file, line.line, key, params, line.details);
    }

    WrapperExc toWrapper(const ErrInfo& info) const
    {
        if (line.details.empty()) return WrapperExc(line.file, line.line, key, params, info);
        return WrapperExc(line.file, line.line, key, params, line.details, info);
    }
};

const std::pair<bool, std::string>* findMessage(const std::string& code)
{
    const auto entry = ErrInfo::messages.find(code);
    return entry == ErrInfo::messages.end() ? nullptr : &entry->second;
}

WrapperExc unknownCodeException(const ErrPosInfo& line, const ErrInfo& info)
{
    return WrapperExc(line.file, line.line, internalError, "Message", line.message, info);
}

}  // namespace

void ErrInfo::newLine(const std::string& file, const int& line)
{
    lines_.push_back(ErrPosInfo{file, line, {}, {}, {}});
}

std::string& ErrInfo::operator[](const std::string& tag)
{
    const bool isText = tag == "message" || tag == "details";
    if (!isText && tags.find(tag) == tags.end()) {
        if (lines_.empty()) throw Exception(__FILE__, __LINE__, internalError);
        throw Exception(lines_.back().file, lines_.back().line, internalError);
    }
    if (lines_.empty()) newLine(__FILE__, __LINE__);
    ErrPosInfo& current = lines_.back();
    if (isText) {
        std::string& text = tag == "message" ? current.message : current.details;
        if (!text.empty()) throw Exception(current.file, current.line, internalError);
        return text;
    }
    return current.parameters.emplace_back(tag, std::string()).second;
}

const std::string& ErrInfo::getMessage(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= lines_.size()) throw Exception(__FILE__, __LINE__, internalError);
    return lines_[i].message;
}

bool ErrInfo::isFatal() const
{
    for (const ErrPosInfo& line : lines_) {
        const auto* entry = findMessage(line.message);
        if (entry && entry->first) return true;
    }
    return false;
}

WrapperExc ErrInfo::makeException() const
{
    if (lines_.empty()) throw Exception(__FILE__, __LINE__, internalError, "No_error_message");
    const auto* lastEntry = findMessage(lines_.back().message);
    if (!lastEntry) return unknownCodeException(lines_.back(), *this);
    const ResolvedLine last(*this, lines_.back(), lastEntry->second);
    WrapperExc e = last.toWrapper(*this);
    std::string previousSignature = last.signature();
    for (auto it = lines_.rbegin() + 1; it != lines_.rend(); ++it) {
        const auto* entry = findMessage(it->message);
        if (!entry) return unknownCodeException(*it, *this);
        const ResolvedLine resolved(*this, *it, entry->second);
        std::string signature = resolved.signature();
        if (signature != previousSignature) resolved.addTo(e);
        previousSignature = std::move(signature);
    }
    return e;
}

void ErrInfo::addException(Exception& e) const
{
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const auto* entry = findMessage(it->message);
        if (!entry) throw Exception(__FILE__, __LINE__, internalError, unknownErrorMessage);
        ResolvedLine(*this, *it, entry->second).addTo(e);
    }
}

void ErrInfo::addLineInfoParams(Params& params, const ErrPosInfo& line) const
{
    const LinePosition pos(line.parameters);
    const bool complete = pos.complete();
    const bool global = pos.global();
    const bool productListing = complete && pos.product;
    for (const auto& [tag, value] : line.parameters) {
        if (tag == "meshint") continue;
        if (productListing) {
            if (tag == "sdim" || tag == "edim" || tag == "geom" || tag == "doms") continue;
            if (tag == "prod") {
                if (value == "incomplete")
                    params.emplace_back("Incomplete_product_geometry", std::string());
                else
                    params.emplace_back(tagName(tag), value);
                appendProductListing(params, pos);
                continue;
            }
        }
        if (tag == "sdim") continue;
        if (tag == "edim" && complete) continue;
        if ((tag == "edim" || tag == "doms") && global) continue;
        if (tag == "geom" && global)
            params.emplace_back("Global_scope", std::string());
        else if (tag == "doms" && complete && !pos.product)
            appendDomainList(params, pos.sdim, pos.edim, valueList(value), pos.meshint == "1");
        else
            params.emplace_back(tagName(tag), value);
    }
}

std::string ErrInfo::getDomTypeName(int sdim, int edim, bool plural, bool meshint)
{
    Noun noun;
    switch (sdim - edim) {
    case 0: noun = meshint ? Noun{"Interior_mesh_boundaries_in_domain", "Interior_mesh_boundaries_in_domains"}
                           : Noun{"Domain", "Domains"}; break;
    case 1: noun = {"Boundary", "Boundaries"}; break;
    case 2: noun = sdim == 3 || sdim == '3' ? Noun{"Edge", "Edges"} : Noun{"Point", "Points"}; break;
    case 3: noun = {"Point", "Points"}; break;
    default: throw Exception(__FILE__, __LINE__, internalError, unknownErrorMessage);
    }
    return noun.form(plural);
}

std::string ErrInfo::getDomTypeGeomName(int sdim, int edim, bool plural, bool lowerFirst)
{
    const Noun noun = edim == 0      ? Noun{"Vertex", "Vertices"}
                      : sdim == edim ? Noun{"Domain", "Domains"}
                      : edim == 1    ? Noun{"Edge", "Edges"}
                                     : Noun{"Face", "Faces"};
    std::string name = noun.form(plural);
    if (lowerFirst) name[0] = static_cast<char>(name[0] + 32);
    return name;
}

bool ErrInfo::plural(const std::vector<std::string>& items)
{
    if (items.size() >= 2) return true;
    return items.size() == 1 && items[0].find('-', 1) != std::string::npos;
}

WrapperExc::WrapperExc(const ErrInfo& info) : info_(info) {}

WrapperExc::WrapperExc(const std::string& file, int line, const std::string& key, const ErrInfo::Params& params,
                       const ErrInfo& info)
    : Exception(file, line, key, params), info_(info)
{
}

WrapperExc::WrapperExc(const std::string& file, int line, const std::string& key, const ErrInfo::Params& params,
                       const std::string& detail, const ErrInfo& info)
    : Exception(file, line, key, params, detail), info_(info)
{
}

WrapperExc::WrapperExc(const std::string& file, int line, const std::string& key, const std::string& name,
                       const std::string& value, const ErrInfo& info)
    : Exception(file, line, key, name, value), info_(info)
{
}

WrapperExc::~WrapperExc() = default;
