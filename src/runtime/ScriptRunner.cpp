// ScriptRunner: parse (tokenize, resolve verbs, check built-in arguments), then run line by line.
#include "runtime/ScriptRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_set>

#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/backend/HeadlessBackend.h"
#include "runtime/backend/WindowBackend.h"

namespace rt {

namespace {

// A script line whose verb is neither listed here nor registered through addCommand fails to load,
// and perform accepts only these. A new built-in needs an entry here, an argument rule in
// checkBuiltin and a branch in execute. The order of entries does not matter, since loadString
// tries the longest verb first.
const char* const BUILTINS[] = {"wait",          "tap",           "press",         "move",        "release",
                                "key",           "text",          "paste",         "compose",     "screenshot",    "dump",        "expect exists",
                                "expect visible", "expect hidden", "expect text",   "expect frame", "expect object", "focus out",
                                "focus in"};

// The whole string has to be a number: "12px" stops at 'p' and fails. "inf", "nan" and values too
// large for a float fail on the isfinite test. `out` may be overwritten even when the result is
// false.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

// Base 10 only, with nothing after the digits. strtol clamps a value out of range to the ends of
// long and this still returns true, so a caller that needs a limit tests it itself, as parseWait
// does.
bool toInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == 0;
}

// "500", "500ms", "2s" -> ms; "12 frames" -> frames.
// One wait covers at most an hour of virtual time: more is a mistake, not a test.
constexpr double MAX_WAIT_MS = 3600.0 * 1000;
// 86400 frames, one hour at the runtime's 24 frames a second. It also keeps the count small enough
// for the cast to int that execute makes before runFrames.
constexpr long MAX_WAIT_FRAMES = 3600L * 24;

// On success exactly one of `ms` and `frames` is zero or more and the other stays -1; execute
// looks at `frames` to tell which kind of wait it has. "12 frames" and "12f" give frames = 12,
// "2s" gives ms = 2000. After a false result neither value may be used.
bool parseWait(const std::vector<std::string>& a, double& ms, long& frames) {
    ms = -1;
    frames = -1;
    if (a.size() == 2) {
        if ((a[1] == "frames" || a[1] == "frame") && toInt(a[0], frames) && frames >= 0) return frames <= MAX_WAIT_FRAMES;
        return false;
    }
    if (a.size() != 1) return false;
    std::string s = a[0];
    double mult = 1;
    // "ms" has to be tried before the lone 's', because "500ms" ends in 's' too and would be cut
    // to "500m", which is no number. The size tests leave at least one character to parse.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "ms") == 0) s.resize(s.size() - 2);
    else if (s.size() > 1 && s.back() == 's') { s.pop_back(); mult = 1000; }
    else if (s.size() > 1 && s.back() == 'f') {
        s.pop_back();
        return toInt(s, frames) && frames >= 0 && frames <= MAX_WAIT_FRAMES;
    }
    float v;
    if (!toFloat(s, v) || v < 0 || !std::isfinite(v)) return false;
    ms = double(v) * mult;
    // The limit applies after the unit is worked in: "3600s" is 3600000 ms and just passes,
    // "3601s" does not.
    return ms <= MAX_WAIT_MS;
}

// The name becomes a file name inside the screenshot directory. Slashes are refused, and so is a
// leading dot, which rules out "..", so the result is always one file directly in that directory.
// The cast matters because isalnum is undefined for negative char values.
bool safeName(const std::string& n) {
    if (n.empty() || n[0] == '.' || n.size() > 100) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; });
}

// Empty pieces are dropped, so "/a//b/" and "a/b" both give {"a", "b"}, and "/" gives nothing. No
// segment is ever empty, which keeps an unnamed object from matching by its empty name.
std::vector<std::string> splitPath(const std::string& p) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : p) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// One path segment against one object: the instance name, the type name or the class name may
// match, so a path can mix them. "**" does not get this far as a wildcard; collect handles it
// before asking here.
bool segmentMatches(const DisplayObject& o, const std::string& seg) {
    if (seg == "*") return true;
    if (o.name == seg) return true;
    if (!o.typeName.empty() && o.typeName == seg) return true;
    return o.className() == seg;
}

// Returns a copy of the list, so the walks below hold the children themselves and need no special
// case for objects that are not containers.
std::vector<std::shared_ptr<DisplayObject>> childrenOf(const DisplayObject& o) {
    auto* c = dynamic_cast<const Container*>(&o);
    return c ? c->children() : std::vector<std::shared_ptr<DisplayObject>>{};
}

// The nodes under `root` the path reaches, in tree order. One pass over the tree per step: the set
// of nodes matched so far moves down a step at a time ("**": every node at or below one of them,
// each taken once), so many "**" steps stay linear instead of trying every split.
void collect(const std::shared_ptr<DisplayObject>& root, const std::vector<std::string>& segs, size_t,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
    std::vector<std::shared_ptr<DisplayObject>> cur{root};
    for (const auto& seg : segs) {
        std::vector<std::shared_ptr<DisplayObject>> next;
        // Fresh for each step: it stops a node from being taken twice within a step, but the same
        // node may well be matched again by a later one.
        std::unordered_set<const DisplayObject*> seen;
        if (seg == "**") {
            for (const auto& n : cur) {
                std::vector<std::shared_ptr<DisplayObject>> todo{n};
                while (!todo.empty()) {
                    auto o = std::move(todo.back());
                    todo.pop_back();
                    if (!o || !seen.insert(o.get()).second) continue;  // its subtree is taken already
                    next.push_back(o);
                    for (auto& k : childrenOf(*o)) todo.push_back(k);
                }
            }
        } else {
            for (const auto& n : cur)
                for (auto& k : childrenOf(*n))
                    if (k && segmentMatches(*k, seg) && seen.insert(k.get()).second) next.push_back(k);
        }
        cur = std::move(next);
        if (cur.empty()) return;
    }
    // The matches are not in tree order yet: the stack in the "**" step takes the last child
    // first, so children A and B come out as B, A. A second walk over the tree puts them in order,
    // which find depends on when it picks the first visible match.
    std::unordered_set<const DisplayObject*> found;
    for (auto& n : cur) found.insert(n.get());
    std::vector<std::shared_ptr<DisplayObject>> todo{root};
    while (!todo.empty()) {
        auto o = std::move(todo.back());
        todo.pop_back();
        if (found.count(o.get())) out.push_back(o);
        auto kids = childrenOf(*o);
        // Pushed last to first, so the first child is popped first and its whole subtree comes out
        // before its next sibling.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(*it);
    }
}

// One line per object, parents before children, two spaces of indent per level. Scale, rotation,
// alpha and visibility appear only when they differ from their defaults, and the frame only for
// clips with more than one, so what stands out in a dump is what was changed.
void dumpInto(std::ostringstream& os, const DisplayObject& o, int depth) {
    os << std::string(depth * 2, ' ') << (o.name.empty() ? "(unnamed)" : o.name) << " ["
       << (o.typeName.empty() ? o.className() : o.typeName) << "] x=" << o.x << " y=" << o.y;
    // Decomposed art transforms carry float noise; a dump shows what a reader would call the value.
    auto off = [](float v, float base) { return std::fabs(v - base) > 1e-4f; };
    if (off(o.scaleX, 1) || off(o.scaleY, 1)) os << " scale=" << o.scaleX << "," << o.scaleY;
    if (off(o.rotation, 0)) os << " rotation=" << o.rotation;
    if (off(o.alpha, 1)) os << " alpha=" << o.alpha;
    if (!o.visible) os << " hidden";
    if (auto* clip = dynamic_cast<const Clip*>(&o)) {
        if (!clip->symbolName().empty()) os << " symbol=" << clip->symbolName();
        if (clip->totalFrames() > 1) os << " frame=" << clip->currentFrame() << "/" << clip->totalFrames();
    }
    if (auto* t = dynamic_cast<const TextField*>(&o)) os << " text=\"" << t->text() << "\"";
    os << "\n";
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& k : c->children())
            if (k) dumpInto(os, *k, depth + 1);
}

}  // namespace

// Keeps a reference to the runtime, which has to outlive the runner.
ScriptRunner::ScriptRunner(Runtime& rt) : rt_(rt) {}
ScriptRunner::~ScriptRunner() = default;

// The words of the verb are joined by single spaces, the form loadString builds when it looks a
// verb up. Registration has to come before loading, since an unknown verb fails there, and a verb
// of more than three words would not be found. A command with a built-in's name takes its place in
// scripts, though not in perform. An empty verb or an empty function is ignored.
void ScriptRunner::addCommand(const std::string& verb, Command fn) {
    std::istringstream in(verb);
    std::string w, norm;
    while (in >> w) norm += (norm.empty() ? "" : " ") + w;
    if (norm.empty() || !fn) return;
    commands_[norm] = std::move(fn);
}

// Splits on white space, with double quotes around tokens that hold spaces. `tap "my button" # go`
// gives {"tap", "my button"}, and "" gives an empty token. A quote counts only at the start of a
// token; inside a plain word it is an ordinary character. When `ok` is false the tokens returned
// are incomplete.
std::vector<std::string> ScriptRunner::tokenize(const std::string& line, bool& ok) {
    ok = true;
    std::vector<std::string> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Tested only where a token would begin, so '#' starts a comment there but stays part of a
        // word such as "a#b".
        if (i >= n || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                // \n becomes a line break; any other escaped character stands for itself, which is
                // how a quote or a backslash gets into a quoted token.
                if (c == '\\' && i < n) {
                    char e = line[i++];
                    tok += e == 'n' ? '\n' : e;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    tok += c;
                }
            }
            if (!closed) { ok = false; return out; }
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

// Reads the file whole and leaves the parsing to loadString. Errors about the file itself carry
// line number 0, so they have the same "file:line: message" form as errors in a script line.
bool ScriptRunner::load(const std::string& path) {
    std::error_code ec;
    // On Linux a directory can open as a stream and then yield no data, which would pass for an
    // empty script that succeeds.
    if (std::filesystem::is_directory(path, ec)) {
        error_ = path + ":0: cannot open the script: it is a directory";
        Log::print(error_);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ":0: cannot open the script: " + std::strerror(errno);
        Log::print(error_);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadString(ss.str(), path);
}

// Checks the entire script before any of it runs, so a typing error near the end shows up at once
// and not after minutes of playing. The first bad line drops all lines gathered so far. A text
// with only blank lines and comments loads and runs successfully.
bool ScriptRunner::loadString(const std::string& text, const std::string& fileName) {
    file_ = fileName;
    lines_.clear();
    error_.clear();
    std::istringstream in(text);
    std::string raw;
    // Counts blank and comment lines as well, so the number in an error is the one an editor
    // shows.
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool ok;
        auto toks = tokenize(raw, ok);
        auto fail = [&](const std::string& msg) {
            error_ = fileName + ":" + std::to_string(number) + ": " + msg;
            Log::print(error_);
            lines_.clear();
            return false;
        };
        if (!ok) return fail("unclosed quote");
        if (toks.empty()) continue;
        // Longest known verb of up to three words.
        Line l;
        l.number = number;
        // Tries three words, then two, then one. For `expect text ok Hello`, "expect text ok" is
        // unknown and "expect text" is known, leaving {"ok", "Hello"} as arguments. Going from
        // long to short lets a registered "tap all" win over the built-in "tap".
        for (size_t words = std::min<size_t>(3, toks.size()); words >= 1 && l.verb.empty(); --words) {
            std::string v;
            for (size_t k = 0; k < words; ++k) v += (k ? " " : "") + toks[k];
            bool known = commands_.count(v) || std::find(std::begin(BUILTINS), std::end(BUILTINS), v) != std::end(BUILTINS);
            if (known) {
                l.verb = v;
                l.args.assign(toks.begin() + long(words), toks.end());
            }
        }
        if (l.verb.empty()) return fail("unknown command \"" + toks[0] + (toks.size() > 1 && toks[0] == "expect" ? " " + toks[1] : "") + "\"");
        std::string err;
        // Only built-ins have their arguments checked at load; a registered command judges its own
        // when it runs.
        if (!commands_.count(l.verb) && !checkBuiltin(l, err)) return fail(err);
        lines_.push_back(std::move(l));
    }
    return true;
}

// Lets code run one built-in without a script. Registered commands are not consulted, so a command
// that replaced a built-in can still call the original from here without calling itself. The
// message goes to `err` alone; the runner's own error and line count stay as they were.
bool ScriptRunner::perform(const std::string& verb, const std::vector<std::string>& args, std::string& err) {
    if (std::find(std::begin(BUILTINS), std::end(BUILTINS), verb) == std::end(BUILTINS)) {
        err = "no built-in command \"" + verb + "\"";
        return false;
    }
    Line l;
    l.verb = verb;
    l.args = args;
    return checkBuiltin(l, err) && execute(l, err);
}

// Guards execute, which indexes its arguments and ignores conversion results on the strength of
// this check. It looks at the count and form of arguments only: whether a path finds an object or
// a key name exists is settled when the line runs, as the stage changes while the script plays.
bool ScriptRunner::checkBuiltin(const Line& l, std::string& err) const {
    const auto& a = l.args;
    const std::string& v = l.verb;
    float f;
    auto usage = [&](const char* u) {
        // Returns false so that a rule can be written as `condition || usage(...)`.
        err = std::string("usage: ") + u;
        return false;
    };
    if (v == "wait") {
        double ms;
        long frames;
        return parseWait(a, ms, frames) || usage("wait MS | wait Nms | wait Ns | wait N frames (at most 1 hour)");
    }
    if (v == "tap") {
        if (a.size() == 1 && !toFloat(a[0], f)) return true;  // a lone number is a half coordinate, not a name
        return (a.size() == 2 && toFloat(a[0], f) && toFloat(a[1], f)) || usage("tap X Y | tap PATH");
    }
    if (v == "press" || v == "move" || v == "release") {
        if (a.size() == 2 && toFloat(a[0], f) && toFloat(a[1], f)) return true;
        err = "usage: " + v + " X Y";
        return false;
    }
    if (v == "key") return a.size() == 1 || usage("key back | key menu | key [shift+][ctrl+|cmd+][alt+]NAME");
    if (v == "text") return !a.empty() || usage("text \"STRING\"");
    if (v == "paste") return !a.empty() || usage("paste \"STRING\"");
    if (v == "compose") {
        long cursor;
        return (a.size() == 1 || (a.size() == 2 && toInt(a[1], cursor) && cursor >= 0)) ||
               usage("compose \"STRING\" [CURSOR]");
    }
    if (v == "screenshot") {
        if (a.size() != 1) return usage("screenshot NAME");
        if (!safeName(a[0])) {
            err = "screenshot name \"" + a[0] + "\" must be letters, digits, '_', '-' or '.' (no folders)";
            return false;
        }
        return true;
    }
    if (v == "dump") return a.size() <= 1 || usage("dump [PATH]");
    // The comma expression fills in the message and yields false, doing the work of usage() for
    // text that is not a fixed string.
    if (v == "focus out" || v == "focus in") return a.empty() || (err = "usage: " + v, false);
    if (v == "expect exists" || v == "expect visible" || v == "expect hidden")
        return a.size() == 1 || (err = "usage: " + v + " PATH", false);
    if (v == "expect text") return a.size() >= 2 || usage("expect text PATH STRING");
    if (v == "expect frame") {
        long n;
        return (a.size() == 2 && toInt(a[1], n)) || usage("expect frame PATH N");
    }
    if (v == "expect object")
        return a.size() == 1 || (a.size() == 2 && (a[1] == "visible" || a[1] == "hidden")) ||
               usage("expect object PATH [visible|hidden]");
    err = "unknown command \"" + v + "\"";
    return false;
}

// Stops at the first line that fails and returns false with "file:line: message" in error_. A quit
// request ends the run early but counts as success. A command must not load another script into
// this runner, since that would clear the list being walked here.
bool ScriptRunner::run() {
    error_.clear();
    linesRun_ = 0;
    for (const auto& l : lines_) {
        if (rt_.quitRequested()) break;
        std::string err;
        bool ok = false;
        auto it = commands_.find(l.verb);
        // An exception thrown by a command, or by app code during a frame it steps, becomes an
        // ordinary failure that names the script line.
        try {
            ok = it != commands_.end() ? it->second(l.args, err) : execute(l, err);
        } catch (const std::exception& e) {
            ok = false;
            err = std::string("failed: ") + e.what();
        }
        // Counted before the result is looked at, so the failing line is included.
        ++linesRun_;
        if (!ok) {
            error_ = file_ + ":" + std::to_string(l.number) + ": " + (err.empty() ? l.verb + " failed" : err);
            Log::print(error_);
            return false;
        }
    }
    return true;
}

// Input reaches the stage at the start of the next frame, as a device's events do.
void ScriptRunner::inputFrame() { rt_.step(); }

// Expects a line that checkBuiltin has accepted. Input verbs send an event and step a frame, so
// the next line sees its effect; screenshot, dump and the expectations step no frame and look at
// the stage as it stands.
bool ScriptRunner::execute(const Line& l, std::string& err) {
    const auto& a = l.args;
    const std::string& v = l.verb;
    auto* headless = dynamic_cast<HeadlessBackend*>(rt_.backend());
    Stage& st = rt_.stage();
    using In = HeadlessBackend::Input;
    // With a headless backend the event is queued for the next step; with any other backend, or
    // none, it goes straight to the stage. A new kind of input needs a case in the switch too, or
    // it would do nothing in a window.
    auto send = [&](In in) {
        if (headless) {
            headless->push(std::move(in));
            return;
        }
        switch (in.kind) {
        case In::PointerDown: st.pointerDown(in.x, in.y); break;
        case In::PointerMove: st.pointerMove(in.x, in.y); break;
        case In::PointerUp: st.pointerUp(in.x, in.y); break;
        case In::KeyDown: st.keyDown(in.keyCode, in.text, in.mods); break;
        case In::KeyUp: st.keyUp(in.keyCode, in.text, in.mods); break;
        case In::Text: st.textInput(in.text); break;
        case In::Paste: st.paste(in.text); break;
        case In::Compose: st.textEditing(in.text, in.keyCode); break;
        case In::FocusOut:
        case In::FocusIn: {
            Event e(in.kind == In::FocusOut ? Event::DEACTIVATE : Event::ACTIVATE);
            st.dispatchEvent(e);
            break;
        }
        }
    };
    // Each pointer event gets a frame of its own, so frame handlers, tweens and clips run between
    // a press and its release.
    auto pointer = [&](In::Kind k, float x, float y) {
        In in;
        in.kind = k;
        in.x = x;
        in.y = y;
        send(in);
        inputFrame();
    };

    if (v == "wait") {
        double ms;
        long frames;
        parseWait(a, ms, frames);
        if (frames >= 0) rt_.runFrames(int(frames));
        else rt_.runFor(ms);
        return true;
    }
    if (v == "tap" || v == "press" || v == "move" || v == "release") {
        float x = 0, y = 0;
        // Only tap gets here with a single argument, as checkBuiltin asks the other three for both
        // coordinates. The target is the centre of the object's bounds: x = 100 with width 40
        // gives 120.
        if (a.size() == 1) {
            auto o = find(a[0]);
            if (!o) {
                err = "no object " + a[0];
                return false;
            }
            Rect b = o->getBounds(nullptr);
            x = b.x + b.width / 2;
            y = b.y + b.height / 2;
        } else {
            toFloat(a[0], x);
            toFloat(a[1], y);
        }
        // The move comes first, so the stage has seen the pointer at this spot before the press. A
        // tap takes three frames, 125 ms on the virtual clock.
        if (v == "tap") {
            pointer(In::PointerMove, x, y);
            pointer(In::PointerDown, x, y);
            pointer(In::PointerUp, x, y);
        } else {
            pointer(v == "press" ? In::PointerDown : v == "move" ? In::PointerMove : In::PointerUp, x, y);
        }
        return true;
    }
    if (v == "key") {
        std::string name = a[0];
        int mods = 0;
        // Modifiers first: "shift+Left", "ctrl+a" ("cmd+" is the same as "ctrl+").
        for (bool more = true; more;) {
            // Each pass strips the prefixes it finds, and passes repeat until one finds none, so
            // the order is free: "ctrl+shift+a" loses "ctrl+" in the first pass and "shift+" in
            // the second. The size test leaves at least one character as the key's name.
            more = false;
            for (auto [prefix, bit] : {std::pair{"shift+", KeyboardEvent::SHIFT}, std::pair{"ctrl+", KeyboardEvent::COMMAND},
                                       std::pair{"cmd+", KeyboardEvent::COMMAND}, std::pair{"alt+", KeyboardEvent::ALT}}) {
                const std::size_t n = std::strlen(prefix);
                if (name.size() > n && SDL_strncasecmp(name.c_str(), prefix, n) == 0) {
                    mods |= bit;
                    name.erase(0, n);
                    more = true;
                }
            }
        }
        int code;
        // These two have codes of their own in KeyboardEvent and are matched exactly, in lower
        // case; every other name is looked up by SDL.
        if (name == "back") code = KeyboardEvent::BACK;
        else if (name == "menu") code = KeyboardEvent::MENU;
        else {
            SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
            if (k == SDLK_UNKNOWN) {
                err = "unknown key \"" + name + "\"";
                return false;
            }
            code = int(k);
        }
        // Down and up go out in separate frames with the same code and modifiers, so the key is
        // held for one frame.
        In down;
        down.kind = In::KeyDown;
        down.keyCode = code;
        down.mods = mods;
        down.text = name;
        send(down);
        inputFrame();
        In up;
        up.kind = In::KeyUp;
        up.keyCode = code;
        up.mods = mods;
        up.text = name;
        send(up);
        inputFrame();
        return true;
    }
    if (v == "text" || v == "paste") {
        std::string s;
        // Unquoted words are joined by single spaces: `text hello world` types "hello world".
        // Wider gaps survive only inside quotes.
        for (size_t i = 0; i < a.size(); ++i) s += (i ? " " : "") + a[i];
        In in;
        in.kind = v == "text" ? In::Text : In::Paste;
        in.text = s;
        send(in);
        inputFrame();
        return true;
    }
    if (v == "focus out" || v == "focus in") {
        In in;
        in.kind = v == "focus out" ? In::FocusOut : In::FocusIn;
        send(in);
        inputFrame();
        return true;
    }
    if (v == "compose") {
        // -1 tells the stage that the script gave no cursor. The position travels in the input's
        // keyCode field, which send passes on to textEditing.
        long cursor = -1;
        if (a.size() == 2) toInt(a[1], cursor);
        In in;
        in.kind = In::Compose;
        in.text = a[0];
        in.keyCode = int(cursor);
        send(in);
        inputFrame();
        return true;
    }
    if (v == "screenshot") {
        if (screenshotDir_.empty()) {
            err = "screenshot needs a screenshot directory (--screenshot DIR)";
            return false;
        }
        // The runtime's own compositor exists only when it was created with rendering on;
        // otherwise the window's is used.
        Compositor* c = rt_.compositor();
        if (auto* w = dynamic_cast<WindowBackend*>(rt_.backend()); !c && w) c = w->compositor();  // what the window shows
        if (!c) {
            err = "screenshot needs a renderer";
            return false;
        }
        std::string path = screenshotDir_ + "/" + a[0] + ".png";
        if (!c->screenshot(path)) {
            err = "cannot write " + path;
            return false;
        }
        return true;
    }
    if (v == "dump") {
        // Without a path the whole stage is dumped. With one, only the object that find prefers
        // is, even if several match.
        std::shared_ptr<DisplayObject> root = a.empty() ? std::static_pointer_cast<DisplayObject>(rt_.stagePtr()) : find(a[0]);
        if (!root) {
            err = "no object " + a[0];
            return false;
        }
        std::cout << dump(*root) << std::flush;
        return true;
    }
    // Expectations.
    auto all = findAll(a[0]);
    if (v == "expect exists" || (v == "expect object" && a.size() == 1)) {
        if (all.empty()) err = "expected an object at " + a[0] + ", found none";
        return !all.empty();
    }
    // One visible match is enough for "visible", while "hidden" needs at least one match and none
    // of them visible. With two matches of which one shows, "visible" passes and "hidden" fails;
    // with no match both fail.
    bool anyVisible = std::any_of(all.begin(), all.end(), [](auto& o) { return effectivelyVisible(*o); });
    if (v == "expect visible" || (v == "expect object" && a[1] == "visible")) {
        if (all.empty()) err = "expected a visible object at " + a[0] + ", found none";
        else if (!anyVisible) err = "expected " + a[0] + " to be visible, it is hidden";
        return !all.empty() && anyVisible;
    }
    if (v == "expect hidden" || (v == "expect object" && a[1] == "hidden")) {
        if (all.empty()) err = "expected a hidden object at " + a[0] + ", found none";
        else if (anyVisible) err = "expected " + a[0] + " to be hidden, it is visible";
        return !all.empty() && !anyVisible;
    }
    if (v == "expect text") {
        std::string want;
        for (size_t i = 1; i < a.size(); ++i) want += (i > 1 ? " " : "") + a[i];
        // Any matching field with exactly the wanted text passes. On failure the message quotes
        // the last field looked at.
        std::string seen;
        bool anyField = false;
        for (auto& o : all)
            if (auto* t = dynamic_cast<TextField*>(o.get())) {
                if (t->text() == want) return true;
                anyField = true;
                seen = t->text();
            }
        if (all.empty()) err = "no object " + a[0];
        else if (!anyField) err = a[0] + " is not a text field";
        else err = "expected text \"" + want + "\" at " + a[0] + ", found \"" + seen + "\"";
        return false;
    }
    if (v == "expect frame") {
        long want = 0;
        toInt(a[1], want);
        // Stays -1 when no match is a clip, which selects the "is not a clip" message below.
        int seen = -1;
        for (auto& o : all)
            if (auto* c = dynamic_cast<Clip*>(o.get())) {
                if (c->currentFrame() == want) return true;
                seen = c->currentFrame();
            }
        err = all.empty() ? "no object " + a[0]
              : seen < 0  ? a[0] + " is not a clip"
                          : "expected frame " + a[1] + " at " + a[0] + ", found " + std::to_string(seen);
        return false;
    }
    err = "unknown command \"" + v + "\"";
    return false;
}

// Paths start at the stage, with or without a leading slash. An empty path, or one made of slashes
// only, finds nothing rather than the stage itself.
std::vector<std::shared_ptr<DisplayObject>> ScriptRunner::findAll(const std::string& path) const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    auto segs = splitPath(path);
    if (segs.empty()) return out;
    std::shared_ptr<DisplayObject> root = rt_.stagePtr();
    collect(root, segs, 0, out);
    return out;
}

// The first visible match in tree order, so a hidden object of the same name earlier in the tree
// does not get in the way. If all matches are hidden the first of them is returned, and null only
// when there is none.
std::shared_ptr<DisplayObject> ScriptRunner::find(const std::string& path) const {
    auto all = findAll(path);
    for (auto& o : all)
        if (effectivelyVisible(*o)) return o;
    return all.empty() ? nullptr : all.front();
}

// An object counts as visible when it is on a stage and neither it nor any ancestor has its
// visible flag off. Alpha, position and being covered by something else play no part.
bool ScriptRunner::effectivelyVisible(const DisplayObject& o) {
    if (!o.stage()) return false;
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible) return false;
    return true;
}

std::string ScriptRunner::dump(const DisplayObject& root) {
    std::ostringstream os;
    dumpInto(os, root, 0);
    return os.str();
}

}  // namespace rt
