/*
 * Names a file's signer by hashing the file with OpenSSL and looking the digest up in a JSON list.
 * read_signer feeds the file through Sha256Digest piece by piece, then reads and parses the list
 * afresh on each call, so a changed list counts from the next lookup. Whatever fails on the way
 * gives the same answer as a file that is not listed.
 */
#include <openssl/evp.h>

#include "base/file_read.h"
#include "base/json.h"
#include "platform/registry/registry.h"
#include "platform/signer/signer.h"

namespace kg::platform {

namespace {

// A program file to look up is hashed a piece of this size at a time, never
// held whole.
constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

std::string hex_digest(const unsigned char* digest, unsigned int length) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xBA gives 11, 'b', then 10, 'a'.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

struct Sha256Digest::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256Digest::Sha256Digest() : state_(std::make_unique<State>()) {
    // A context that cannot be initialised is freed and set to null, so add and hex need to test
    // for just one failed state.
    if (state_->context != nullptr && EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(state_->context);
        state_->context = nullptr;
    }
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(std::string_view bytes) {
    if (state_->context != nullptr) EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

std::string Sha256Digest::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Finalising ends the context's use, so no bytes may be added afterwards.
    if (state_->context == nullptr || EVP_DigestFinal_ex(state_->context, digest, &length) != 1) return {};
    return hex_digest(digest, length);
}

std::string sha256_hex(std::string_view bytes, const std::function<void(std::string_view)>& after_piece) {
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    Sha256Digest digest;
    // Empty input skips the loop and still yields the digest of zero bytes. The last piece may be
    // shorter, as substr stops at the end.
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::string_view piece = bytes.substr(at, kPiece);
        digest.add(piece);
        if (after_piece) after_piece(piece);
    }
    return digest.hex();
}

std::string sha256_hex(std::string_view bytes) { return sha256_hex(bytes, {}); }

SignerAnswer ListedSignerCheck::read_signer(const std::string& path, bool) {
    const SignerAnswer unsigned_file{TRUST_E_NOSIGNATURE, {}};
    Sha256Digest digest;
    if (!read_file_pieces(path, kFilePieceBytes, [&](std::string_view piece) { digest.add(piece); }).ok())
        return unsigned_file;
    // The list names a few files; a larger one is read no further than this.
    constexpr JsonLimits list_limits{1u << 20, 4};
    const auto list_text = read_file_within(folder_ + "/authenticode.json", list_limits.max_bytes);
    if (!list_text.ok()) return unsigned_file;
    auto list = parse_json(*list_text, list_limits);
    if (!list.ok() || !list->is_object()) return unsigned_file;
    const auto it = list->find(digest.hex());
    if (it == list->end() || !it->is_string()) return unsigned_file;
    return SignerAnswer{std::nullopt, it->get<std::string>()};
}

SignerCheck& machine_signer_check() {
    // Built on the first call, so the folder is determined once and kept for the life of the
    // process.
    static ListedSignerCheck check(stand_in_folder());
    return check;
}

}  // namespace kg::platform
