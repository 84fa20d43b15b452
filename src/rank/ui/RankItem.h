#pragma once
#include <memory>

namespace rt { class Container; class TextField; }

namespace rank {

class TouchScreenButton;

// The own-rank button of the board box, on the skin child `rankItem` in place: its data is a rank
// number; 0 hides it, otherwise `rank_txt` shows the number. A tap asks for the list around the player.
class RankItem {
public:
    explicit RankItem(std::shared_ptr<rt::Container> skin);
    ~RankItem();
    int data() const { return rank_; }
    void setData(int rank);
    bool shown() const;
    const std::shared_ptr<TouchScreenButton>& button() const { return btn_; }
    const std::shared_ptr<rt::TextField>& rank_txt() const { return txt_; }

private:
    std::shared_ptr<rt::Container> skin_;
    std::shared_ptr<TouchScreenButton> btn_;
    std::shared_ptr<rt::TextField> txt_;
    int rank_ = 0;
};

}  // namespace rank
