/*
 * Passes the new element to UIUtil::close in both constructors, so it needs opening before it
 * takes input.
 */
#include "shell/display/ui/UISimpleBase.h"

#include "shell/kest/myTools/UIUtil.h"

namespace shell {

UISimpleBase::UISimpleBase(const std::string& symbol) : UIBase(symbol) { UIUtil::close(*this); }
UISimpleBase::UISimpleBase(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) { UIUtil::close(*this); }

}  // namespace shell
