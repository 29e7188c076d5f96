#pragma once

#include "tqarray/vector.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

// Sparse M by N matrix, real or complex, in compressed sparse columns: colStart has N + 1
// offsets, rows and values hold the stored entries column by column, 0-based. Complex
// values are interleaved (re, im). Copies share the storage; every member that changes the
// matrix gives it a storage of its own first. The building members leave it canonical:
// rows ascending within each column, no repeated entry (repeated triplets are summed) and
// no exact zero. The entry arrays may be longer than the stored count (reserved room).
class Sparse {
public:
    Sparse() : storage_(std::make_shared<Storage>(0)) {}

    // The matrix of the triplets (rows[k], cols[k], vals.get(k)).
    Sparse(const std::vector<unsigned long>& rows, const std::vector<unsigned long>& cols, const Vector& vals,
           std::uint64_t m, std::uint64_t n)
        : Sparse()
    {
        if (vals.size() != rows.size())
            throw std::invalid_argument("Sparse: as many values as triplets needed");
        std::vector<Entry> entries = tripletEntries(rows, cols, m, n);
        for (std::size_t k = 0; k < entries.size(); ++k)
            entries[k].value = vals.get(k);
        assign(m, n, std::move(entries), !vals.isComplex());
    }

    Sparse(const Sparse&) = default;
    Sparse& operator=(const Sparse&) = default;
    virtual ~Sparse() = default;

    virtual std::uint64_t getM() const { return m_; }
    virtual std::uint64_t getN() const { return n_; }
    virtual std::uint64_t getNnz() const { return storage_->colStart.back(); }
    virtual bool isReal() const { return real_; }

    // An m by n matrix without entries, with room for nnz of them.
    Sparse& zeros(std::uint64_t m, std::uint64_t n, std::uint64_t nnz = 0, bool complex = false)
    {
        storage_ = std::make_shared<Storage>(n);
        storage_->rows.resize(nnz);
        storage_->values.resize(complex ? 2 * nnz : nnz);
        m_ = m;
        n_ = n;
        real_ = !complex;
        return *this;
    }

    Sparse& vectorTripletToSparse(const std::vector<unsigned long>& rows, const std::vector<unsigned long>& cols,
                                  const std::vector<double>& vals, unsigned long m, unsigned long n)
    {
        if (vals.size() != rows.size())
            throw std::invalid_argument("Sparse: as many values as triplets needed");
        std::vector<Entry> entries = tripletEntries(rows, cols, m, n);
        for (std::size_t k = 0; k < entries.size(); ++k)
            entries[k].value = vals[k];
        assign(m, n, std::move(entries), true);
        return *this;
    }

    // Ones on the main diagonal.
    static Sparse eye(std::uint64_t m, std::uint64_t n)
    {
        std::vector<Entry> entries;
        for (std::uint64_t k = 0; k < std::min(m, n); ++k)
            entries.push_back({k, k, 1.0});
        Sparse result;
        result.assign(m, n, std::move(entries), true);
        return result;
    }

    Sparse& identity(std::uint64_t n) { return *this = eye(n, n); }

    Sparse& resize(std::uint64_t m, std::uint64_t n) { return zeros(m, n); }

    // Adopts compressed columns as given, after checking their structure.
    Sparse& setCsc(std::uint64_t m, std::uint64_t n, const std::vector<std::uint64_t>& colStart,
                   const std::vector<std::uint64_t>& rows, const std::vector<double>& vals)
    {
        const bool offsetsValid = colStart.size() == n + 1 && colStart.front() == 0 &&
                                  std::is_sorted(colStart.begin(), colStart.end()) && colStart.back() == rows.size();
        if (!offsetsValid || vals.size() != rows.size() ||
            std::any_of(rows.begin(), rows.end(), [m](std::uint64_t r) { return r >= m; }))
            throw std::invalid_argument("Sparse: inconsistent compressed columns");
        auto storage = std::make_shared<Storage>(n);
        storage->colStart = colStart;
        storage->rows = rows;
        storage->values = vals;
        storage_ = std::move(storage);
        m_ = m;
        n_ = n;
        real_ = true;
        return *this;
    }

    // The storage is always by columns: a copy.
    Sparse convertToCol() const { return *this; }

    const std::uint64_t* colStartData() const { return storage_->colStart.data(); }
    const std::uint64_t* rowIndexData() const { return storage_->rows.data(); }
    // Null for a complex matrix.
    const double* realData() const { return real_ ? storage_->values.data() : nullptr; }
    // Null for a real matrix.
    const std::complex<double>* complexData() const
    {
        return real_ ? nullptr : reinterpret_cast<const std::complex<double>*>(storage_->values.data());
    }

    // two[0] receives the row and two[1] the column index of every stored entry, 0-based.
    void getIdx(const std::vector<int*>& two) const { getIdxBlock(two, 1, static_cast<int>(getNnz())); }

    // The same for the count entries from the 1-based stored entry first on.
    void getIdxBlock(const std::vector<int*>& two, int first, int count) const
    {
        if (two.size() < 2)
            throw std::invalid_argument("Sparse: two index arrays needed");
        const std::uint64_t begin = blockBegin(first, count);
        const std::uint64_t end = begin + static_cast<std::uint64_t>(count);
        for (std::uint64_t col = 0; col < n_; ++col) {
            const std::uint64_t from = std::max(begin, storage_->colStart[col]);
            const std::uint64_t to = std::min(end, storage_->colStart[col + 1]);
            for (std::uint64_t k = from; k < to; ++k) {
                two[0][k - begin] = static_cast<int>(storage_->rows[k]);
                two[1][k - begin] = static_cast<int>(col);
            }
        }
    }

    void getReal(double* out) const { getRealBlock(out, 1, static_cast<int>(getNnz())); }
    void getRealBlock(double* out, int first, int count) const { copyParts(out, first, count, 0); }
    // Zeros for a real matrix.
    void getImag(double* out) const { getImagBlock(out, 1, static_cast<int>(getNnz())); }
    void getImagBlock(double* out, int first, int count) const { copyParts(out, first, count, 1); }

    // (row, column) of every stored entry in storage order.
    void getEntries(std::vector<std::pair<int, int>>& out) const
    {
        out.clear();
        forEachEntry([&out](std::uint64_t row, std::uint64_t col, std::complex<double>) {
            out.emplace_back(static_cast<int>(row), static_cast<int>(col));
        });
    }

    // (column, row) of every stored entry, the row as ~row when the value is negative.
    void getSignedEntries(std::vector<std::pair<int, int>>& out) const
    {
        out.clear();
        forEachEntry([&out](std::uint64_t row, std::uint64_t col, std::complex<double> value) {
            const int r = static_cast<int>(row);
            out.emplace_back(static_cast<int>(col), value.real() < 0 ? ~r : r);
        });
    }

    // Bring entries written through the raw arrays into canonical form; cheap when they are.
    void finalize() { canonicalize(); }
    void normalize() { canonicalize(); }
    void finish(int, int) { canonicalize(); }

    friend std::ostream& operator<<(std::ostream& os, const Sparse& s)
    {
        os << "Sparse " << s.m_ << " x " << s.n_ << " nnz=" << s.getNnz() << "\n";
        s.forEachEntry([&os, &s](std::uint64_t row, std::uint64_t col, std::complex<double> value) {
            os << "(" << row << "," << col << ") ";
            if (s.real_)
                os << value.real();
            else
                os << value;
            os << "\n";
        });
        return os;
    }

private:
    struct Storage {
        explicit Storage(std::uint64_t columns) : colStart(columns + 1, 0) {}
        std::vector<std::uint64_t> colStart;
        std::vector<std::uint64_t> rows;
        std::vector<double> values;
    };

    struct Entry {
        std::uint64_t row;
        std::uint64_t col;
        std::complex<double> value;
    };

    static std::vector<Entry> tripletEntries(const std::vector<unsigned long>& rows,
                                             const std::vector<unsigned long>& cols, std::uint64_t m,
                                             std::uint64_t n)
    {
        if (rows.size() != cols.size())
            throw std::invalid_argument("Sparse: as many rows as columns needed");
        std::vector<Entry> entries(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (rows[k] >= m || cols[k] >= n)
                throw std::invalid_argument("Sparse: triplet outside the matrix");
            entries[k].row = rows[k];
            entries[k].col = cols[k];
        }
        return entries;
    }

    std::complex<double> valueAt(std::uint64_t k) const
    {
        const std::vector<double>& v = storage_->values;
        return real_ ? std::complex<double>(v[k]) : std::complex<double>(v[2 * k], v[2 * k + 1]);
    }

    template <typename F>
    void forEachEntry(F visit) const
    {
        for (std::uint64_t col = 0; col < n_; ++col)
            for (std::uint64_t k = storage_->colStart[col]; k < storage_->colStart[col + 1]; ++k)
                visit(storage_->rows[k], col, valueAt(k));
    }

    // The 0-based start of a block of stored entries given 1-based.
    std::uint64_t blockBegin(int first, int count) const
    {
        if (first < 1 || count < 0 || static_cast<std::uint64_t>(first - 1) + count > getNnz())
            throw std::invalid_argument("Sparse: block outside the stored entries");
        return static_cast<std::uint64_t>(first - 1);
    }

    // Real (part 0) or imaginary (part 1) parts of a block of stored entries.
    void copyParts(double* out, int first, int count, int part) const
    {
        const std::uint64_t begin = blockBegin(first, count);
        for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(count); ++k) {
            const std::complex<double> value = valueAt(begin + k);
            out[k] = part == 0 ? value.real() : value.imag();
        }
    }

    // Sorts by column and row, sums repeated positions and drops exact zeros.
    void assign(std::uint64_t m, std::uint64_t n, std::vector<Entry> entries, bool real)
    {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.col != b.col ? a.col < b.col : a.row < b.row;
        });
        auto storage = std::make_shared<Storage>(n);
        std::size_t at = 0;
        while (at < entries.size()) {
            Entry sum = entries[at];
            for (++at; at < entries.size() && entries[at].col == sum.col && entries[at].row == sum.row; ++at)
                sum.value += entries[at].value;
            if (sum.value == std::complex<double>())
                continue;
            ++storage->colStart[sum.col + 1];
            storage->rows.push_back(sum.row);
            storage->values.push_back(sum.value.real());
            if (!real)
                storage->values.push_back(sum.value.imag());
        }
        for (std::uint64_t col = 0; col < n; ++col)
            storage->colStart[col + 1] += storage->colStart[col];
        storage_ = std::move(storage);
        m_ = m;
        n_ = n;
        real_ = real;
    }

    bool canonical() const
    {
        for (std::uint64_t col = 0; col < n_; ++col) {
            for (std::uint64_t k = storage_->colStart[col]; k < storage_->colStart[col + 1]; ++k) {
                const bool ascending = k == storage_->colStart[col] || storage_->rows[k - 1] < storage_->rows[k];
                if (!ascending || valueAt(k) == std::complex<double>())
                    return false;
            }
        }
        return true;
    }

    // Rebuilds non-canonical entries, keeping the room of the entry arrays.
    void canonicalize()
    {
        if (canonical())
            return;
        std::vector<Entry> entries;
        forEachEntry([&entries](std::uint64_t row, std::uint64_t col, std::complex<double> value) {
            entries.push_back({row, col, value});
        });
        const std::size_t rowRoom = storage_->rows.size();
        const std::size_t valueRoom = storage_->values.size();
        assign(m_, n_, std::move(entries), real_);
        storage_->rows.resize(std::max(rowRoom, storage_->rows.size()));
        storage_->values.resize(std::max(valueRoom, storage_->values.size()));
    }

    std::shared_ptr<Storage> storage_;
    std::uint64_t m_ = 0;
    std::uint64_t n_ = 0;
    bool real_ = true;
};
