#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Runtime;
class DisplayObject;

// The headless script language (docs/script.md): one command a line, `#` starts a comment.
// Time moves only through the script (wait) and the frame each input command runs after its input.
// A line that does not parse or an expectation that fails stops the run with "file:line: message".
class ScriptRunner {
public:
    // args are the words after the verb (quoted strings unquoted); false and `error` to fail the line.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

    explicit ScriptRunner(Runtime& rt);
    ~ScriptRunner();

    // Verbs may be several words ("expect screen"); the longest registered verb that starts a line wins.
    // Register before load(): loading checks every line's verb.
    void addCommand(const std::string& verb, Command fn);
    void setScreenshotDir(const std::string& dir) { screenshotDir_ = dir; }

    bool load(const std::string& path);
    bool loadString(const std::string& text, const std::string& fileName);
    bool run();  // runs every loaded line; false at the first failure
    // A built-in command run from inside a registered one (a verb that taps what it read on screen).
    bool perform(const std::string& verb, const std::vector<std::string>& args, std::string& err);

    const std::string& error() const { return error_; }  // "file:line: message"
    int exitCode() const { return error_.empty() ? 0 : 1; }
    int linesRun() const { return linesRun_; }

    // Objects by path: names from the stage joined by '/', '*' one name, '**' any number of levels; a
    // name matches an object's name or its class name (typeName / className()).
    std::vector<std::shared_ptr<DisplayObject>> findAll(const std::string& path) const;
    std::shared_ptr<DisplayObject> find(const std::string& path) const;  // first match, visible ones first
    static bool effectivelyVisible(const DisplayObject& o);             // it and every ancestor visible, on stage
    static std::string dump(const DisplayObject& root);                 // indented tree: names, classes, ...
    static std::vector<std::string> tokenize(const std::string& line, bool& ok);

private:
    struct Line {
        int number = 0;
        std::string verb;
        std::vector<std::string> args;
    };
    bool execute(const Line& l, std::string& err);
    bool checkBuiltin(const Line& l, std::string& err) const;
    void inputFrame();

    Runtime& rt_;
    std::map<std::string, Command> commands_;
    std::vector<Line> lines_;
    std::string file_;
    std::string error_;
    std::string screenshotDir_;
    int linesRun_ = 0;
};

}  // namespace rt
