#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// Values spread over many magnitudes, the same in every run.
inline std::vector<double> sampleDoubles(std::size_t n)
{
    std::vector<double> values(n);
    std::uint64_t state = 88172645463325252ull;
    for (double& v : values) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        v = static_cast<double>(state >> 11) * 0x1p-53 * 2e6 - 1e6;
    }
    return values;
}

inline std::vector<int> sampleInts(std::size_t n)
{
    std::vector<int> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<int>(i * 2654435761u);
    return values;
}

// The bytes of the values back to back.
template <typename T>
std::vector<char> bytesOf(const std::vector<T>& values)
{
    std::vector<char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Stops the benchmark when the two sides disagree.
template <typename T>
void expectSame(benchmark::State& state, const T& produced, const T& expected)
{
    if (!(produced == expected)) state.SkipWithError("the result differs from the other side's");
}

// A file in the temporary directory, removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : path_(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tqbench-" +
                std::to_string(getpid()) + "-" + name)
    {
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The owner of a file stream gives it a buffer as the native model file does: 1 MiB for
// writing, 256 KiB for reading.
constexpr std::size_t WRITE_BUFFER = std::size_t{1} << 20;
constexpr std::size_t READ_BUFFER = std::size_t{256} << 10;

// Opens the stream on path with buffer as its stream buffer's storage.
template <typename Stream>
void openBuffered(Stream& stream, std::vector<char>& buffer, const std::string& path, std::ios::openmode mode)
{
    stream.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    stream.open(path, mode);
}

inline std::vector<char> fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
