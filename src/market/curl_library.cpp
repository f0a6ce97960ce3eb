/*
 * Loads libcurl at run time with dlopen and fills a table of its function pointers, which
 * curlLibrary hands out after one global initialisation. load resolves each symbol in turn and
 * gives up at the first one missing, so callers see either a complete table or none. The outcome
 * of the first call is kept for the whole run, a failure included, and is not retried.
 */
#include "market/curl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

namespace zorvik {
namespace {

// The run-time name of libcurl's stable interface (version 7 and later).
constexpr const char* kCurlSoname = "libcurl.so.4";

// Writes dlsym's result into the pointer whatever it is and reports whether the symbol was found.
template <typename Function>
bool resolve(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> load() {
    void* library = ::dlopen(kCurlSoname, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "zorvik: cannot load %s: %s\n", kCurlSoname, ::dlerror());
        return std::nullopt;
    }
    CurlLibrary curl{};
    CURLcode (*globalInit)(long) = nullptr;
    // The && chain stops at the first missing symbol, and globalInit is called only when every one
    // was found.
    const bool found = resolve(library, "curl_global_init", globalInit) &&
                       resolve(library, "curl_easy_init", curl.easyInit) &&
                       resolve(library, "curl_easy_setopt", curl.easySetopt) &&
                       resolve(library, "curl_easy_perform", curl.easyPerform) &&
                       resolve(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                       resolve(library, "curl_easy_cleanup", curl.easyCleanup) &&
                       resolve(library, "curl_slist_append", curl.slistAppend) &&
                       resolve(library, "curl_slist_free_all", curl.slistFreeAll) &&
                       resolve(library, "curl_multi_init", curl.multiInit) &&
                       resolve(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                       resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                       resolve(library, "curl_multi_perform", curl.multiPerform) &&
                       resolve(library, "curl_multi_poll", curl.multiPoll) &&
                       resolve(library, "curl_multi_info_read", curl.multiInfoRead) &&
                       resolve(library, "curl_multi_cleanup", curl.multiCleanup);
    // The library stays loaded for the rest of the run: transfers may be under way until the end.
    if (!found || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return curl;
}

}  // namespace

// The function-local static is initialised by exactly one thread; any other caller blocks until
// load returns.
const CurlLibrary* curlLibrary() {
    // Initialised once, thread-safely: curl_global_init itself is not thread-safe.
    static const std::optional<CurlLibrary> curl = load();
    return curl ? &*curl : nullptr;
}

}  // namespace zorvik
