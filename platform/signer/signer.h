// Who signed a program file (Authenticode on Windows): the simple display
// name of the signing certificate's subject, after the whole chain has been
// verified (with revocation checks when asked).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::platform {

struct SignerAnswer {
    // The verification's failure code (TRUST_E_NOSIGNATURE 0x800B0100 for an
    // unsigned file); none when the signature verified.
    std::optional<std::uint32_t> failure;
    // The signer's name; empty when it could not be read.
    std::string name;
};

inline constexpr std::uint32_t TRUST_E_NOSIGNATURE = 0x800B0100;

class SignerCheck {
public:
    virtual ~SignerCheck() = default;
    virtual SignerAnswer read_signer(const std::string& path, bool revocation_whole_chain) = 0;
};

// Linux programs carry no Authenticode signature: the stand-in answers from
// the file "<folder>/authenticode.json", an object from the SHA-256 of a
// file (64 lower-case hexadecimal digits) to its signer's name. A file whose
// digest is not listed (or that cannot be read) is unsigned.
class ListedSignerCheck final : public SignerCheck {
public:
    explicit ListedSignerCheck(std::string folder) : folder_(std::move(folder)) {}
    SignerAnswer read_signer(const std::string& path, bool revocation_whole_chain) override;

private:
    std::string folder_;
};

// The machine's: the stand-in in the user's data folder for stand-ins.
SignerCheck& machine_signer_check();

// The SHA-256 of the bytes in lower-case hex (the key of the signer list;
// the setup program also names and checks its files by it).
std::string sha256_hex(std::string_view bytes);
// The same digest taken over the bytes in pieces of at most 4 MiB, each
// handed to `after_piece` once hashed (a caller whose bytes lie in a mapped
// file lets their pages go as it goes).
std::string sha256_hex(std::string_view bytes, const std::function<void(std::string_view)>& after_piece);

// The same digest over bytes handed over in pieces as they come (a file
// read a piece at a time).
class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;
    void add(std::string_view bytes);
    // The digest of all bytes added, in lower-case hex (asked once, after
    // the last piece); empty when the digest could not be taken (no memory
    // for its state), which matches no digest.
    std::string hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kg::platform
