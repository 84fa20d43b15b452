#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"

namespace rt { class Container; class Shape; class Stage; class Event; }

namespace rank {

class UIBase;

// A masked strip of equally spaced rows on a skin (the list element, used in place): it follows the
// finger while pressed, is thrown on release with the speed of the last 350 ms of the drag, loses
// speed by friction every frame, springs back when beyond an end, keeps only the rows near the view
// in the display tree, and swallows the tap that ends a drag.
class ListRegulation {
public:
    static constexpr double SAMPLE_WINDOW_MS = 350;
    static constexpr float STOP_SPEED = 0.05f;

    explicit ListRegulation(std::shared_ptr<rt::Container> skin);
    virtual ~ListRegulation();
    ListRegulation(const ListRegulation&) = delete;
    ListRegulation& operator=(const ListRegulation&) = delete;

    std::weak_ptr<rt::Stage> stage2;                         // release and move are followed here
    std::function<std::shared_ptr<UIBase>()> itemClass;      // makes (or takes from the pool) one row
    int totalItemCount = 10;
    int showItemCount = 3;
    float itemDistance = 50;
    bool landscape = false;
    float moveDistance = 10;
    float speedIndex = 1;
    float frictionIndex = 0.9f;
    float bounceIndex = 2;
    std::vector<std::string> stopPropagationTypeList{"click"};

    void initItem();
    std::shared_ptr<UIBase> defaultSelect(int itemID = 0, int count = 0);
    bool inView(const std::shared_ptr<UIBase>& item) const;
    void fixPosition(bool immediate = false);
    std::shared_ptr<UIBase> firstItem() const;
    std::shared_ptr<UIBase> lastItem() const;
    void reset();
    void destory();

    const std::shared_ptr<rt::Container>& skin() const { return skin_; }
    const std::vector<std::shared_ptr<UIBase>>& itemList() const { return itemList_; }
    const std::vector<int>& inContainer() const { return inContainer_; }  // 1-based, rows in the tree
    float position() const;
    void setPosition(float p);
    float throwSpeed() const { return throwSpeed_; }
    bool pressed() const { return pressed_; }
    bool swallowing() const { return !swallowIds_.empty(); }
    const std::shared_ptr<rt::Container>& container() const { return container_; }
    rt::Rect view() const { return view_; }

    // The per-frame step (also driven by the skin's enter-frame listener).
    void step();

protected:
    void press(float stageX, float stageY);
    void move(float stageX, float stageY);
    void release(float stageX, float stageY);
    float measureSpeed(float releaseAxis) const;
    void pageStep();
    void stopSwallowing();
    float axisOf(float stageX, float stageY) const;
    rt::Point local(float stageX, float stageY) const;

    std::shared_ptr<rt::Container> skin_;

private:
    struct Sample {
        float axis;
        double time;
    };
    std::shared_ptr<rt::Container> viewport_, container_;
    std::shared_ptr<rt::Shape> hit_;
    std::vector<std::shared_ptr<UIBase>> itemList_;
    std::vector<int> inContainer_;
    rt::Rect view_{};
    int lastPage_ = 0;
    float throwSpeed_ = 0;
    bool pressed_ = false;
    bool destored_ = false;
    rt::Point pressPoint_{};
    float pressPosition_ = 0;
    std::vector<Sample> samples_;
    std::vector<unsigned long long> swallowIds_;
    std::vector<unsigned long long> stageIds_;
    std::weak_ptr<rt::Stage> listenedStage_;
    void listenStage();
    void returnRows();
};

}  // namespace rank
