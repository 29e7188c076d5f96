#pragma once

// Reading the database file of a Jdb.
#include "tqjdb/jdb.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class JdbReader {
public:
    JdbReader(Jdb& db, const std::wstring& path);

    // Fills the empty database from the file, in the format that Jdb describes; a file that
    // cannot be read, or a line that breaks the format, throws "Jdb_read_error".
    void read();

private:
    using Fields = std::vector<std::string_view>;

    std::ifstream open() const;
    void addRecord(const Fields& fields);
    void addGroup(const Fields& fields);
    void addMaterial(const Fields& fields);
    void addVariable(const Fields& fields);
    void addPhase(const Fields& fields);
    void addVariant(const Fields& fields);
    void addFunction(const Fields& fields);
    void addSub(const Fields& fields);
    // Each variant's function among the functions of its material, once all are read.
    void checkVariantFunctions();

    // n fields, or with more set at least n.
    void requireFields(const Fields& fields, std::size_t n, bool more = false) const;
    int integer(std::string_view field) const;
    // The field as an index below count.
    std::size_t indexBelow(std::string_view field, std::size_t count, const char* what) const;
    template <typename T>
    std::vector<T> list(std::string_view field) const;
    Jdb::Material& material(std::string_view field);
    Jdb::Variable& variable(const Fields& fields);
    [[noreturn]] void fail(const std::string& detail) const;

    struct VariantFunction {
        std::size_t material;
        int function;
        std::size_t line;
    };

    Jdb& db_;
    std::wstring path_;
    std::size_t line_ = 0;
    std::vector<VariantFunction> variantFunctions_;
};
