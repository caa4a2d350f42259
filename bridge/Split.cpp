/*
 * Cuts a line by searching for the next separator and giving out views into the line, never
 * copies. The constructor counts the separators and keeps the leading fields; operator[] answers
 * from those or walks on behind them, and iterators scan from the start with a remainder of their
 * own. All three advance through take_field.
 */
#include "bridge/Split.h"

#include <algorithm>

namespace bridge {

namespace {

// The field at the start of `rest` and, through `rest`, what follows its
// separator; `last` tells that no separator followed.
std::string_view take_field(std::string_view& rest, bool& last) {
    const std::size_t end = rest.find(Fields::separator);
    last = end == std::string_view::npos;
    const std::string_view field = rest.substr(0, end);
    // After a trailing separator rest is empty but last is false, so one more, empty, field is
    // still taken.
    rest = last ? std::string_view() : rest.substr(end + 1);
    return field;
}

}  // namespace

Fields::Fields(std::string_view line) : line_(line) {
    size_ = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1;
    std::string_view rest = line;
    bool last = false;
    while (known_ < kept && !last) {
        first_[known_++] = take_field(rest, last);
    }
}

std::string_view Fields::operator[](std::size_t i) const {
    if (i < known_) {
        return first_[i];
    }
    // Walk on from the end of the last field kept.
    const std::string_view kept_last = first_[known_ - 1];
    // The + 1 steps over the separator behind the last kept field; there is one, since i < size()
    // means that more fields follow.
    std::string_view rest = line_.substr(
        static_cast<std::size_t>(kept_last.data() + kept_last.size() - line_.data()) + 1);
    bool last = false;
    std::string_view field;
    for (std::size_t k = known_; k <= i; ++k) {
        field = take_field(rest, last);
    }
    return field;
}

void Fields::append_joined(std::string& out, char glue) const {
    const std::size_t start = out.size();
    out += line_;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), separator, glue);
}

Fields::const_iterator Fields::begin() const {
    std::string_view rest = line_;
    bool last = false;
    const std::string_view field = take_field(rest, last);
    return const_iterator(field, rest, !last, false);
}

Fields::const_iterator& Fields::const_iterator::operator++() {
    // The last field was current, so this becomes equal to end().
    if (!more_) {
        *this = const_iterator({}, {}, false, true);
        return *this;
    }
    bool last = false;
    field_ = take_field(rest_, last);
    more_ = !last;
    return *this;
}

}  // namespace bridge
