/*
 * Decides whether a newer release should be installed and, if so, leaves its checked installer in
 * the download folder. fetch_update runs the whole course: it fetches the feed within a size
 * bound, has read_update_feed open it with the update key, asks decide_update whether to go on,
 * then downloads the installer and verifies it. check_update_url guards both URLs, and the host it
 * returns ties the installer to the feed's host. Nothing is installed here; the caller acts on the
 * UpdateCheckResult.
 */
#include "install/src/feed.h"

#include <algorithm>
#include <filesystem>

#include "base/file_read.h"
#include "base/utf8.h"
#include "install/src/verify/download_checks.h"
#include "install/src/verify/minisign.h"

namespace kg::setup {

namespace {

// The URL as a message or the update log may show it: a password in its
// authority is replaced by "***", so a refused URL never puts one in clear.
std::string url_without_password(std::string_view url, std::size_t authority_start, std::string_view authority) {
    // Called only for an authority with an '@', so the first position is valid. For bob:pw@host
    // the positions are 6 and 3, and the authority comes out as bob:***@host. The last '@' ends
    // the hidden part, so a password that itself holds an '@' is covered whole.
    const auto at = authority.rfind('@');
    const auto colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authority_start + colon + 1)) + "***" +
           std::string(url.substr(authority_start + at));
}

}  // namespace

Result<std::string> check_update_url(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return failure("not a URL: " + std::string(url));
    const std::string scheme = ascii_lower(url.substr(0, sep));
    std::string_view rest = url.substr(sep + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return failure("refusing a URL with credentials: " + url_without_password(url, sep + 3, authority));
    // The port is cut off and the case dropped: "LocalHost:8080" gives "localhost". Plain HTTP
    // passes for the two loopback names alone, HTTPS for a host that is not empty.
    const auto colon = authority.rfind(':');
    const std::string host = ascii_lower(colon == std::string_view::npos ? authority : authority.substr(0, colon));
    if ((scheme == "https" && !host.empty()) || (scheme == "http" && (host == "localhost" || host == "127.0.0.1")))
        return host;
    return failure("refusing " + std::string(url) + ": updates come over HTTPS");
}

Result<void> download_with_curl(System& system, const std::string& url, const std::string& path,
                                std::uint64_t max_bytes) {
    if (auto checked = check_update_url(url); !checked.ok()) return checked.error();
    auto done = system.downloader.download({url, path, true, true, 120, max_bytes});
    if (!done.ok())
        return Error{done.error().code, "download of " + url + " failed: " + trim_white(done.error().message)};
    return {};
}

Result<UpdateOffer> feed_offer(const Json& payload, bool per_machine) {
    // Gives null both for a missing field and for one that is not a string. The pointer leads into
    // the payload, so it holds only as long as that does.
    auto str = [](const Json& object, const char* name) -> const std::string* {
        if (!object.is_object()) return nullptr;
        auto it = object.find(name);
        return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    UpdateOffer offer;
    const std::string* version = str(payload, "version");
    if (!version) return failure("feed has no version");
    const std::string scope = per_machine ? "per_machine" : "per_user";
    const Json* entry = nullptr;
    // Each level is tested before it is indexed, because indexing a const JSON object by a key it
    // lacks is not allowed.
    if (payload.contains("platforms") && payload["platforms"].is_object() &&
        payload["platforms"].contains("windows-x86_64") && payload["platforms"]["windows-x86_64"].is_object() &&
        payload["platforms"]["windows-x86_64"].contains(scope))
        entry = &payload["platforms"]["windows-x86_64"][scope];
    if (!entry || !entry->is_object()) return failure("feed has no windows-x86_64 " + scope + " entry");
    const std::string* url = str(*entry, "url");
    if (!url) return failure("feed has no windows-x86_64 " + scope + " url");
    const std::string* sha = str(*entry, "sha256");
    if (!sha) return failure("feed has no windows-x86_64 " + scope + " sha256");
    // Lowered before the test, so a digest in upper case passes and the stored one is in the lower
    // case that UpdateOffer promises.
    offer.sha256 = ascii_lower(*sha);
    if (offer.sha256.size() != 64 || offer.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
        return failure("feed's sha256 is not 64 hex digits");
    if (const std::string* signature = str(*entry, "signature")) offer.signature = *signature;
    // fetch_update builds a file name from the version, so it is checked before it enters the
    // offer.
    if (auto checked = check_release_version(*version); !checked.ok()) return checked.error();
    offer.version = *version;
    offer.url = *url;
    if (const std::string* min = str(payload, "min_version")) offer.min_version = *min;
    return offer;
}

Result<UpdateOffer> read_update_feed(std::string_view feed_bytes, bool per_machine, std::string_view update_key,
                                     std::uint64_t now) {
    FeedExpectation expected;
    expected.now = now;
    // The offer is built from the payload this returns, not from the raw bytes, so nothing of a
    // feed that fails to open is used.
    auto payload = open_signed_feed(feed_bytes, update_key, expected);
    if (!payload.ok()) return payload.error();
    return feed_offer(*payload, per_machine);
}

std::optional<std::string> decide_update(const UpdateOffer& offer, const std::string& installed_version,
                                         const std::vector<std::string>& rolled_back) {
    if (!version_is_newer(offer.version, installed_version))
        return "up to date (" + installed_version + "; the feed offers " + offer.version + ")";
    const bool was_rolled_back = std::find(rolled_back.begin(), rolled_back.end(), offer.version) != rolled_back.end();
    // With 1.4.0 installed and 1.5.0 on offer but rolled back here, the answer is to wait. A
    // min_version of 1.4.1 makes the release required and the rollback is passed over; a
    // min_version of 1.4.0 does not, since it is not newer than what is installed.
    const bool required = offer.min_version && version_is_newer(*offer.min_version, installed_version);
    if (was_rolled_back && !required) return offer.version + " was rolled back on this PC; waiting for a newer release";
    return std::nullopt;
}

UpdateCheckResult fetch_update(System& system, const std::string& feed_url, bool per_machine,
                               const std::string& installed_version, const std::vector<std::string>& rolled_back,
                               const std::string& download_folder) {
    auto failed = [](std::string message) {
        UpdateCheckResult r;
        r.message = std::move(message);
        return r;
    };
    auto host = check_update_url(feed_url);
    if (!host.ok()) return failed(host.error().message);
    const std::string feed_path = download_folder + "/feed.json";
    // The feed is fetched only as far as the bound it is read within: a
    // larger one stops at that bound, and nothing of it is kept.
    const std::string too_large =
        "the feed is larger than " + std::to_string(kFeedLimits.max_bytes >> 20) + " MiB; not updating";
    if (auto got = download_with_curl(system, feed_url, feed_path, kFeedLimits.max_bytes); !got.ok())
        return failed(got.error().code == "too_large" ? too_large : got.error().message);
    auto bytes = read_file_within(feed_path, kFeedLimits.max_bytes);
    if (!bytes.ok() && bytes.error().code == "too_large") return failed(too_large);
    if (!bytes.ok()) return failed(bytes.error().message);
    if (!is_valid_utf8(*bytes)) return failed("stream did not contain valid UTF-8");
    auto offer = read_update_feed(*bytes, per_machine, system.settings.update_key, unix_now(system));
    if (!offer.ok()) return failed(offer.error().message);
    if (auto no = decide_update(*offer, installed_version, rolled_back)) {
        UpdateCheckResult r;
        r.kind = UpdateCheckResult::Kind::NoUpdate;
        r.message = *no;
        return r;
    }
    auto download_host = check_update_url(offer->url);
    if (!download_host.ok()) return failed(download_host.error().message);
    // Both hosts are in lower case and without a port, so a different case or port still matches,
    // while another host name is refused before the installer is requested.
    if (*download_host != *host) return failed("refusing " + offer->url + ": not on the feed's host " + *host);
    const std::string path =
        download_folder + "/" + (per_machine ? "update-" + offer->version + ".msi" : "setup-" + offer->version + ".exe");
    if (auto got = download_with_curl(system, offer->url, path); !got.ok()) return failed(got.error().message);
    // A file that fails the check is removed. An error in removing it is dropped, so that the
    // check's own message is the one returned.
    if (auto checked = verify_download(system, path, {offer->sha256, offer->signature}); !checked.ok()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return failed(checked.error().message);
    }
    UpdateCheckResult ready;
    ready.kind = UpdateCheckResult::Kind::Ready;
    ready.offer = std::move(*offer);
    ready.path = path;
    return ready;
}

}  // namespace kg::setup
