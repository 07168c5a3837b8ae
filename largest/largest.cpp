#include <algorithm>
#include <iostream>

int main() {
    // A read that takes nothing (end of input, or after a failed read)
    // leaves its variable untouched, so such a value counts as 0.
    int first = 0;
    int second = 0;
    int third = 0;

    std::cin >> first >> second >> third;
    const int result = std::max(std::max(first, second), third);
    std::cout << result << std::endl;
    return 0;
}
