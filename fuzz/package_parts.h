// Package inputs of the fuzz targets whose files are zip archives. An input
// is an archive as it stands ("PK..."), or, so that mutations reach the
// parts instead of breaking the archive's checksums, the package's parts as
// "name\ncontent" pieces between separators, zipped here: a NUL byte for
// packages of text parts, kBinaryPartSeparator where parts are binary
// records full of NUL bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/opc/zip.h"

namespace kg::fuzz {

inline constexpr std::string_view kTextPartSeparator("", 1);  // one NUL byte
inline constexpr std::string_view kBinaryPartSeparator = "\n--part--\n";

inline std::vector<formats::opc::ZipEntry> package_parts(std::string_view text, std::string_view separator) {
    std::vector<formats::opc::ZipEntry> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + separator.size());
        const std::size_t newline = piece.find('\n');
        if (newline == std::string_view::npos) continue;
        parts.push_back({std::string(piece.substr(0, newline)), std::string(piece.substr(newline + 1))});
    }
    return parts;
}

// The archive an input stands for; none when its parts have names no
// archive may carry.
inline std::optional<std::string> package_bytes(std::string_view input,
                                                std::string_view separator = kTextPartSeparator) {
    if (input.starts_with("PK")) return std::string(input);
    auto zipped = formats::opc::write_zip(package_parts(input, separator));
    if (!zipped) return std::nullopt;
    return std::move(*zipped);
}

}  // namespace kg::fuzz
