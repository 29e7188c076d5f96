#pragma once

#include "tqarray/vector.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

class Sparse;

// Sparse functions of the array library; shape misuse throws std::invalid_argument.
namespace vnarray {
// Mode 2 the plain transpose, mode 1 the conjugate transpose.
Sparse transpose(const Sparse& a, int mode);
// The matrix of a's entries at the given rows and columns (0-based, any order, repeats allowed).
Sparse subMatrix(const Sparse& a, const std::vector<int>& rows, const std::vector<int>& cols);
// The sum of a non-empty list of matrices of one shape.
Sparse addMany(const std::vector<Sparse>& list);
// Mode 0 the product a b; no other mode is offered.
Sparse mul(const Sparse& a, const Sparse& b, int mode);
}  // namespace vnarray

// Sparse M by N matrix, real or complex, in compressed sparse columns: rows and values hold
// the stored entries column by column, 0-based; complex values are interleaved (re, im). The
// column offsets are N + 1, or, when far more columns are empty than entries are stored, kept
// as a list of the columns holding entries (colStartData() then makes the N + 1 offsets once),
// so that work and memory follow the entries rather than the declared size. Copies share the storage; every member that changes the
// matrix gives it a storage of its own first. The building members leave it canonical:
// rows ascending within each column, no repeated entry (repeated triplets are summed) and
// no exact zero. The entry arrays may be longer than the stored count (reserved room).
// The algebra (sums, products, scaling, transposes, sub-matrices) keeps that form; a real
// operand meets a complex one as complex.
class Sparse {
public:
    Sparse() : storage_(Storage::empty(0, 0)) {}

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
        storage_ = Storage::empty(n, nnz);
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
        auto storage = std::make_shared<Storage>(n, false);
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

    const std::uint64_t* colStartData() const { return storage_->offsets(n_); }
    // f(col, first, last) for every column that may hold entries, ascending: [first, last) are
    // its stored entries in rowIndexData() and the values; the columns left out hold none.
    // Unlike colStartData(), the work follows the entries when most columns are empty.
    template <typename F>
    void forEachColumn(F f) const
    {
        storage_->forEachColumn(n_, f);
    }
    // The stored entries [first, last) of column col.
    std::pair<std::uint64_t, std::uint64_t> columnEntries(std::uint64_t col) const { return storage_->spans()(col); }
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
        storage_->forEachColumn(n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = std::max(begin, first); k < std::min(end, last); ++k) {
                two[0][k - begin] = static_cast<int>(storage_->rows[k]);
                two[1][k - begin] = static_cast<int>(col);
            }
        });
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

    // Every stored value times f; scaling by 0 leaves no entry.
    Sparse& scale(double f)
    {
        *this = dispatch(real_, [this, f](auto tag) {
            return mapValues<decltype(tag), decltype(tag)>(
                *this, [f](std::uint64_t, decltype(tag) v) { return v * f; });
        });
        return *this;
    }

    // Row r times factors[r]; factors holds one element per row.
    Sparse& scaleRows(const Vector& factors)
    {
        if (factors.size() != m_)
            throw std::invalid_argument("Sparse: one row factor per row needed");
        if (real_ && !factors.isComplex()) {
            const double* f = factors.getdArr();
            *this = mapValues<double, double>(*this, [f](std::uint64_t row, double v) { return v * f[row]; });
        } else {
            const Sparse complex = complexified();
            *this = mapValues<std::complex<double>, std::complex<double>>(
                complex, [&factors](std::uint64_t row, std::complex<double> v) { return v * factors.get(row); });
        }
        return *this;
    }

    // +1 or -1 in place of every stored value (v / |v| for complex values).
    Sparse sign() const
    {
        return dispatch(real_, [this](auto tag) {
            using T = decltype(tag);
            return mapValues<T, T>(*this, [](std::uint64_t, T v) { return signOf(v); });
        });
    }

    // Removes every entry; the size stays.
    Sparse& clear()
    {
        storage_ = Storage::empty(n_, 0);
        return *this;
    }

    // Removes every entry of each column whose mask value is not 0; one mask value per column.
    Sparse& clearColumns(const std::vector<int>& mask)
    {
        if (mask.size() != n_)
            throw std::invalid_argument("Sparse: one mask value per column needed");
        *this = dispatch(real_, [this, &mask](auto tag) { return keptColumns<decltype(tag)>(*this, mask); });
        return *this;
    }

    // The blocks side by side in list order, each with the given row count.
    static Sparse hcat(const std::vector<std::shared_ptr<Sparse>>& blocks, unsigned long rows)
    {
        bool real = true;
        for (const std::shared_ptr<Sparse>& block : blocks) {
            if (!block || block->m_ != rows)
                throw std::invalid_argument("Sparse: blocks of a concatenation need the given row count");
            real = real && block->real_;
        }
        if (real)
            return concatenated<double>(blocks, rows, false);
        return concatenated<std::complex<double>>(blocks, rows, true);
    }

    // The blocks one below the other in list order; a block narrower than the widest has no
    // entries in the further columns.
    static Sparse vcat(const std::vector<std::shared_ptr<Sparse>>& blocks)
    {
        std::uint64_t rows = 0, columns = 0;
        bool real = true;
        for (const std::shared_ptr<Sparse>& block : blocks) {
            if (!block)
                throw std::invalid_argument("Sparse: an empty block in a concatenation");
            rows += block->m_;
            columns = std::max(columns, block->n_);
            real = real && block->real_;
        }
        if (real)
            return stacked<double>(blocks, rows, columns, false);
        return stacked<std::complex<double>>(blocks, rows, columns, true);
    }

    // |v| in place of every stored value; a complex matrix becomes real.
    Sparse& elabs()
    {
        *this = dispatch(real_, [this](auto tag) {
            using T = decltype(tag);
            return mapValues<T, double>(*this, [](std::uint64_t, T v) { return std::abs(v); });
        });
        return *this;
    }
    static Sparse elabs(const Sparse& a)
    {
        Sparse result = a;
        return result.elabs();
    }

    // One flag per row: 1 where the row holds a stored entry, else 0.
    std::vector<int> rowFlags() const
    {
        std::vector<int> flags(m_, 0);
        for (std::uint64_t k = 0; k < getNnz(); ++k)
            flags[storage_->rows[k]] = 1;
        return flags;
    }

    // The sum of a non-empty list of matrices of one shape.
    static Sparse addMany(const std::vector<Sparse>& list)
    {
        if (list.empty())
            throw std::invalid_argument("Sparse: a sum of no matrices");
        bool real = true;
        for (const Sparse& s : list) {
            if (s.m_ != list.front().m_ || s.n_ != list.front().n_)
                throw std::invalid_argument("Sparse: shapes of a sum differ");
            real = real && s.real_;
        }
        if (!real) {
            std::vector<Sparse> complex;
            complex.reserve(list.size());
            for (const Sparse& s : list)
                complex.push_back(s.complexified());
            return sumOf<std::complex<double>>(complex);
        }
        return sumOf<double>(list);
    }

    // *this += f * other; complex when f has an imaginary part or either matrix is complex. The
    // flag is accepted and unused.
    void addScaled(std::complex<double> f, const Sparse& other, int /*flag*/)
    {
        if (m_ != other.m_ || n_ != other.n_)
            throw std::invalid_argument("Sparse: shapes of a sum differ");
        if (f.imag() == 0 && real_ && other.real_) {
            *this = plus<double>(*this, f.real() * other);
            return;
        }
        const Sparse scaled = mapValues<std::complex<double>, std::complex<double>>(
            other.complexified(), [f](std::uint64_t, std::complex<double> v) { return f * v; });
        *this = plus<std::complex<double>>(complexified(), scaled);
    }

    friend Sparse operator+(const Sparse& a, const Sparse& b)
    {
        if (a.m_ != b.m_ || a.n_ != b.n_)
            throw std::invalid_argument("Sparse: shapes of a sum differ");
        if (a.real_ && b.real_)
            return plus<double>(a, b);
        return plus<std::complex<double>>(a.complexified(), b.complexified());
    }

    friend Sparse operator*(const Sparse& a, const Sparse& b)
    {
        if (a.n_ != b.m_)
            throw std::invalid_argument("Sparse: shapes of a product do not fit");
        if (a.real_ && b.real_)
            return times<double>(a, b);
        return times<std::complex<double>>(a.complexified(), b.complexified());
    }

    // The product with a vector of getN() elements; complex when either factor is.
    friend Vector operator*(const Sparse& a, const Vector& x)
    {
        if (x.size() != a.n_)
            throw std::invalid_argument("Sparse: shapes of a product do not fit");
        const bool complex = !a.real_ || x.isComplex();
        Vector out(a.m_, complex);
        double* re = out.getdArr();
        double* im = out.getiArr();
        a.forEachEntry([&](std::uint64_t row, std::uint64_t col, std::complex<double> value) {
            const std::complex<double> term = value * x.get(col);
            re[row] += term.real();
            if (complex)
                im[row] += term.imag();
        });
        return out;
    }

    friend Sparse operator*(double f, const Sparse& a)
    {
        Sparse result = a;
        return result.scale(f);
    }

    friend Sparse vnarray::transpose(const Sparse& a, int mode);
    friend Sparse vnarray::subMatrix(const Sparse& a, const std::vector<int>& rows, const std::vector<int>& cols);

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
    // Whether count columns, or rows of an accumulator, are far more than the entries call for.
    static bool mostlyEmpty(std::uint64_t count, std::uint64_t entries) { return count > 64 * entries + 65536; }

    // Dense: colStart holds the N + 1 offsets. Listed: columns holds the columns that hold
    // entries, ascending, and colStart the start of each of them and the end. Filled by
    // close() column after column, ascending, then closeRest().
    struct Storage {
        Storage(std::uint64_t columns, bool listed) : colStart(listed ? 1 : columns + 1, 0), listed(listed) {}

        // A storage of n columns without entries; listed when n is far beyond the room.
        static std::shared_ptr<Storage> empty(std::uint64_t n, std::uint64_t room)
        {
            return std::make_shared<Storage>(n, mostlyEmpty(n, room));
        }

        // The entries added since the last close belong to column col; skipped columns are empty.
        void close(std::uint64_t col)
        {
            if (!listed && col == closed)
                colStart[++closed] = rows.size();
            else
                closeAfterGap(col);
        }

        void closeAfterGap(std::uint64_t col)
        {
            const std::uint64_t end = rows.size();
            if (listed) {
                if (end > colStart.back()) {
                    columns.push_back(col);
                    colStart.push_back(end);
                }
                return;
            }
            if (col > closed)
                std::fill(colStart.begin() + static_cast<std::ptrdiff_t>(closed) + 1,
                          colStart.begin() + static_cast<std::ptrdiff_t>(col) + 1, colStart[closed]);
            colStart[col + 1] = end;
            closed = col + 1;
        }

        // The columns not closed are empty.
        void closeRest()
        {
            if (!listed)
                std::fill(colStart.begin() + static_cast<std::ptrdiff_t>(closed) + 1, colStart.end(), colStart[closed]);
        }

        // Finds the stored entries of a column; a value copy, so that its pointers stay in
        // registers while entries are written elsewhere.
        struct Spans {
            const std::uint64_t* starts;
            const std::uint64_t* columns;
            std::size_t listedCount;

            // The stored entries [first, last) of column col.
            std::pair<std::uint64_t, std::uint64_t> operator()(std::uint64_t col) const
            {
                if (!columns)
                    return {starts[col], starts[col + 1]};
                const std::uint64_t* at = std::lower_bound(columns, columns + listedCount, col);
                if (at == columns + listedCount || *at != col)
                    return {0, 0};
                return {starts[at - columns], starts[at - columns + 1]};
            }
        };

        Spans spans() const { return {colStart.data(), listed ? columns.data() : nullptr, columns.size()}; }

        // f(col, first, last) for every column of n that may hold entries, ascending.
        template <typename F>
        void forEachColumn(std::uint64_t n, F f) const
        {
            const std::uint64_t* listedColumns = listed ? columns.data() : nullptr;
            const std::uint64_t* starts = colStart.data();
            const std::uint64_t count = listed ? columns.size() : n;
            for (std::uint64_t k = 0; k < count; ++k)
                f(listedColumns ? listedColumns[k] : k, starts[k], starts[k + 1]);
        }

        // The n + 1 column offsets.
        const std::uint64_t* offsets(std::uint64_t n) const
        {
            if (!listed)
                return colStart.data();
            std::call_once(expandOnce, [this, n] {
                expanded.assign(n + 1, 0);
                std::size_t k = 0;
                for (std::uint64_t col = 0; col < n; ++col) {
                    if (k < columns.size() && columns[k] == col)
                        ++k;
                    expanded[col + 1] = colStart[k];
                }
            });
            return expanded.data();
        }

        std::vector<std::uint64_t> colStart;
        std::vector<std::uint64_t> columns;
        bool listed;
        // Columns closed so far (dense).
        std::uint64_t closed = 0;
        std::vector<std::uint64_t> rows;
        std::vector<double> values;
        mutable std::once_flag expandOnce;
        mutable std::vector<std::uint64_t> expanded;
    };

    static std::vector<const Sparse*> pointersTo(const std::vector<Sparse>& list)
    {
        std::vector<const Sparse*> pointers;
        for (const Sparse& s : list)
            pointers.push_back(&s);
        return pointers;
    }

    // The columns in which one of the matrices may hold entries, ascending: every column of
    // the dense ones, then the listed columns beyond them.
    class ColumnsOf {
    public:
        explicit ColumnsOf(const std::vector<const Sparse*>& list)
        {
            for (const Sparse* s : list) {
                if (s->storage_->listed)
                    beyond_.insert(beyond_.end(), s->storage_->columns.begin(), s->storage_->columns.end());
                else
                    denseEnd_ = std::max(denseEnd_, s->n_);
            }
            std::sort(beyond_.begin(), beyond_.end());
            beyond_.erase(std::unique(beyond_.begin(), beyond_.end()), beyond_.end());
            beyond_.erase(beyond_.begin(), std::lower_bound(beyond_.begin(), beyond_.end(), denseEnd_));
        }

        std::uint64_t count() const { return denseEnd_ + beyond_.size(); }
        std::uint64_t operator[](std::uint64_t k) const { return k < denseEnd_ ? k : beyond_[k - denseEnd_]; }

    private:
        std::uint64_t denseEnd_ = 0;
        std::vector<std::uint64_t> beyond_;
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

    // Collects a matrix column by column in canonical order, leaving out exact zeros.
    template <typename T>
    class Builder {
    public:
        Builder(std::uint64_t m, std::uint64_t n, std::uint64_t room) : storage_(Storage::empty(n, room)), m_(m), n_(n)
        {
            storage_->rows.reserve(room);
            storage_->values.reserve(isComplex ? 2 * room : room);
        }

        void push(std::uint64_t row, T value)
        {
            if (value == T())
                return;
            storage_->rows.push_back(row);
            if constexpr (isComplex) {
                storage_->values.push_back(value.real());
                storage_->values.push_back(value.imag());
            } else {
                storage_->values.push_back(value);
            }
        }

        // Closes column col (ascending): the entries pushed since the last close belong to it.
        void endColumn(std::uint64_t col) { storage_->close(col); }

        Sparse finish()
        {
            storage_->closeRest();
            Sparse result;
            result.storage_ = std::move(storage_);
            result.m_ = m_;
            result.n_ = n_;
            result.real_ = !isComplex;
            return result;
        }

    private:
        static constexpr bool isComplex = !std::is_same_v<T, double>;
        std::shared_ptr<Storage> storage_;
        std::uint64_t m_;
        std::uint64_t n_;
    };

    // Calls f with a double for a real matrix and a complex value for a complex one.
    template <typename F>
    static Sparse dispatch(bool real, F f)
    {
        return real ? f(double()) : f(std::complex<double>());
    }

    // The stored values as T: double for a real, std::complex<double> for a complex matrix.
    template <typename T>
    const T* valuesAs() const
    {
        return reinterpret_cast<const T*>(storage_->values.data());
    }

    Sparse complexified() const
    {
        if (!real_)
            return *this;
        return mapValues<double, std::complex<double>>(*this,
                                                       [](std::uint64_t, double v) { return std::complex<double>(v); });
    }

    static double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
    static std::complex<double> signOf(std::complex<double> v) { return v / std::abs(v); }
    static double conjugate(double v) { return v; }
    static std::complex<double> conjugate(std::complex<double> v) { return std::conj(v); }

    // The matrix of f(row, value) over a's entries, same pattern less the zeros f makes.
    template <typename In, typename Out, typename F>
    static Sparse mapValues(const Sparse& a, F f)
    {
        Builder<Out> out(a.m_, a.n_, a.getNnz());
        const std::uint64_t* rows = a.storage_->rows.data();
        const In* values = a.valuesAs<In>();
        a.storage_->forEachColumn(a.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last; ++k)
                out.push(rows[k], f(rows[k], values[k]));
            out.endColumn(col);
        });
        return out.finish();
    }

    // Merges the sorted columns of a and b.
    template <typename T>
    static Sparse plus(const Sparse& a, const Sparse& b)
    {
        Builder<T> out(a.m_, a.n_, a.getNnz() + b.getNnz());
        const std::uint64_t *ar = a.storage_->rows.data(), *br = b.storage_->rows.data();
        const T *av = a.valuesAs<T>(), *bv = b.valuesAs<T>();
        const ColumnsOf columns({&a, &b});
        const Storage::Spans aSpan = a.storage_->spans(), bSpan = b.storage_->spans();
        for (std::uint64_t c = 0; c < columns.count(); ++c) {
            const std::uint64_t col = columns[c];
            auto [i, aEnd] = aSpan(col);
            auto [j, bEnd] = bSpan(col);
            while (i < aEnd || j < bEnd) {
                if (j == bEnd || (i < aEnd && ar[i] < br[j])) {
                    out.push(ar[i], av[i]);
                    ++i;
                } else if (i == aEnd || br[j] < ar[i]) {
                    out.push(br[j], bv[j]);
                    ++j;
                } else {
                    out.push(ar[i], av[i] + bv[j]);
                    ++i;
                    ++j;
                }
            }
            out.endColumn(col);
        }
        return out.finish();
    }

    // Accumulator of one result column: the rows touched and their sums, in a dense array of
    // the m rows unless they are far more than the work, else as terms sorted by row at the
    // end of the column. Either way each row sums its terms in the order they come.
    template <typename T>
    struct ColumnAccumulator {
        ColumnAccumulator(std::uint64_t m, std::uint64_t work) : dense(!mostlyEmpty(m, work))
        {
            if (dense) {
                sums.resize(m);
                mark.assign(m, none);
            }
        }

        void add(std::uint64_t row, std::uint64_t col, T value)
        {
            if (!dense) {
                terms.emplace_back(row, value);
            } else if (mark[row] != col) {
                mark[row] = col;
                sums[row] = value;
                touched.push_back(row);
            } else {
                sums[row] += value;
            }
        }

        // Pushes the sums of the touched rows ascending and starts the next column.
        void flush(Builder<T>& out, std::uint64_t col)
        {
            if (dense) {
                std::sort(touched.begin(), touched.end());
                for (std::uint64_t row : touched)
                    out.push(row, sums[row]);
                touched.clear();
            } else {
                std::stable_sort(terms.begin(), terms.end(),
                                 [](const auto& x, const auto& y) { return x.first < y.first; });
                for (std::size_t k = 0; k < terms.size();) {
                    T sum = terms[k].second;
                    std::size_t next = k + 1;
                    for (; next < terms.size() && terms[next].first == terms[k].first; ++next)
                        sum += terms[next].second;
                    out.push(terms[k].first, sum);
                    k = next;
                }
                terms.clear();
            }
            out.endColumn(col);
        }

        static constexpr std::uint64_t none = ~std::uint64_t(0);
        bool dense;
        std::vector<std::pair<std::uint64_t, T>> terms;
        std::vector<T> sums;
        std::vector<std::uint64_t> mark;
        std::vector<std::uint64_t> touched;
    };

    // Column j of a b is the sum of a's columns l weighted by b(l, j).
    template <typename T>
    static Sparse times(const Sparse& a, const Sparse& b)
    {
        Builder<T> out(a.m_, b.n_, a.getNnz() + b.getNnz());
        ColumnAccumulator<T> acc(a.m_, a.getNnz() + b.getNnz());
        const std::uint64_t *ar = a.storage_->rows.data(), *br = b.storage_->rows.data();
        const T *av = a.valuesAs<T>(), *bv = b.valuesAs<T>();
        const Storage::Spans aSpan = a.storage_->spans();
        b.storage_->forEachColumn(b.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last; ++k) {
                const auto [from, to] = aSpan(br[k]);
                for (std::uint64_t q = from; q < to; ++q)
                    acc.add(ar[q], col, av[q] * bv[k]);
            }
            acc.flush(out, col);
        });
        return out.finish();
    }

    template <typename T>
    static Sparse keptColumns(const Sparse& a, const std::vector<int>& mask)
    {
        Builder<T> out(a.m_, a.n_, a.getNnz());
        const T* values = a.valuesAs<T>();
        a.storage_->forEachColumn(a.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
            if (mask[col] == 0)
                for (std::uint64_t k = first; k < last; ++k)
                    out.push(a.storage_->rows[k], values[k]);
            out.endColumn(col);
        });
        return out.finish();
    }

    template <typename T>
    static Sparse concatenated(const std::vector<std::shared_ptr<Sparse>>& blocks, std::uint64_t rows, bool complex)
    {
        std::uint64_t columns = 0;
        std::uint64_t room = 0;
        for (const std::shared_ptr<Sparse>& block : blocks) {
            columns += block->n_;
            room += block->getNnz();
        }
        Builder<T> out(rows, columns, room);
        std::uint64_t at = 0;
        for (const std::shared_ptr<Sparse>& block : blocks) {
            const Sparse source = complex ? block->complexified() : *block;
            const T* values = source.valuesAs<T>();
            source.storage_->forEachColumn(source.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
                for (std::uint64_t k = first; k < last; ++k)
                    out.push(source.storage_->rows[k], values[k]);
                out.endColumn(at + col);
            });
            at += source.n_;
        }
        return out.finish();
    }

    template <typename T>
    static Sparse stacked(const std::vector<std::shared_ptr<Sparse>>& blocks, std::uint64_t rows,
                          std::uint64_t columns, bool complex)
    {
        std::uint64_t room = 0;
        std::vector<Sparse> sources;
        for (const std::shared_ptr<Sparse>& block : blocks) {
            room += block->getNnz();
            sources.push_back(complex ? block->complexified() : *block);
        }
        Builder<T> out(rows, columns, room);
        const ColumnsOf columnsOf(pointersTo(sources));
        for (std::uint64_t c = 0; c < columnsOf.count(); ++c) {
            const std::uint64_t col = columnsOf[c];
            std::uint64_t offset = 0;
            for (const Sparse& source : sources) {
                const T* values = source.valuesAs<T>();
                if (col < source.n_) {
                    const auto [first, last] = source.storage_->spans()(col);
                    for (std::uint64_t k = first; k < last; ++k)
                        out.push(offset + source.storage_->rows[k], values[k]);
                }
                offset += source.m_;
            }
            out.endColumn(col);
        }
        return out.finish();
    }

    template <typename T>
    static Sparse sumOf(const std::vector<Sparse>& list)
    {
        const Sparse& first = list.front();
        std::uint64_t room = 0;
        for (const Sparse& s : list)
            room += s.getNnz();
        Builder<T> out(first.m_, first.n_, room);
        ColumnAccumulator<T> acc(first.m_, room);
        const ColumnsOf columns(pointersTo(list));
        for (std::uint64_t c = 0; c < columns.count(); ++c) {
            const std::uint64_t col = columns[c];
            for (const Sparse& s : list) {
                const T* values = s.valuesAs<T>();
                const auto [from, to] = s.storage_->spans()(col);
                for (std::uint64_t k = from; k < to; ++k)
                    acc.add(s.storage_->rows[k], col, values[k]);
            }
            acc.flush(out, col);
        }
        return out.finish();
    }

    // Entries ordered by row, walking a's columns in order so that every result column is
    // ascending: a counting sort over the rows, or a stable sort of the entries when the rows
    // are far more than the entries.
    template <typename T>
    static Sparse transposed(const Sparse& a, bool conjugated)
    {
        const std::uint64_t nnz = a.getNnz();
        const bool listed = mostlyEmpty(a.m_, nnz);
        auto storage = std::make_shared<Storage>(a.m_, listed);
        storage->rows.resize(nnz);
        storage->values.resize(a.real_ ? nnz : 2 * nnz);
        const std::uint64_t* rows = a.storage_->rows.data();
        const T* in = a.valuesAs<T>();
        T* out = reinterpret_cast<T*>(storage->values.data());
        const auto put = [&](std::uint64_t at, std::uint64_t col, std::uint64_t k) {
            storage->rows[at] = col;
            out[at] = conjugated ? conjugate(in[k]) : in[k];
        };
        if (listed) {
            std::vector<std::uint64_t> colOf(nnz);
            a.storage_->forEachColumn(a.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
                std::fill(colOf.begin() + static_cast<std::ptrdiff_t>(first),
                          colOf.begin() + static_cast<std::ptrdiff_t>(last), col);
            });
            std::vector<std::uint64_t> order(nnz);
            for (std::uint64_t k = 0; k < nnz; ++k)
                order[k] = k;
            std::stable_sort(order.begin(), order.end(),
                             [rows](std::uint64_t x, std::uint64_t y) { return rows[x] < rows[y]; });
            for (std::uint64_t at = 0; at < nnz; ++at) {
                put(at, colOf[order[at]], order[at]);
                if (at + 1 == nnz || rows[order[at + 1]] != rows[order[at]]) {
                    storage->columns.push_back(rows[order[at]]);
                    storage->colStart.push_back(at + 1);
                }
            }
        } else {
            std::vector<std::uint64_t>& start = storage->colStart;
            for (std::uint64_t k = 0; k < nnz; ++k)
                ++start[rows[k] + 1];
            for (std::uint64_t r = 0; r < a.m_; ++r)
                start[r + 1] += start[r];
            std::vector<std::uint64_t> next(start.begin(), start.end() - 1);
            a.storage_->forEachColumn(a.n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
                for (std::uint64_t k = first; k < last; ++k)
                    put(next[rows[k]]++, col, k);
            });
        }
        Sparse result;
        result.storage_ = std::move(storage);
        result.m_ = a.n_;
        result.n_ = a.m_;
        result.real_ = a.real_;
        return result;
    }

    template <typename T>
    static Sparse selected(const Sparse& a, const std::vector<int>& rows, const std::vector<int>& cols)
    {
        // Where each row of a goes: its new positions, grouped by row.
        std::vector<std::uint64_t> firstPos(a.m_ + 1, 0);
        for (int r : rows)
            ++firstPos[static_cast<std::uint64_t>(r) + 1];
        for (std::uint64_t r = 0; r < a.m_; ++r)
            firstPos[r + 1] += firstPos[r];
        std::vector<std::uint64_t> positions(rows.size());
        std::vector<std::uint64_t> fill(firstPos.begin(), firstPos.end() - 1);
        for (std::size_t p = 0; p < rows.size(); ++p)
            positions[fill[static_cast<std::size_t>(rows[p])]++] = p;

        Builder<T> out(rows.size(), cols.size(), 0);
        std::vector<std::pair<std::uint64_t, T>> column;
        const T* values = a.valuesAs<T>();
        for (std::size_t j = 0; j < cols.size(); ++j) {
            const std::uint64_t c = static_cast<std::uint64_t>(cols[j]);
            column.clear();
            const auto [from, to] = a.storage_->spans()(c);
            for (std::uint64_t k = from; k < to; ++k) {
                const std::uint64_t r = a.storage_->rows[k];
                for (std::uint64_t q = firstPos[r]; q < firstPos[r + 1]; ++q)
                    column.emplace_back(positions[q], values[k]);
            }
            std::sort(column.begin(), column.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& [row, value] : column)
                out.push(row, value);
            out.endColumn(j);
        }
        return out.finish();
    }

    std::complex<double> valueAt(std::uint64_t k) const
    {
        const std::vector<double>& v = storage_->values;
        return real_ ? std::complex<double>(v[k]) : std::complex<double>(v[2 * k], v[2 * k + 1]);
    }

    template <typename F>
    void forEachEntry(F visit) const
    {
        storage_->forEachColumn(n_, [&](std::uint64_t col, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last; ++k)
                visit(storage_->rows[k], col, valueAt(k));
        });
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
        auto storage = Storage::empty(n, entries.size());
        std::size_t at = 0;
        while (at < entries.size()) {
            Entry sum = entries[at];
            for (++at; at < entries.size() && entries[at].col == sum.col && entries[at].row == sum.row; ++at)
                sum.value += entries[at].value;
            if (sum.value != std::complex<double>()) {
                storage->rows.push_back(sum.row);
                storage->values.push_back(sum.value.real());
                if (!real)
                    storage->values.push_back(sum.value.imag());
            }
            if (at == entries.size() || entries[at].col != sum.col)
                storage->close(sum.col);
        }
        storage->closeRest();
        storage_ = std::move(storage);
        m_ = m;
        n_ = n;
        real_ = real;
    }

    bool canonical() const
    {
        bool canonical = true;
        storage_->forEachColumn(n_, [&](std::uint64_t, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last && canonical; ++k)
                canonical = (k == first || storage_->rows[k - 1] < storage_->rows[k]) &&
                            valueAt(k) != std::complex<double>();
        });
        return canonical;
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

namespace vnarray {

inline Sparse transpose(const Sparse& a, int mode)
{
    if (mode != 1 && mode != 2)
        throw std::invalid_argument("Sparse: transpose mode 1 or 2 expected");
    if (a.real_)
        return Sparse::transposed<double>(a, false);
    return Sparse::transposed<std::complex<double>>(a, mode == 1);
}

inline Sparse subMatrix(const Sparse& a, const std::vector<int>& rows, const std::vector<int>& cols)
{
    const auto outside = [](const std::vector<int>& indices, std::uint64_t size) {
        return std::any_of(indices.begin(), indices.end(),
                           [size](int k) { return k < 0 || static_cast<std::uint64_t>(k) >= size; });
    };
    if (outside(rows, a.m_) || outside(cols, a.n_))
        throw std::invalid_argument("Sparse: sub-matrix index outside the matrix");
    if (a.real_)
        return Sparse::selected<double>(a, rows, cols);
    return Sparse::selected<std::complex<double>>(a, rows, cols);
}

inline Sparse addMany(const std::vector<Sparse>& list) { return Sparse::addMany(list); }

inline Sparse mul(const Sparse& a, const Sparse& b, int mode)
{
    if (mode != 0)
        throw std::invalid_argument("Sparse: product mode 0 expected");
    return a * b;
}

}  // namespace vnarray
