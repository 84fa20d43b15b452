#include "shell/display/ui/game/UIGame.h"

#include <algorithm>
#include <string>

#include "contract/ReadDataEventVO.h"
#include "contract/SaveDataEventVO.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/TipsEventVO.h"
#include "contract/ZavGameEvent.h"
#include "rank/manager/RankManager.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/BitmapData.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "shell/GameConst.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/display/ui/share/UIShare.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/manager/VolumeManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/PlayLimit.h"
#include "shell/parents/ProgressLog.h"
#include "core/UserSettings.h"
#include "core/WallClock.h"
#include "shell/vo/GameLaunchVO.h"
#include "shell/vo/GameVO.h"
#include "shell/vo/ShareDataVO.h"

namespace shell {

using contract::ZavGameEvent;

namespace {
// Label for the log line: the display name, else the class name; "?" marks a dispatcher that is
// not a display object.
std::string nameOf(rt::EventDispatcher* d) {
    if (!d) return "null";
    auto* o = dynamic_cast<rt::DisplayObject*>(d);
    return o ? (o->name.empty() ? o->className() : o->name) : "?";
}
}  // namespace

UIGame::UIGame() : UISubLevel(std::string(SKIN)) {
    gameBg = skinChild("gameBg");
    fitBackdrop();
    containerGame = std::make_shared<rt::Container>();
    containerGame->name = "containerGame";
    addChild(containerGame);
}

// The background covers the display root with one scale, centred and cut at the edges (one scale
// keeps its raster a pixel-for-pixel copy). The art is drawn for the game's design rectangle at the
// origin (its outlines overhang it a little).
void UIGame::fitBackdrop() {
    if (!gameBg) return;
    UIUtil::cover(*gameBg, static_cast<float>(GameConst::GAME_WIDTH), static_cast<float>(GameConst::GAME_HEIGHT),
                  UIUtil::stageArea(*this));
}

void UIGame::prepareAhead() {
    auto root = AppVO::ROOT.lock();
    if (!rt::Runtime::exists() || !root) return;
    auto& rt = rt::Runtime::current();
    if (!rt.preparesAhead()) return;
    std::shared_ptr<rt::Container> skin = rt.art().create(SKIN);
    if (!skin) return;
    // Screens sit unscaled in the display root's layers: the root's space is the screen's.
    if (auto bg = skin->findByName("gameBg"))
        UIUtil::cover(*bg, static_cast<float>(GameConst::GAME_WIDTH), static_cast<float>(GameConst::GAME_HEIGHT),
                      UIUtil::stageArea(*root));
    rt.prepareArt(*skin, root->worldMatrix());
}

UIGame::~UIGame() {
    // Nothing of the game may call back into a released screen.
    listenGame(false);
    stopWaitingPress();
}

UIGame::Fit UIGame::fit(double w, double h, double W, double H, bool fixGame) {
    // A game keeps its proportions whatever fixGame says (the flag is still read and kept): a
    // stretched game looks broken on every screen whose shape is not the game's.
    (void)fixGame;
    Fit f;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return f;
    const double g = w / h, a = W / H;
    if (g > a) {
        const double s = W / w;
        f.scaleX = f.scaleY = static_cast<float>(s);
        f.y = static_cast<float>((H - W / g) / 2);
        f.maskWidth = static_cast<float>(W);
        f.maskHeight = static_cast<float>(W / g);
    } else {
        const double s = H / h;
        f.scaleX = f.scaleY = static_cast<float>(s);
        f.x = static_cast<float>((W - H * g) / 2);
        f.maskWidth = static_cast<float>(H * g);
        f.maskHeight = static_cast<float>(H);
    }
    return f;
}

void UIGame::setData(std::any d) {
    const auto* launch = GameLaunchVO::read(d);
    if (!launch || !launch->root || !launch->root->displayObject()) {
        rt::Log::print("UIGame: no game in the screen data");
        return;
    }
    if (game) endGame();  // one game at a time: a second start ends the first
    UISubLevel::setData(d);
    launch = GameLaunchVO::read(data_);

    VolumeManager::I().stopAllSounds();
    game = launch->root;
    listenGame(true);
    fitGame(launch->width > 0 ? launch->width : GameConst::GAME_WIDTH,
            launch->height > 0 ? launch->height : GameConst::GAME_HEIGHT);
    auto& vo = GameVO::I();
    vo.lastGameType = vo.curGameType;
    vo.lastGameID = vo.curGameID;
    roundFrom_ = rt::Runtime::current().clock().now();
    PlayLimit::I().gameStarted();
    // The start data is an empty object: no screen chooses a question book.
    game->init(launch->url, GameConst::DIR_QUE(), std::any{});
    revealWhenDrawn();
}

void UIGame::revealWhenDrawn() {
    timers_.clear(revealTimer_);
    containerGame->visible = !rt::Runtime::exists() || !rt::Runtime::current().preparingArt();
    if (containerGame->visible) return;
    revealChecks_ = 0;
    revealTimer_ = timers_.setInterval(REVEAL_CHECK_MS, [this] {
        if (rt::Runtime::exists() && rt::Runtime::current().preparingArt() && ++revealChecks_ < REVEAL_MAX_CHECKS) return;
        containerGame->visible = true;
        timers_.clear(revealTimer_);
    });
}

void UIGame::fitGame(int w, int h) {
    const Fit f = fit(w, h, AppVO::STAGE_WIDTH, AppVO::STAGE_HEIGHT, remote::RemoteParamsManager::I().fixGame);
    auto root = game->displayObject();
    root->x = f.x;
    root->y = f.y;
    root->scaleX = f.scaleX;
    root->scaleY = f.scaleY;
    if (!mask_mc) {
        mask_mc = std::make_shared<rt::Shape>();
        mask_mc->name = "mask_mc";
    }
    mask_mc->clear();
    mask_mc->fillRect(0, 0, f.maskWidth, f.maskHeight, 0xFF0000, 1);
    mask_mc->x = f.x;
    mask_mc->y = f.y;
    // A mask is never drawn: it only clips the game, as its rectangle in the game's own space.
    mask_mc->visible = false;
    // Directly above the skin's content, or at the bottom when there is none.
    addChildAt(mask_mc, content ? getChildIndex(content.get()) + 1 : 0);
    containerGame->addChild(root);
    // Dividing by the scale turns design units into the game's own: 800x400 at scale 0.8 becomes
    // 1000x500, the game's full size.
    root->maskRect = rt::Rect{0, 0, f.maskWidth / f.scaleX, f.maskHeight / f.scaleY};
    addChild(containerGame);
}

void UIGame::listenGame(bool on) {
    // Old listeners go on every call, so switching on twice does not double the handling.
    for (auto id : gameIds_) removeEventListener(id);
    gameIds_.clear();
    if (rt::Runtime::exists())
        for (auto id : stageIds_) rt::Runtime::current().stage().removeEventListener(id);
    stageIds_.clear();
    if (!on) return;
    for (const char* t : {ZavGameEvent::EXIT_GAME, ZavGameEvent::READ_DATA, ZavGameEvent::SAVE_DATA,
                          ZavGameEvent::SHOW_TIPS, ZavGameEvent::SHOW_SHARE_BUTTON, ZavGameEvent::HIDE_SHARE_BUTTON})
        gameIds_.push_back(addEventListener(t, [this](rt::Event& e) { onGameEvent(e); }, true, 0, this));
    // A child who switches away must not come back to a lost round: tell the game the screen slept
    // and woke, on the display root where its scenes listen.
    if (!rt::Runtime::exists()) return;
    auto& stage = rt::Runtime::current().stage();
    for (auto [from, to] : {std::pair{rt::Event::DEACTIVATE, ZavGameEvent::DEACTIVATE},
                            std::pair{rt::Event::ACTIVATE, ZavGameEvent::ACTIVATE}}) {
        // A plain copy, since C++ before C++20 does not let a lambda capture a structured binding.
        const char* sent = to;
        stageIds_.push_back(stage.addEventListener(from, [sent](rt::Event&) {
            if (!rt::Runtime::exists()) return;
            ZavGameEvent e(sent);
            rt::Runtime::current().stage().dispatchEvent(e);
        }, false, 0, this));
    }
}

void UIGame::onGameEvent(rt::Event& e) {
    // The handlers below may end the game (and take this screen off the display) from inside the
    // game's own event: hold the screen until they return.
    auto keep = shared_from_this();
    rt::Log::print("UIGame " + nameOf(e.target) + " " + nameOf(e.currentTarget) + " " + e.type);
    auto* ze = dynamic_cast<ZavGameEvent*>(&e);
    const std::any none;
    const std::any& data = ze ? ze->data : none;
    auto& vo = GameVO::I();
    if (e.type == ZavGameEvent::EXIT_GAME) {
        MyEventDispatcher::I().dispatchEvent(MyEvent::PREV_UI);
    } else if (e.type == ZavGameEvent::READ_DATA) {
        const auto* req = contract::ReadDataEventVO::read(data);
        auto fn = req ? req->answer : ZavGameEvent::ReadCallback{};
        auto answer = [fn](const SaveLoadGameManager::Text& t) {
            if (fn) fn(t);
        };
        SaveLoadGameManager::I().load(vo.curGameType, vo.curGameID, answer, answer);
    } else if (e.type == ZavGameEvent::SAVE_DATA) {
        const auto* req = contract::SaveDataEventVO::read(data);
        if (!req) {
            rt::Log::print("UIGame: nothing to save");
            return;
        }
        SaveLoadGameManager::I().save(vo.curGameType, vo.curGameID, req->text, req->done);
    } else if (e.type == ZavGameEvent::SHOW_TIPS) {
        const auto* tip = contract::TipsEventVO::read(data);
        MyEventDispatcher::I().dispatchEvent(
            MyEvent::SHOW_EFFECT,
            ShowEffectEventVO::of<EffectTips>("EffectTips", tip ? tip->text : std::string(), AppVO::CENTER_POINT(), false, 3));
    } else if (e.type == ZavGameEvent::SHOW_SHARE_BUTTON) {
        const auto* s = contract::ShareButtonEventVO::read(data);
        recordRound(s);
        gameEnd(s ? s->score : -1);
    } else if (e.type == ZavGameEvent::HIDE_SHARE_BUTTON) {
        removeShare();
    }
}

void UIGame::recordRound(const contract::ShareButtonEventVO* s) {
    auto& vo = GameVO::I();
    ProgressLog::Round r;
    r.at = core::WallClock::I().now();
    r.gameId = vo.curGameID;
    if (auto type = vo.playList.find(vo.curGameType); type != vo.playList.end())
        if (auto g = type->second.find(vo.curGameID); g != type->second.end()) r.game = g->second.name;
    if (r.game.empty()) r.game = "游戏" + std::to_string(vo.curGameID);
    r.score = s ? s->score : -1;
    r.won = s && s->won;
    r.level = s ? s->level : 0;
    const double now = rt::Runtime::current().clock().now();
    r.seconds = static_cast<int>((now - roundFrom_) / 1000.0 + 0.5);
    roundFrom_ = now;  // a next round from the game's own cover counts from here
    ProgressLog::I().add(r);
    PlayLimit::I().roundOver();
}

void UIGame::gameEnd(int score) {
    auto& vo = GameVO::I();
    int rankScore = 0;
    // With the leaderboard off in the parents' corner there is nothing to upload and no board button.
    if (score > 0 && core::UserSettings::I().leaderboard()) {
        // A logged-in player's score goes up at once; anyone else first sees the result, and the
        // share panel's board button leads to the login box and then uploads this score. With no
        // leaderboard server there is no button: the upload's guard says once that it is not set up.
        auto& rm = rank::RankManager::I();
        if (rm.ok() && rm.configured() && !rm.loggedIn()) rankScore = score;
        else rm.uploadScore(vo.curGameID, score);
    }

    timers_.clear(shareTimer_);
    shareTimer_ = timers_.setTimeout(SHARE_DELAY_MS, [this, score, rankScore] { showShare(score, rankScore); });

    // The player's reaction time: from now to the next press anywhere.
    remote::DelayClickManager::I().start();
    stopWaitingPress();
    if (rt::Runtime::exists()) {
        auto stage = rt::Runtime::current().stagePtr();
        pressId_ = stage->addEventListener(
            rt::PointerEvent::MOUSE_DOWN,
            [this](rt::Event&) {
                stopWaitingPress();
                remote::DelayClickManager::I().stop();
            },
            true, 0, this);
    }

    const int delay = remote::DelayClickManager::I().delay();
    rt::Log::print("广告延迟：" + std::to_string(delay) + "毫秒");
    // The ad request outlives the host screen (it only talks to the ad manager), but not the runtime.
    rt::Runtime::current().clock().setTimeout(delay, [] {
        remote::AdvertisementManager::I().showInterstitial(remote::RemoteParamsManager::I().showAdPerWhenFinGame);
    });
}

void UIGame::stopWaitingPress() {
    // An id of 0 means no wait is active, which makes repeated calls harmless.
    if (!pressId_) return;
    if (rt::Runtime::exists()) rt::Runtime::current().stage().removeEventListener(pressId_);
    pressId_ = 0;
}

std::shared_ptr<rt::BitmapData> UIGame::takePicture() {
    auto pic = std::make_shared<rt::BitmapData>(static_cast<int>(AppVO::STAGE_WIDTH),
                                                static_cast<int>(AppVO::STAGE_HEIGHT), 0xff000000);
    // The game box's back button is not part of the boast.
    std::shared_ptr<rt::DisplayObject> back;
    if (game) {
        if (auto root = std::dynamic_pointer_cast<rt::Container>(game->displayObject())) {
            // A button inside GameBox is preferred; the search over the whole root is the
            // fallback.
            auto box = std::dynamic_pointer_cast<rt::Container>(root->findByName("GameBox"));
            back = box ? box->findByName("back_btn") : nullptr;
            if (!back) back = root->findByName("back_btn");
        }
    }
    // The old state is remembered because the game may have hidden the button itself, and it must
    // stay hidden afterwards.
    const bool wasVisible = back && back->visible;
    if (back) back->visible = false;
    pic->draw(*this);
    if (back) back->visible = wasVisible;
    return pic;
}

void UIGame::showShare(int score, int rankScore) {
    removeShare();
    uiShare = ObjectPool::getObject<UIShare>();
    ShareDataVO share;
    share.score = score;
    share.rankScore = rankScore;
    share.picture = takePicture();
    uiShare->setData(share.wrap());
    addChild(uiShare);
}

void UIGame::removeShare() {
    if (!uiShare) return;
    // The member is emptied first, so a nested call during dispose() finds no panel.
    auto s = std::move(uiShare);
    uiShare.reset();
    s->dispose();
}

void UIGame::endGame() {
    if (game && PlayLimit::exists()) PlayLimit::I().gameEnded();
    listenGame(false);
    stopWaitingPress();
    timers_.clear(shareTimer_);
    timers_.clear(revealTimer_);
    containerGame->visible = true;
    data_.reset();  // the screen data holds the root too
    if (game) {
        auto g = std::move(game);
        game.reset();
        auto root = g->displayObject();
        g->destroy();
        if (root) root->removeFromParent();
        // The game's rasters, faces and sounds go once the next screen has drawn, so a session
        // through every game comes back to the map's own footprint.
        if (rt::Runtime::exists()) rt::Runtime::current().releaseIdleMemory();
    }
}

void UIGame::dispose() {
    auto keep = shared_from_this();
    // The game ends before the screen enters the cache, so a cached screen holds no game or
    // pending share timer.
    endGame();
    removeShare();
    UISubLevel::dispose();
}

void UIGame::destory() {
    if (destoryed) return;
    endGame();
    if (uiShare) {
        auto s = std::move(uiShare);
        uiShare.reset();
        // Ends the panel for good, where removeShare() only disposes of it.
        s->destory();
        s->removeFromParent();
    }
    timers_.clearAll();
    UISubLevel::destory();
}

}  // namespace shell
