// What reading or writing a spreadsheet package reports: the error that ends
// a read or refuses a save, and the warnings a read collects on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kg::formats::xlsx {

enum class FileErrorKind : std::uint8_t { Zip, Xml, Invalid, TooLarge };

struct SpreadsheetFileError {
    FileErrorKind kind = FileErrorKind::Invalid;
    std::string cause;
    friend bool operator==(const SpreadsheetFileError&, const SpreadsheetFileError&) = default;
};

// The cause of a read ended at a budget point by the program's stop request
// (base/stop_request.h): the caller reports the stop, not this error.
inline constexpr std::string_view kReadStoppedCause = "the program is closing";

// "the file is not a valid zip package: " + cause, and so on by kind.
std::string fmt_open_error(const SpreadsheetFileError& error);

// The ordered warnings of one read: at most kMaxImportWarnings, no two alike;
// a further or repeated text is dropped silently.
inline constexpr std::size_t kMaxImportWarnings = 1000;
struct ImportWarnings {
    std::vector<std::string> texts;
    // The file's macros (its VBA project) were left out: the window says so
    // in a notice of its own, whatever the warning's words.
    bool macros_removed = false;
};
void push_import_warning(ImportWarnings& warnings, std::string_view text);
void push_import_warning_owned(ImportWarnings& warnings, std::string text);

}  // namespace kg::formats::xlsx
