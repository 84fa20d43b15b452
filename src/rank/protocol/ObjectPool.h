#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rank {

// Free instances per class, most recently returned first. No size limit; a returned object is
// handed out again as it was, without a reset.
class ObjectPool {
public:
    static constexpr std::size_t MAX_ARGS = 10;

    static ObjectPool& instance();
    static void reset();  // drops every pooled object (tests)

    // The most recently returned T, or a new T made from args; nullptr with more than ten arguments.
    template <class T, class... Args>
    std::shared_ptr<T> getObject(Args&&... args) {
        if constexpr (sizeof...(Args) > MAX_ARGS) {
            return nullptr;
        } else {
            auto it = free_.find(std::type_index(typeid(T)));
            if (it != free_.end() && !it->second.empty()) {
                auto obj = std::static_pointer_cast<T>(std::move(it->second.back()));
                it->second.pop_back();
                return obj;
            }
            return std::make_shared<T>(std::forward<Args>(args)...);
        }
    }

    // Returns obj to the stack of its own (dynamic) class.
    template <class T>
    void disposeObject(std::shared_ptr<T> obj) {
        if (!obj) return;
        if constexpr (std::is_polymorphic_v<T>) {
            const std::type_index key(typeid(*obj));
            free_[key].push_back(std::dynamic_pointer_cast<void>(std::move(obj)));
        } else {
            free_[std::type_index(typeid(T))].push_back(std::static_pointer_cast<void>(std::move(obj)));
        }
    }

    // Returns obj to the stack of class As (a base or the class itself).
    template <class As, class T>
    void disposeObjectAs(std::shared_ptr<T> obj) {
        if (!obj) return;
        std::shared_ptr<As> as = std::move(obj);
        free_[std::type_index(typeid(As))].push_back(std::static_pointer_cast<void>(std::move(as)));
    }

    template <class T>
    std::size_t freeCount() const {
        auto it = free_.find(std::type_index(typeid(T)));
        return it == free_.end() ? 0 : it->second.size();
    }

private:
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> free_;
};

}  // namespace rank
