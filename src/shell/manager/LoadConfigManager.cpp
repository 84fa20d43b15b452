/*
 * Loads the encrypted configuration through LoadXML and hands its root element to GameConst. A
 * failed read is logged and start-up continues with whatever GameConst already holds, since both
 * outcomes end in the same callback.
 */
#include "shell/manager/LoadConfigManager.h"

#include "runtime/Log.h"
#include "shell/GameConst.h"
#include "shell/kest/myTools/LoadXML.h"

namespace shell {

LoadConfigManager::LoadConfigManager(std::function<void()> callback) : callback_(std::move(callback)) {
    auto done = [this] {
        // The callback runs from a local, so it does not depend on the member while it runs, for
        // instance if it drops this manager.
        auto cb = std::move(callback_);
        if (cb) cb();
    };
    loader_ = std::make_unique<LoadXML>(
        GameConst::DIR_ROOT() + "c.config",
        [done](const pugi::xml_document& xml, const std::any&) {
            // The values must be in GameConst before done(), because the callback may read them.
            GameConst::readConfig(xml.document_element());
            done();
        },
        [done](const std::string& url) {
            rt::Log::print("配置文件读取失败：" + url);
            done();
        },
        std::any(), GameConst::PRIVATE_KET(), "aes", "cbc");
}

LoadConfigManager::~LoadConfigManager() = default;

}  // namespace shell
