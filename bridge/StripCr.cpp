#include "bridge/StripCr.h"

// The emptiness test comes first because back() needs a character.
std::string_view bw_py_strip_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}
