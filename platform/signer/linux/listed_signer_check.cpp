#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include "base/file_read.h"
#include "base/json.h"
#include "platform/registry/registry.h"
#include "platform/signer/signer.h"

namespace kg::platform {

namespace {

std::string read_all(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

}  // namespace

namespace {

std::string hex_digest(const unsigned char* digest, unsigned int length) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hex_digest(digest, length);
}

std::string sha256_hex(std::string_view bytes, const std::function<void(std::string_view)>& after_piece) {
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr) return sha256_hex(bytes);
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::string_view piece = bytes.substr(at, kPiece);
        EVP_DigestUpdate(context, piece.data(), piece.size());
        if (after_piece) after_piece(piece);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    return hex_digest(digest, length);
}

SignerAnswer ListedSignerCheck::read_signer(const std::string& path, bool) {
    const SignerAnswer unsigned_file{TRUST_E_NOSIGNATURE, {}};
    bool ok = false;
    const std::string bytes = read_all(path, ok);
    if (!ok) return unsigned_file;
    // The list names a few files; a larger one is read no further than this.
    constexpr JsonLimits list_limits{1u << 20, 4};
    const auto list_text = read_file_within(folder_ + "/authenticode.json", list_limits.max_bytes);
    if (!list_text.ok()) return unsigned_file;
    auto list = parse_json(*list_text, list_limits);
    if (!list.ok() || !list->is_object()) return unsigned_file;
    const auto it = list->find(sha256_hex(bytes));
    if (it == list->end() || !it->is_string()) return unsigned_file;
    return SignerAnswer{std::nullopt, it->get<std::string>()};
}

SignerCheck& machine_signer_check() {
    static ListedSignerCheck check(stand_in_folder());
    return check;
}

}  // namespace kg::platform
