/*
 * Decides whether a downloaded installer passes: one read of the file feeds two digests, then the
 * feed's SHA-256, the minisign signature and the Authenticode publisher are checked in that order.
 * The first check to fail ends the run with its message. The signer steps also stand alone, for a
 * file that has no feed entry.
 */
#include "install/src/verify/download_checks.h"

#include <cstdio>

#include "base/file_read.h"
#include "base/utf8.h"
#include "install/src/locations.h"
#include "install/src/verify/minisign.h"

namespace kg::setup {

std::string quoted_name(std::string_view name) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t c = next_scalar(name, pos);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 0x20 || c == 0x7F) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
            out += hex;
        } else append_utf8(out, c);
    }
    return out + "\"";
}

Result<std::string> read_authenticode_signer(System& system, const std::string& path, bool revocation_whole_chain) {
    const platform::SignerAnswer answer = system.signer.read_signer(path, revocation_whole_chain);
    if (answer.failure) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(*answer.failure));
        return failure(path + " has no valid Authenticode signature (0x" + code + ")");
    }
    // An empty name is an error here, so check_signer never compares one with the publisher.
    if (answer.name.empty()) return failure(path + ": the signer could not be read");
    return answer.name;
}

Result<void> check_signer(System& system, const std::string& path, std::string_view publisher,
                          bool revocation_whole_chain) {
    auto name = read_authenticode_signer(system, path, revocation_whole_chain);
    if (!name.ok()) return name.error();
    // An exact, case-sensitive comparison: "Example Ltd" does not match "Example ltd".
    if (*name == publisher) return {};
    return failure(path + " is signed by " + quoted_name(*name) + ", not " + quoted_name(publisher) + "; not installed");
}

Result<void> verify_download(System& system, const std::string& path, const ExpectedDownload& expected) {
    // Both digests in one pass over the file, a piece at a time: a download
    // of up to 200 MB is never held whole.
    platform::Sha256Digest sha256;
    MinisignPrehash prehash;
    auto read = read_file_pieces(path, kDownloadPieceBytes, [&](std::string_view piece) {
        sha256.add(piece);
        prehash.add(piece);
    });
    if (!read.ok()) return failure(read.error().message);
    // Hex case and surrounding white space in the feed's value do not matter; the digits must all
    // agree.
    if (!ascii_iequals(sha256.hex(), trim_white(expected.sha256)))
        return failure("the download does not match the feed's sha256; not installed");
    // digest() ends the hash state, so it is called once, after the last piece has been added.
    if (auto signed_ok = verify_minisign_prehashed(prehash.digest(), expected.signature, system.settings.update_key);
        !signed_ok.ok())
        return signed_ok;
    return check_signer(system, path, system.settings.publisher, true);
}

}  // namespace kg::setup
