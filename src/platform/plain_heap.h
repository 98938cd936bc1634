#pragma once

// Under AddressSanitizer the engine's pools hand out plain heap blocks instead of reusing their
// own, so use-after-free and leaks are still reported: PLATFORM_PLAIN_HEAP is defined then.
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_PLAIN_HEAP 1
#endif
#endif
