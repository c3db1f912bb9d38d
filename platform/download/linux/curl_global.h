// libcurl's process-wide set-up, once for the client and the downloader
// alike. It is not to race other threads' transfers, and the exit work it
// registers (its TLS library's clean-up) must run after every thread that
// transfers has ended: so it runs when the first of them is made, on the
// thread that makes it, never inside a request.
#pragma once

#include <curl/curl.h>

#include <mutex>

namespace kg::platform {

inline void curl_global_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace kg::platform
