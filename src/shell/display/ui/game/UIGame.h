#pragma once
#include <any>
#include <memory>
#include <vector>

#include "contract/IZavGame.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "shell/display/ui/UISubLevel.h"

namespace rt { class BitmapData; class Container; class Shape; }

namespace contract { struct ShareButtonEventVO; }

namespace shell {

class UIShare;

// The screen that hosts a running mini-game: fits the game's design into the device's design size,
// masks it, starts it and answers its events (leave, stored text, tips, the end of a game).
class UIGame : public UISubLevel {
public:
    UIGame();
    ~UIGame() override;
    std::string className() const override { return "UIGame"; }
    static constexpr const char* SKIN = "ui_game";
    static constexpr double SHARE_DELAY_MS = 100;
    // A new game stays hidden behind the host's background while its art is rasterised over the
    // first frames, at most this long (then it shows, drawing what is left as it comes).
    static constexpr double REVEAL_CHECK_MS = 40;
    static constexpr int REVEAL_MAX_CHECKS = 72;

    std::shared_ptr<rt::DisplayObject> gameBg;
    std::shared_ptr<rt::Container> containerGame;
    std::shared_ptr<rt::Shape> mask_mc;
    std::shared_ptr<contract::IZavGame> game;
    std::shared_ptr<UIShare> uiShare;

    // Where a w x h game goes on a W x H design: position, scale and the mask's size.
    struct Fit {
        float x = 0, y = 0, scaleX = 1, scaleY = 1, maskWidth = 0, maskHeight = 0;
    };
    static Fit fit(double w, double h, double W, double H, bool fixGame);
    // The host's background over the whole display root: a wider shape shows less sky, never an oval sun.
    void fitBackdrop() override;
    // Queues the rasters of this screen's skin, its background fitted as it will be, while the map
    // still shows (the robot walking to a building): the background is ready when the game opens.
    static void prepareAhead();

    // [none, game root, game path, design width, design height] starts the game.
    void setData(std::any d) override;
    void dispose() override;
    void destory() override;

    // The picture of this screen the share panel gets, STAGE_WIDTH x STAGE_HEIGHT.
    std::shared_ptr<rt::BitmapData> takePicture();

private:
    void listenGame(bool on);
    void fitGame(int w, int h);
    void onGameEvent(rt::Event& e);
    void gameEnd(int score);
    void recordRound(const contract::ShareButtonEventVO* s);  // into the progress file
    double roundFrom_ = 0;                                    // app clock at the round's start
    void showShare(int score, int rankScore);
    void removeShare();
    void stopWaitingPress();
    void endGame();

    std::vector<rt::ListenerId> gameIds_;

    std::vector<rt::ListenerId> stageIds_;  // the screen's sleep and wake, passed on to the game
    rt::ListenerId pressId_ = 0;
    rt::TimerHandle shareTimer_;
    rt::TimerHandle revealTimer_;
    int revealChecks_ = 0;
    void revealWhenDrawn();
    rt::TimerScope timers_;
};

}  // namespace shell
