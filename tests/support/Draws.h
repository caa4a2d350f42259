// Random draws for generated test worlds from a fixed seed. Floats are made
// from the raw 32-bit outputs, not by the library's distributions, so that
// every platform draws the same worlds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace testbits {

class Draws {
   public:
    explicit Draws(std::uint32_t seed) : gen_(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(gen_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    float uniform(float lo, float hi) {
        const double u = static_cast<double>(gen_() >> 8) / 16777216.0;
        return static_cast<float>(static_cast<double>(lo) + static_cast<double>(hi - lo) * u);
    }
    template <class T, std::size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<std::uint32_t>(N))];
    }

   private:
    std::mt19937 gen_;
};

}  // namespace testbits
