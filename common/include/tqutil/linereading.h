#pragma once

#include "tqutil/tqutil_export.h"

#include <istream>
#include <string>
#include <vector>

// Reads the next line without its end (LF, CRLF or a lone CR). False only when the stream
// ends, or was already failed, before any character was stored.
TQUTIL_API bool vnGetline(std::istream& in, std::string& line);

// Block-buffered line reader for one stream. A line ends at any control character but a tab
// (tabs are dropped); the control characters after it are skipped, so empty lines vanish
// except at the very start of the input. Zero bytes at the end of a block are not data.
class TQUTIL_API ReadBuffer {
public:
    explicit ReadBuffer(int size);

    // Writes the line into line from position 0 on, growing it only when needed: read exactly
    // length characters. Adds every byte consumed to offset. False when a line was completed
    // and more input waits; true when the input is exhausted, line then holding what was
    // collected since the last line end.
    bool vnGetLine(std::istream& in, std::string& line, int& length, unsigned long& offset);

private:
    void refill(std::istream& in);

    std::vector<char> buffer_;
    int position_ = 0;
    int count_ = 0;
};
