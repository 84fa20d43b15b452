#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace rank {

// The client's small maths helpers.
class IMaths {
public:
    // In-place ascending quicksort on one member (`&SRank::rank`); ties come out in any order.
    template <class T, class M>
    static void quickSort(std::vector<T>& list, M T::*member) {
        if (list.size() > 1) sortRange(list, member, 0, static_cast<std::ptrdiff_t>(list.size()) - 1);
    }

private:
    template <class T, class M>
    static void sortRange(std::vector<T>& list, M T::*member, std::ptrdiff_t lo, std::ptrdiff_t hi) {
        // Recurse on the smaller side so the depth stays logarithmic whatever the order.
        while (lo < hi) {
            const M pivot = list[static_cast<std::size_t>(lo + (hi - lo) / 2)].*member;
            std::ptrdiff_t i = lo, j = hi;
            while (i <= j) {
                while (list[static_cast<std::size_t>(i)].*member < pivot) ++i;
                while (pivot < list[static_cast<std::size_t>(j)].*member) --j;
                if (i <= j) {
                    if (i != j) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            }
            if (j - lo < hi - i) {
                sortRange(list, member, lo, j);
                lo = i;
            } else {
                sortRange(list, member, i, hi);
                hi = j;
            }
        }
    }
};

}  // namespace rank
