#pragma once
#include <any>
#include <memory>
#include <string>

#include "contract/IZavGame.h"
#include "runtime/Container.h"

namespace gamebase {

// Root of every mini-game: a display container the host puts into its tree and drives through
// the contract. Added to the display tree, it builds its game layer and plays its title sound;
// when it sits directly on the display root (no host) it starts by itself.
class GameMain : public rt::Container, public contract::IZavGame {
public:
    explicit GameMain(std::string sound = "");
    ~GameMain() override;
    std::string className() const override { return "GameMain"; }

    void init(const std::string& jobPath = "", const std::string& quePath = "", std::any data = {}) override;
    void destroy() override;
    std::shared_ptr<rt::DisplayObject> displayObject() override { return self(); }
    rt::ListenerId subscribe(const std::string& type, rt::Listener handler, bool useCapture = false,
                             int priority = 0, bool weak = false) override;
    void unsubscribe(rt::ListenerId id) override;

    bool destroyed() const { return destroyed_; }
    const std::shared_ptr<rt::Container>& layer() const { return gameLayer; }

protected:
    virtual void importSound() {}
    // Starts the Process; a game calls this and then shows its cover scene.
    virtual void startGame();
    std::shared_ptr<rt::Container> gameLayer;

private:
    void onAdded();
    std::string sound_;
    rt::ListenerId addedListener_ = 0;
    bool added_ = false, inited_ = false, destroyed_ = false;
};

}  // namespace gamebase
