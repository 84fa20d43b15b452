/*
 * Registers script commands that set the wall clock and work the grown-up check through the
 * screen. Both gate commands take one path: readQuestion finds the visible question and solves its
 * text, then enter taps the result in key by key. The first step that fails leaves its message in
 * error and ends the command with false.
 */
#include "app/ParentsVerbs.h"

#include <string>
#include <vector>

#include "core/WallClock.h"
#include "runtime/DisplayObject.h"
#include "runtime/ScriptRunner.h"
#include "runtime/TextField.h"
#include "shell/parents/GateQuestion.h"

namespace {

const char* const GATE = "**/GrownUpGate";

bool enter(rt::ScriptRunner& script, int value, std::string& error) {
    // One tap per decimal digit, then OK: 42 taps key_4, key_2 and ok_btn. A refused tap returns
    // before OK is pressed.
    for (char c : std::to_string(value))
        if (!script.perform("tap", {std::string(GATE) + "/key_" + c}, error)) return false;
    return script.perform("tap", {std::string(GATE) + "/ok_btn"}, error);
}

// The question as shown, and what a reader of it answers.
bool readQuestion(rt::ScriptRunner& script, int& answer, std::string& error) {
    auto field = std::dynamic_pointer_cast<rt::TextField>(script.find(std::string(GATE) + "/question_txt"));
    if (!field || !rt::ScriptRunner::effectivelyVisible(*field)) {
        error = "no grown-up check on screen";
        return false;
    }
    auto solved = shell::GateQuestion::solve(field->text());
    if (!solved) {
        error = "the check's question cannot be read: \"" + field->text() + "\"";
        return false;
    }
    answer = *solved;
    return true;
}

}  // namespace

void ParentsVerbs::addCommands(rt::ScriptRunner& script) {
    script.addCommand("date set", [](const std::vector<std::string>& args, std::string& error) {
        std::string when;
        // Joins the words with single spaces, so a time split into several arguments reaches the
        // parser as one text.
        for (const auto& a : args) when += (when.empty() ? "" : " ") + a;
        auto t = core::WallClock::parse(when);
        if (!t) {
            error = "date set YYYY-MM-DDTHH:MM";
            return false;
        }
        core::WallClock::I().set(*t);
        return true;
    });
    auto* runner = &script;
    script.addCommand("gate answer", [runner](const std::vector<std::string>& args, std::string& error) {
        int answer = 0;
        if (!args.empty()) {
            error = "gate answer";
            return false;
        }
        return readQuestion(*runner, answer, error) && enter(*runner, answer, error);
    });
    script.addCommand("gate wrong", [runner](const std::vector<std::string>& args, std::string& error) {
        int answer = 0;
        if (!args.empty()) {
            error = "gate wrong";
            return false;
        }
        // One more than the right answer can never match it: for 12 this taps 1, 3 and OK.
        return readQuestion(*runner, answer, error) && enter(*runner, answer + 1, error);
    });
}
