#pragma once

// The failures of the serial streams, all recorded against the stream header's source.
namespace serial_detail {

// "End_of_file_reached" with "File_block_size" set to the requested byte count.
[[noreturn]] void throwEndOfFile(unsigned long requested);
// "Error_reading_file", without parameters.
[[noreturn]] void throwReadError();
// "Error_reading_file" with "Line_number".
[[noreturn]] void throwReadError(int lineNumber);

}  // namespace serial_detail
