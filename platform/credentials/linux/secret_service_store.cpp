// The Secret Service (the desktop's keyring) through libsecret. Entries are
// items of the default collection with the attributes "target" and "user";
// the secret is the blob. Without a session bus or keyring every call fails
// and reads give none: nothing is remembered, and nothing goes to a file.
#include <libsecret/secret.h>

#include "platform/credentials/credential_store.h"

namespace kg::platform {

namespace {

const SecretSchema* schema() {
    static const SecretSchema s = {"com.korvagraph.Credential",
                                   SECRET_SCHEMA_NONE,
                                   {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

std::string take_message(GError* error) {
    std::string text = error && error->message ? error->message : "the keyring did not answer";
    if (error) g_error_free(error);
    return text;
}

class SecretServiceStore final : public CredentialStore {
public:
    Result<void> write(const std::string& target, const Credential& credential) override {
        GError* error = nullptr;
        (void)secret_password_clear_sync(schema(), nullptr, &error, "target", target.c_str(), nullptr);
        if (error) g_error_free(error);
        error = nullptr;
        const gboolean stored =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, target.c_str(), credential.blob.c_str(),
                                       nullptr, &error, "target", target.c_str(), "user",
                                       credential.user_name.c_str(), nullptr);
        if (!stored || error) return Error{"credential_failed", take_message(error)};
        return {};
    }

    std::optional<Credential> read(const std::string& target) override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "target", target.c_str(), nullptr);
        if (error) g_error_free(error);
        if (!secret) return std::nullopt;
        Credential credential{"", secret};
        secret_password_free(secret);
        return credential;
    }

    Result<void> remove(const std::string& target) override {
        GError* error = nullptr;
        const gboolean removed = secret_password_clear_sync(schema(), nullptr, &error, "target", target.c_str(), nullptr);
        if (error) return Error{"credential_failed", take_message(error)};
        if (!removed) return Error{"not_found", "Element not found."};
        return {};
    }
};

}  // namespace

CredentialStore& system_credential_store() {
    static SecretServiceStore store;
    return store;
}

}  // namespace kg::platform
