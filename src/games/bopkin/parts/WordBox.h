#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/bopkin/parts/WordBoxItem.h"
#include "games/bopkin/vo/QuestionVO.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace bopkin {

// The idiom board: four cells, two of them blank until the right moles are hit. A new idiom
// slides the board out to the right and back in.
class WordBox : public gamebase::UIGameBase {
public:
    static constexpr float REST_X = 881;
    static constexpr float OUT_X = 1155;

    using UIGameBase::UIGameBase;

    const std::optional<QuestionVO>& question() const { return question_; }
    void setQuestion(std::optional<QuestionVO> q);
    // Fills the first open cell hiding c, in red.
    void showWord(const std::string& c);
    // The hidden characters of the cells still open, in cell order.
    std::vector<std::string> emptyWords() const;
    const std::vector<std::shared_ptr<WordBoxItem>>& items() const { return items_; }
    void destory() override;

protected:
    void created() override;

private:
    void show(const QuestionVO& q);
    std::vector<std::shared_ptr<WordBoxItem>> items_;
    std::optional<QuestionVO> question_;
};

}  // namespace bopkin
