#include "bridge/Utf8.h"

#include <cstdint>
#include <cstring>

std::size_t bw_py_find_invalid_utf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Requests are mostly ASCII: skip it eight bytes at a time.
        if (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const Utf8Lead lead = utf8_lead(s[i]);
        if (lead.length == 1) {
            ++i;
            continue;
        }
        if (lead.length == 0 || n - i < lead.length) {
            return i;
        }
        if (s[i + 1] < lead.low || s[i + 1] > lead.high) {
            return i;
        }
        for (std::size_t k = 2; k < lead.length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return i;
            }
        }
        i += lead.length;
    }
    return std::string_view::npos;
}
