/*
 * Turns a file error into one readable sentence and gathers a read's warnings in order of arrival,
 * leaving out repeats and whatever comes after the list is full.
 */
#include "formats/xlsx/errors.h"

#include <algorithm>

namespace kg::formats::xlsx {

std::string fmt_open_error(const SpreadsheetFileError& error) {
    switch (error.kind) {
    case FileErrorKind::Zip: return "the file is not a valid zip package: " + error.cause;
    case FileErrorKind::Xml: return "the file contains invalid XML: " + error.cause;
    case FileErrorKind::Invalid: return "the file is not a valid spreadsheet: " + error.cause;
    case FileErrorKind::TooLarge: return "the file is too large: " + error.cause;
    }
    // Reached only for a value outside the four enumerators, where the bare cause still says
    // something.
    return error.cause;
}

void push_import_warning_owned(ImportWarnings& warnings, std::string text) {
    if (warnings.texts.size() >= kMaxImportWarnings) return;
    // A linear scan is enough, since the cap keeps the list at 1000 texts.
    if (std::find(warnings.texts.begin(), warnings.texts.end(), text) != warnings.texts.end()) return;
    warnings.texts.push_back(std::move(text));
}

void push_import_warning(ImportWarnings& warnings, std::string_view text) {
    push_import_warning_owned(warnings, std::string(text));
}

}  // namespace kg::formats::xlsx
