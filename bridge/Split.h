// Cutting a request line into fields.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

// The fields of a line between U+001F separators, in order, empty ones
// included: k separators give k + 1 fields, so there is always one. A view:
// the fields view the line, which must outlive them, and nothing is kept per
// field, so a line of a million separators costs no more memory than a short
// one. The count is known at once; the fields are found as they are visited
// (the first few are looked up once, the rest by walking on from there).
class Fields {
   public:
    static constexpr char separator = '\x1f';

    explicit Fields(std::string_view line);

    std::size_t size() const { return size_; }
    // Only for i < size(). Constant time for the first `kept` fields.
    std::string_view operator[](std::size_t i) const;
    std::string_view front() const { return (*this)[0]; }

    // Every field's text in order; the separators of the line become `glue`.
    void append_joined(std::string& out, char glue) const;

    class const_iterator {
       public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return field_; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const {
            return field_.data() == other.field_.data() && done_ == other.done_;
        }

       private:
        friend class Fields;
        const_iterator(std::string_view field, std::string_view rest, bool more, bool done)
            : field_(field), rest_(rest), more_(more), done_(done) {}
        std::string_view field_;
        std::string_view rest_;  // what follows the separator after field_
        bool more_ = false;      // a separator followed field_
        bool done_ = true;       // past the last field
    };
    const_iterator begin() const;
    const_iterator end() const { return const_iterator({}, {}, false, true); }

    std::vector<std::string_view> to_vector() const { return {begin(), end()}; }

   private:
    static constexpr std::size_t kept = 6;  // more than any command or function takes
    std::string_view line_;
    std::size_t size_ = 1;
    std::size_t known_ = 0;  // how many fields `first_` holds
    std::string_view first_[kept];
};

// The fields of `line`; never empty.
inline Fields bw_py_split(std::string_view line) { return Fields(line); }

}  // namespace bridge
