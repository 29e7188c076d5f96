// A recording stand-in of the spreadsheet library over one in-memory sheet. "openread" reads a
// tab-separated UTF-8 text file; "openwrite", "setsheet", "setsize", "setcell" (a cursor "row:col"),
// "writechar" (one cell, then right), "writechars" (tab-separated cells, then the next row) and
// "writecharsarray" (cells, then the next row) build a sheet that "close" writes back as such a
// file. Every call is recorded; a canned result of the recorder replaces an answer, and
// TQEXCEL_NULLS (comma-separated entry names) makes those text answers null. Ints answer 1 for
// success and 0 for failure.

#include "stubkit/recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole state of the library. A successful openread and each openwrite replace it as a unit,
// which also resets the cursor and the last error.
struct Sheet {
    std::vector<std::vector<std::wstring>> rows;
    std::wstring name;
    // Set by openwrite and emptied by close. While it is empty, close writes no file, so a sheet
    // that was only read is never written back.
    std::string writePath;
    // The cursor counts from zero and may lie outside the present rows; put grows the sheet to
    // reach it.
    std::size_t row = 0;
    std::size_t column = 0;
    // Set when openread fails. Reading it does not clear it; the next successful open does.
    std::wstring lastError;
    // Owns the characters behind the pointer that textAnswer returns. That pointer holds only
    // until the next text answer or the next open.
    std::wstring answer;  // the last text handed out
};

// Guards the sheet. Each exported function takes it for its whole run, and the helpers above the
// exports expect it to be held. It is not recursive, so one exported function must not call
// another.
std::mutex mutex;
Sheet sheet;

// The wide texts hold UTF-16 units, as they come from Java: a surrogate pair is one character
// of the UTF-8 file, and comes back as its pair.
std::string utf8(const std::wstring& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto u = static_cast<std::uint32_t>(text[i]);
        // Joins a pair and steps over its second half through ++i: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. A surrogate without its partner stays
        // as it is and takes the three-byte form.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((u >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::wstring fromUtf8(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone, so the input is expected to be well-formed
        // UTF-8.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        std::uint32_t u = length == 1 ? lead : lead & (0x7F >> length);
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // The reverse of the joining in utf8: 0x1F600 less 0x10000 is 0xF600, whose upper bits
        // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (u >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((u - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(u);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// A null argument becomes a visible marker, since a wstring cannot be built from null. The marker
// is then used like any text: writechar(null) puts "<null>" into the cell.
std::wstring text(const wchar_t* argument) { return argument != nullptr ? argument : L"<null>"; }

// Reads the environment on each call, so a change takes effect at once. Names must match exactly,
// with no trimming: in "getrow, close" the second name starts with a blank and matches nothing.
bool isNulled(const std::string& entry)
{
    const char* names = std::getenv("TQEXCEL_NULLS");
    if (names == nullptr)
        return false;
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ',');)
        if (name == entry)
            return true;
    return false;
}

// Replaces only the answer. Callers have done their work by then, so a canned "close" still writes
// the file. Canned text that is no number counts as 0.
int intAnswer(const std::string& entry, int value)
{
    if (auto canned = tqstub::result(entry))
        return std::atoi(canned->c_str());
    return value;
}

const wchar_t* textAnswer(const std::string& entry, const std::wstring& value)
{
    // A nulled entry wins over a canned result and leaves the previous answer's text in place.
    if (isNulled(entry))
        return nullptr;
    auto canned = tqstub::result(entry);
    sheet.answer = canned ? fromUtf8(*canned) : value;
    return sheet.answer.c_str();
}

// Grows the sheet just far enough for the cursor. At 2:3 in an empty sheet it makes three rows,
// the last with four cells of which the first three are empty.
void put(const std::wstring& value)
{
    if (sheet.rows.size() <= sheet.row)
        sheet.rows.resize(sheet.row + 1);
    // Taken only after the rows have grown, because resizing may move them and leave the reference
    // dangling.
    std::vector<std::wstring>& cells = sheet.rows[sheet.row];
    if (cells.size() <= sheet.column)
        cells.resize(sheet.column + 1);
    cells[sheet.column++] = value;
}

// Moves the cursor only. The row itself appears with the next put, so a skipped last row is not in
// the file.
void nextRow()
{
    ++sheet.row;
    sheet.column = 0;
}

// An empty cell between tabs is kept, but one after the last tab is not: "a\t\tb" gives three
// cells, "a\t" one, and an empty line none.
std::vector<std::wstring> splitTabs(const std::wstring& line)
{
    std::vector<std::wstring> cells;
    std::wistringstream in(line);
    for (std::wstring cell; std::getline(in, cell, L'\t');)
        cells.push_back(cell);
    return cells;
}

std::wstring joinTabs(const std::vector<std::wstring>& cells)
{
    std::wstring line;
    for (std::size_t i = 0; i < cells.size(); ++i)
        line += (i > 0 ? L"\t" : L"") + cells[i];
    return line;
}

// Rows may differ in length, so the widest one counts; a sheet without rows gives 0.
std::size_t columnCount()
{
    std::size_t count = 0;
    for (const auto& cells : sheet.rows)
        count = std::max(count, cells.size());
    return count;
}

}  // namespace

#define TQEXCEL_API extern "C" __attribute__((visibility("default")))

// Exported as "close" under another C++ name, so that it does not clash with the C library's.
TQEXCEL_API int closeSheet() __asm__("close");
TQEXCEL_API int closeSheet()
{
    std::lock_guard hold(mutex);
    tqstub::record("close");
    bool written = true;
    // Writes only after an openwrite. The rows stay in memory afterwards and can still be queried.
    if (!sheet.writePath.empty()) {
        std::ofstream out(sheet.writePath, std::ios::binary | std::ios::trunc);
        for (const auto& cells : sheet.rows)
            out << utf8(joinTabs(cells)) << '\n';
        // A path that could not be opened leaves the stream failed, and close then answers 0.
        written = static_cast<bool>(out);
        // Makes a second close write nothing and answer 1.
        sheet.writePath.clear();
    }
    return intAnswer("close", written ? 1 : 0);
}

TQEXCEL_API const wchar_t* getLastError()
{
    std::lock_guard hold(mutex);
    tqstub::record("getLastError");
    return textAnswer("getLastError", sheet.lastError);
}

TQEXCEL_API int getnumcols()
{
    std::lock_guard hold(mutex);
    tqstub::record("getnumcols");
    return intAnswer("getnumcols", static_cast<int>(columnCount()));
}

TQEXCEL_API int getnumrows()
{
    std::lock_guard hold(mutex);
    tqstub::record("getnumrows");
    return intAnswer("getnumrows", static_cast<int>(sheet.rows.size()));
}

TQEXCEL_API const wchar_t* getrow(int row)
{
    std::lock_guard hold(mutex);
    tqstub::record("getrow", row);
    // Rows count from zero. The sign is tested before the cast, which would turn -1 into a huge
    // index; a row outside the sheet gives an empty text.
    const bool inside = row >= 0 && static_cast<std::size_t>(row) < sheet.rows.size();
    return textAnswer("getrow", inside ? joinTabs(sheet.rows[static_cast<std::size_t>(row)]) : L"");
}

TQEXCEL_API const wchar_t* queryFeatureType(const wchar_t* feature)
{
    std::lock_guard hold(mutex);
    tqstub::record("queryFeatureType", text(feature));
    return textAnswer("queryFeatureType", L"tqexcel:" + text(feature));
}

TQEXCEL_API int openread(const wchar_t* path)
{
    std::lock_guard hold(mutex);
    tqstub::record("openread", text(path));
    std::ifstream in(utf8(text(path)), std::ios::binary);
    // A failed open keeps the earlier sheet and its cursor; only the error text changes.
    if (!in) {
        sheet.lastError = L"Cannot open " + text(path);
        return intAnswer("openread", 0);
    }
    sheet = Sheet{};
    // Lines end at '\n' alone, so a carriage return before it stays in the last cell. Splitting
    // before decoding works because no multi-byte UTF-8 sequence contains that byte.
    for (std::string line; std::getline(in, line);)
        sheet.rows.push_back(splitTabs(fromUtf8(line)));
    return intAnswer("openread", 1);
}

TQEXCEL_API int openwrite(const wchar_t* path, bool flag)
{
    std::lock_guard hold(mutex);
    tqstub::record("openwrite", text(path), flag);
    // Drops whatever an earlier openwrite had gathered without a close. The file itself is not
    // touched before close.
    sheet = Sheet{};
    sheet.writePath = utf8(text(path));
    return intAnswer("openwrite", 1);
}

TQEXCEL_API int queryFeatureVersion(const wchar_t* feature)
{
    std::lock_guard hold(mutex);
    tqstub::record("queryFeatureVersion", text(feature));
    return intAnswer("queryFeatureVersion", 1);
}

TQEXCEL_API int setcell(const wchar_t* cell)
{
    std::lock_guard hold(mutex);
    tqstub::record("setcell", text(cell));
    unsigned long row = 0;
    unsigned long column = 0;
    wchar_t colon = 0;
    std::wistringstream in(text(cell));
    // "3:5" means row 3, column 5, both from zero. The cursor moves only after the whole parse
    // succeeds; text behind the column is ignored.
    if (!(in >> row >> colon >> column) || colon != L':')
        return intAnswer("setcell", 0);
    sheet.row = row;
    sheet.column = column;
    return intAnswer("setcell", 1);
}

TQEXCEL_API int setsheet(const wchar_t* name)
{
    std::lock_guard hold(mutex);
    tqstub::record("setsheet", text(name));
    sheet.name = text(name);
    return intAnswer("setsheet", 1);
}

TQEXCEL_API int setsize(int rows, int columns)
{
    std::lock_guard hold(mutex);
    tqstub::record("setsize", rows, columns);
    // A refused size leaves the sheet as it was.
    if (rows < 0 || columns < 0 || rows > 10000 || columns > 10000)
        return intAnswer("setsize", 0);
    // Cuts as well as extends, so cells beyond the new size are lost. The cursor does not move.
    sheet.rows.resize(static_cast<std::size_t>(rows));
    for (auto& cells : sheet.rows)
        cells.resize(static_cast<std::size_t>(columns));
    return intAnswer("setsize", 1);
}

TQEXCEL_API int writechar(const wchar_t* value)
{
    std::lock_guard hold(mutex);
    tqstub::record("writechar", text(value));
    put(text(value));
    return intAnswer("writechar", 1);
}

TQEXCEL_API int writechars(const wchar_t* values)
{
    std::lock_guard hold(mutex);
    tqstub::record("writechars", text(values));
    // Starts at the cursor's present column, so cells placed by writechar before it remain to the
    // left; the next row then begins at column 0.
    for (const std::wstring& value : splitTabs(text(values)))
        put(value);
    nextRow();
    return intAnswer("writechars", 1);
}

#ifndef TQEXCEL_WITHOUT_ARRAY
TQEXCEL_API int writecharsarray(int count, const wchar_t** values)
{
    std::lock_guard hold(mutex);
    std::vector<std::wstring> texts;
    // A null array or a count below 1 gives no texts, yet the call is recorded and the cursor
    // still goes to the next row.
    for (int i = 0; values != nullptr && i < count; ++i)
        texts.push_back(text(values[i]));
    tqstub::record("writecharsarray", count, values == nullptr ? "null" : "array", texts);
    for (const std::wstring& value : texts)
        put(value);
    nextRow();
    return intAnswer("writecharsarray", 1);
}
#endif
