/*
 * Finds the first byte that breaks UTF-8, in one block or across pieces. Utf8Checker runs each
 * piece through bw_py_find_invalid_utf8 and carries a sequence cut by the piece's end in pending_,
 * to be completed and checked on the next feed. A failure is final, and finish must follow the
 * last feed to catch a sequence left incomplete.
 */
#include "bridge/Utf8.h"

#include <cstdint>
#include <cstring>

namespace bridge {

std::size_t bw_py_find_invalid_utf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Requests are mostly ASCII: skip it 32 bytes at a time.
        if (n - i >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, s + i, 32);
            // A byte of 0x80 or more has its top bit set, so one test of the four words joined by
            // OR covers all 32 bytes.
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                i += 32;
                continue;
            }
        }
        const Utf8Lead lead = utf8_lead(s[i]);
        if (lead.length == 1) {
            ++i;
            continue;
        }
        // Must precede the reads below, which rely on the whole sequence being inside the input.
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

bool Utf8Checker::feed(std::string_view piece) {
    if (failed_) {
        return false;
    }
    if (pending_size_ > 0) {
        // Complete the cut sequence first, as far as this piece allows.
        const std::size_t length = utf8_lead(pending_[0]).length;
        // With E2 82 pending and AC next, one byte is taken and the three are checked together; a
        // shorter piece just adds to pending_.
        while (pending_size_ < length && !piece.empty()) {
            pending_[pending_size_++] = static_cast<unsigned char>(piece.front());
            piece.remove_prefix(1);
        }
        if (pending_size_ < length) {
            return true;
        }
        const std::string_view sequence(reinterpret_cast<const char*>(pending_), length);
        if (bw_py_find_invalid_utf8(sequence) != std::string_view::npos) {
            failed_ = true;
            // offset_ still counts only the bytes before pending_[0], so the lead byte is reported
            // even when it came in an earlier piece.
            bad_ = offset_;
            return false;
        }
        offset_ += length;
        pending_size_ = 0;
    }
    const std::size_t i = bw_py_find_invalid_utf8(piece);
    if (i == std::string_view::npos) {
        offset_ += piece.size();
        return true;
    }
    // Cut off by the end of the piece: judged when the next one comes.
    const std::size_t length = utf8_lead(static_cast<unsigned char>(piece[i])).length;
    // Fewer bytes than the lead asks for are left, so at most three are put aside and offset_
    // stops at the lead.
    if (length > 1 && piece.size() - i < length) {
        offset_ += i;
        pending_size_ = piece.size() - i;
        for (std::size_t k = 0; k < pending_size_; ++k) {
            pending_[k] = static_cast<unsigned char>(piece[i + k]);
        }
        return true;
    }
    failed_ = true;
    bad_ = offset_ + i;
    return false;
}

bool Utf8Checker::finish() {
    if (!failed_ && pending_size_ > 0) {
        failed_ = true;
        bad_ = offset_;
    }
    return !failed_;
}

}  // namespace bridge
