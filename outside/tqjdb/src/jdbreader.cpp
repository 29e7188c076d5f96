#include "jdbreader.h"

#include "stubkit/canned.h"
#include "tqutil/exception.h"
#include "tqutil/multibyte.h"

#include <stdexcept>

JdbReader::JdbReader(Jdb& db, const std::wstring& path) : db_(db), path_(path) {}

void JdbReader::read()
{
    std::ifstream in = open();
    std::string text;
    while (std::getline(in, text)) {
        ++line_;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) continue;
        Fields fields;
        for (std::string_view rest = text;;) {
            const std::size_t tab = rest.find('\t');
            fields.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        addRecord(fields);
    }
    if (in.bad()) {
        line_ = 0;
        fail("The file could not be read to its end");
    }
    checkVariantFunctions();
}

std::ifstream JdbReader::open() const
{
    std::ifstream in;
    // A NUL would end the path early and name another file.
    if (path_.find(L'\0') == std::wstring::npos) {
        try {
            in.open(*vn::MultiByteString(path_), std::ios::binary);
        } catch (const vnbase::Exception&) {
            // A path that the user's encoding cannot represent names no file.
        }
    }
    if (!in.is_open()) fail("The file cannot be opened");
    return in;
}

void JdbReader::addRecord(const Fields& fields)
{
    const std::string_view kind = fields[0];
    if (kind == "G")
        addGroup(fields);
    else if (kind == "M")
        addMaterial(fields);
    else if (kind == "V")
        addVariable(fields);
    else if (kind == "P")
        addPhase(fields);
    else if (kind == "A")
        addVariant(fields);
    else if (kind == "F")
        addFunction(fields);
    else if (kind == "S")
        addSub(fields);
    else
        fail("Unknown record \"" + std::string(kind) + "\"");
}

void JdbReader::addGroup(const Fields& fields)
{
    requireFields(fields, 4);
    const int index = static_cast<int>(db_.groups_.size());
    if (integer(fields[1]) != index) fail("Group " + std::to_string(index) + " expected");
    const int parent = integer(fields[2]);
    if (parent == -1) {
        if (db_.root_ != -1) fail("A second root group");
        db_.root_ = index;
    } else {
        db_.groups_[indexBelow(fields[2], db_.groups_.size(), "parent group")].groups.push_back(index);
    }
    db_.groups_.push_back({parent, std::string(fields[3]), {}, {}});
}

void JdbReader::addMaterial(const Fields& fields)
{
    requireFields(fields, 7);
    const int index = static_cast<int>(db_.materials_.size());
    if (integer(fields[1]) != index) fail("Material " + std::to_string(index) + " expected");
    const std::size_t group = indexBelow(fields[2], db_.groups_.size(), "group");
    db_.groups_[group].materials.push_back(index);
    db_.materials_.push_back({static_cast<int>(group), std::string(fields[3]), std::string(fields[4]),
                              std::string(fields[5]), std::string(fields[6]), {}, {}});
}

void JdbReader::addVariable(const Fields& fields)
{
    requireFields(fields, 3);
    material(fields[1]).variables.push_back({std::string(fields[2]), {}});
}

void JdbReader::addPhase(const Fields& fields)
{
    requireFields(fields, 4);
    variable(fields).phases.push_back({std::string(fields[3]), {}});
}

void JdbReader::addVariant(const Fields& fields)
{
    requireFields(fields, 6, true);
    Jdb::Variable& owner = variable(fields);
    Jdb::Phase& phase = owner.phases[indexBelow(fields[3], owner.phases.size(), "phase")];
    const int function = integer(fields[4]);
    variantFunctions_.push_back({indexBelow(fields[1], db_.materials_.size(), "material"), function, line_});
    phase.variants.push_back({function, std::string(fields[5]), {fields.begin() + 6, fields.end()}});
}

void JdbReader::addFunction(const Fields& fields)
{
    requireFields(fields, 5);
    material(fields[1]).functions.push_back(
        {std::string(fields[2]), std::string(fields[3]), list<double>(fields[4]), {}});
}

void JdbReader::addSub(const Fields& fields)
{
    requireFields(fields, 6);
    Jdb::Material& owner = material(fields[1]);
    owner.functions[indexBelow(fields[2], owner.functions.size(), "function")].subs.push_back(
        {std::string(fields[3]), list<int>(fields[4]), list<double>(fields[5])});
}

void JdbReader::checkVariantFunctions()
{
    for (const VariantFunction& used : variantFunctions_) {
        const std::size_t count = db_.materials_[used.material].functions.size();
        if (used.function < 0 || static_cast<std::size_t>(used.function) >= count) {
            line_ = used.line;
            fail("Function " + std::to_string(used.function) + " of the material out of range");
        }
    }
}

void JdbReader::requireFields(const Fields& fields, std::size_t n, bool more) const
{
    if (fields.size() < n || (!more && fields.size() > n))
        fail(std::to_string(n) + (more ? " or more" : "") + " fields expected, found " + std::to_string(fields.size()));
}

int JdbReader::integer(std::string_view field) const
{
    try {
        return tqstub::parseNumber<int>(field, "Jdb");
    } catch (const std::invalid_argument&) {
        fail("Integer expected, found \"" + std::string(field) + "\"");
    }
}

std::size_t JdbReader::indexBelow(std::string_view field, std::size_t count, const char* what) const
{
    const int index = integer(field);
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        fail(std::string(what) + " " + std::to_string(index) + " out of range");
    return static_cast<std::size_t>(index);
}

template <typename T>
std::vector<T> JdbReader::list(std::string_view field) const
{
    try {
        return tqstub::parseList<T>(field, "Jdb");
    } catch (const std::invalid_argument&) {
        fail("List of numbers expected, found \"" + std::string(field) + "\"");
    }
}

Jdb::Material& JdbReader::material(std::string_view field)
{
    return db_.materials_[indexBelow(field, db_.materials_.size(), "material")];
}

Jdb::Variable& JdbReader::variable(const Fields& fields)
{
    Jdb::Material& owner = material(fields[1]);
    return owner.variables[indexBelow(fields[2], owner.variables.size(), "variable")];
}

void JdbReader::fail(const std::string& detail) const
{
    std::string file;
    vnbase::Exception::truncateTo8BitChars(path_, file);
    throw vnbase::Exception("jdb", __LINE__, "Jdb_read_error",
                            vnbase::Exception::Params{{"File", file}, {"Line", std::to_string(line_)}}, detail);
}
