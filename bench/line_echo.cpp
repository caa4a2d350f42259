// The yardstick for the worker's round trip: reads lines and writes each back
// at once, with the same stream set-up as the worker and nothing else.
#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
