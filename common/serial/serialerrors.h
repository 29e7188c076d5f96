#pragma once

#include <cstddef>

// The failures of the serial streams, all recorded against the stream header's source.
namespace serial_detail {

// "End_of_file_reached" with "File_block_size" set to the requested byte count.
[[noreturn]] void throwEndOfFile(unsigned long requested);
// "Error_reading_file", without parameters.
[[noreturn]] void throwReadError();
// "Error_reading_file" with "Line_number".
[[noreturn]] void throwReadError(int lineNumber);
// n as the int length or count a format fixes; "Error_writing_file" with "Length" when it
// does not fit.
int checkedLength(std::size_t n);

}  // namespace serial_detail
