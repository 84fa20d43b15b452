#pragma once
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "runtime/EventDispatcher.h"
#include "core/Single.h"

namespace rt { class Container; class Shape; class TextField; }

namespace shell {

// The on-screen debug console (debug mode only). Everything printed through rt::Log shows here
// once `create` has run: the last 20 lines on a white panel; a tap on the panel clears and hides it.
class DebugText : public core::Single<DebugText> {
public:
    static constexpr std::size_t MAX_LINES = 20;
    ~DebugText();

    void create(const std::shared_ptr<rt::Container>& root, float scale = 1);
    void setScale(float n);
    bool created() const { return static_cast<bool>(field_); }

    // Values joined by one space, printed as one line.
    template <class... V>
    void print(const V&... values) {
        std::ostringstream s;
        bool first = true;
        ((s << (first ? "" : " "), put(s, values), first = false), ...);
        printText(s.str());
    }
    void printLine(const std::string& sign = "+", int len = 20);
    void printText(const std::string& line);

    const std::deque<std::string>& lines() const { return lines_; }
    std::shared_ptr<rt::TextField> field() const { return field_; }
    std::shared_ptr<rt::Shape> background() const { return bg_; }
    void clear();

private:
    template <class V>
    static void put(std::ostringstream& s, const V& v) {
        if constexpr (std::is_same_v<V, std::nullptr_t>) s << "null";  // a value that is none
        else if constexpr (std::is_same_v<V, bool>) s << (v ? "true" : "false");
        else s << v;
    }
    void addLine(const std::string& line);
    std::weak_ptr<rt::Container> root_;
    std::shared_ptr<rt::Shape> bg_;
    std::shared_ptr<rt::TextField> field_;
    std::deque<std::string> lines_;
    rt::ListenerId tapId_ = 0;
};

}  // namespace shell
