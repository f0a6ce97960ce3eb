#pragma once

#include <curl/curl.h>

namespace zorvik {

/// The libcurl functions the fetcher calls. libcurl is loaded when the first
/// transfer needs it rather than with the program: with the TLS, Kerberos,
/// LDAP and SSH libraries it brings, loading it costs about as much as
/// starting Qt, and a start that draws from the bar store, or a command that
/// only reads the store, needs none of it.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned, int, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiCleanup)(CURLM*);
};

/// libcurl, loaded and globally initialised on the first call (from any
/// thread; later calls wait for the first); nothing when it cannot be loaded
/// or initialised.
const CurlLibrary* curlLibrary();

}  // namespace zorvik
