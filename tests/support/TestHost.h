#pragma once
// A small host screen: puts a game root into its tree, listens for the game's events in the
// capture phase, and on EXIT_GAME ends the game from inside the event, as the app's host does.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "contract/IZavGame.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "runtime/Container.h"

namespace fwtest {

class TestHost : public rt::Container {
public:
    std::vector<std::string> events;
    std::vector<int> shareScores;
    std::shared_ptr<contract::IZavGame> game;
    bool exited = false;

    void launch(std::shared_ptr<contract::IZavGame> g) {
        game = std::move(g);
        addChild(game->displayObject());
        game->init("lib1/tiny/", "lib1/que/", std::any{});
    }

    void listen() {
        using E = contract::ZavGameEvent;
        for (const char* t : {E::EXIT_GAME, E::READ_DATA, E::SAVE_DATA, E::SHOW_TIPS, E::SHOW_SHARE_BUTTON,
                              E::HIDE_SHARE_BUTTON, E::PAUSE_GAME, E::RESUME_GAME})
            addEventListener(t, [this](rt::Event& e) { onGameEvent(e); }, true);
    }

private:
    void onGameEvent(rt::Event& e) {
        events.push_back(e.type);
        auto* ze = dynamic_cast<contract::ZavGameEvent*>(&e);
        if (e.type == contract::ZavGameEvent::SHOW_SHARE_BUTTON && ze)
            if (auto* s = contract::ShareButtonEventVO::read(ze->data)) shareScores.push_back(s->score);
        if (e.type == contract::ZavGameEvent::EXIT_GAME) {
            // Leave, end the game and drop it, all inside the game's own event.
            exited = true;
            auto g = std::move(game);
            game.reset();
            g->destroy();
            removeChild(g->displayObject().get());
        }
    }
};

}  // namespace fwtest
