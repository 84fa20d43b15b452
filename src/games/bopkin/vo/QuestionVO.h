#pragma once
#include <string>
#include <vector>

namespace bopkin {

// One idiom on the word box: the four characters and the two blank positions in drawing order.
struct QuestionVO {
    std::string word;
    std::vector<int> empty;
};

}  // namespace bopkin
