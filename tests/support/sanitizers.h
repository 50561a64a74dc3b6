// Whether the tests run under AddressSanitizer, for the tests whose subject it replaces.
#pragma once

#if defined(__SANITIZE_ADDRESS__)  // g++
#define TUI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)  // clang++
#if __has_feature(address_sanitizer)
#define TUI_ADDRESS_SANITIZER 1
#endif
#endif
