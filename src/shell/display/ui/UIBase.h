#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Container.h"
#include "runtime/Geometry.h"
#include "shell/event/MyEventDispatcher.h"

namespace rt { class Clip; }

namespace shell {

// Base of every shell element: a container bound to a drawn skin (`content`).
//
// Built on a symbol name, or on a skin that has no parent, the element holds the skin as its only
// child and is itself what goes on the display. Built on a skin that already sits in another skin
// (a button, a text item), the element leaves it where it is and works on it in place; such an
// element is never added to the display itself.
//
// Bus subscriptions made through addListener, the frame-process handler and the skin's listeners
// added with `this` as owner are dropped when the element goes, so nothing calls into a released
// element.
class UIBase : public rt::Container {
public:
    explicit UIBase(const std::string& symbol);
    explicit UIBase(std::shared_ptr<rt::DisplayObject> skin);
    UIBase();
    ~UIBase() override;

    std::string className() const override { return "UIBase"; }

    std::shared_ptr<rt::DisplayObject> content;
    std::shared_ptr<rt::Clip> mc() const;
    // The skin's named child, searched depth-first (nullptr when missing).
    std::shared_ptr<rt::DisplayObject> skinChild(const std::string& childName) const;
    template <class T>
    std::shared_ptr<T> skinChildAs(const std::string& childName) const {
        return std::dynamic_pointer_cast<T>(skinChild(childName));
    }
    // Builds element T on the skin's named child; nullptr (the field stays empty) when it is missing.
    template <class T>
    std::shared_ptr<T> bindElement(const std::string& childName) const {
        auto c = skinChild(childName);
        return c ? std::make_shared<T>(c) : nullptr;
    }
    // True when the element wraps a child of another skin in place.
    bool inPlace() const { return inPlace_; }

    const std::any& data() const { return data_; }
    virtual void setData(std::any d) { data_ = std::move(d); }

    rt::Point position() const;
    void setPosition(rt::Point p);

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v) { enabled_ = v; }
    bool selected() const { return selected_; }
    virtual void setSelected(bool v) { selected_ = v; }

    // Puts update() into the shell frame process, or takes it out.
    bool useUpdate() const { return useUpdate_; }
    void setUseUpdate(bool v);
    virtual void update() {}

    void dispatch(const std::string& type, std::any data = {});
    MyEventDispatcher::Id addListener(const std::string& type, MyEventDispatcher::Handler handler,
                                      bool useCapture = false, int priority = 0, bool useWeakReference = false);
    void removeListener(const std::string& type);

    // Off the display and back into the global pool.
    virtual void dispose();
    // One-time teardown.
    virtual void destory();
    bool destoryed = false;

protected:
    std::any data_;

private:
    bool inPlace_ = false;
    bool enabled_ = true;
    bool selected_ = false;
    bool useUpdate_ = false;
};

}  // namespace shell
