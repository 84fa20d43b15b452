#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "runtime/DisplayObject.h"

namespace contract {

// What a mini-game's root offers its host. The root is also a display element: the host puts
// displayObject() into its tree before init and takes it out after destroy. A root is initialised
// once and never reused after destroy.
class IZavGame {
public:
    virtual ~IZavGame() = default;

    // jobPath: the game's path from the game list; quePath: the question-bank directory;
    // data: further settings (the host passes none, games ignore it).
    virtual void init(const std::string& jobPath = "", const std::string& quePath = "", std::any data = {}) = 0;
    virtual void destroy() = 0;

    virtual std::shared_ptr<rt::DisplayObject> displayObject() = 0;

    // The root as an event source (ZavGameEvents are dispatched on it).
    virtual rt::ListenerId subscribe(const std::string& type, rt::Listener handler, bool useCapture = false,
                                     int priority = 0, bool weak = false) = 0;
    virtual void unsubscribe(rt::ListenerId id) = 0;
};

// How a host builds a game's root: no arguments.
using GameFactory = std::function<std::shared_ptr<IZavGame>()>;

}  // namespace contract
