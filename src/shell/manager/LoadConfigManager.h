#pragma once
#include <functional>
#include <memory>

namespace shell {

class LoadXML;

// Reads the configuration file (DIR_ROOT + "c.config") and calls back once, read or not.
class LoadConfigManager {
public:
    explicit LoadConfigManager(std::function<void()> callback);
    ~LoadConfigManager();

private:
    std::function<void()> callback_;
    std::unique_ptr<LoadXML> loader_;
};

}  // namespace shell
