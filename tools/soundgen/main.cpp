// soundgen: turns the text recipes in assets/sound/*.txt into sound files at the mixer's rate,
// each brought to its role's loudness: effects and voices as 16-bit mono WAV, music as stereo
// Ogg Vorbis.
//   soundgen [--cache DIR] OUT_DIR RECIPE...   one file per recipe, named after the recipe file
//
// Recipe format (docs/sound.md has the full description):
//   kind music|effect|voice, role ui|effect|loop (effects), loudness LUFS (overrides the role's)
//   music:  tempo BPM, sections of track lines "<label> <instrument> <volume> [pan] : C5/1 E5/0.5 C4+E4+G4/2 R/1"
//           and a form that chains the sections into one loop (note tails wrap round to its start)
//   effect: tone|sweep|chord|noise|notes lines of key=value settings; "loop SECONDS" makes a seamless loop
//   voice:  text <name>, pinyin <syllables with tone digits>, speech settings, a fallback jingle
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Loudness.h"
#include "OggVorbis.h"
#include "Synth.h"

// Each recipe is rendered on its own: parse() keeps the meaningful lines with their numbers, one
// of three renderers turns them into Notes, and a Mixer sums those into samples that main() writes
// out. Effects, chimes and fallback jingles share effectLine(), while music first collects events
// in beats and converts them to seconds once the tempo is known. Voices mix in speech from an
// external program and fall back to renderEffect() without it. Errors travel as Failure exceptions
// up to main(), so one bad recipe doesn't stop the others.
extern char** environ;

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Not derived from std::exception, so a handler for that type doesn't catch it; main() needs a
// separate catch for each.
struct Failure {
    std::string what;
};

// Stripping '\r' as well lets recipes with Windows line endings parse the same way.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole string has to be a finite number: strtod alone would accept "1.5x" as 1.5, so the end
// pointer is checked too. Empty text, "inf" and "nan" are also refused.
double number(const std::string& s, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v)) throw Failure{"bad number for " + what + ": '" + s + "'"};
    return v;
}

// Tries a note name first, then a plain frequency, so "A4" and "440" are both accepted.
double pitch(const std::string& s) {
    bool ok = false;
    double f = noteFrequency(s, &ok);
    if (ok) return f;
    return number(s, "frequency");
}

// Chord "C4+E4+G4" -> frequencies.
std::vector<double> pitches(const std::string& s) {
    std::vector<double> out;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, '+');) out.push_back(pitch(p));
    if (out.empty()) throw Failure{"no notes in '" + s + "'"};
    return out;
}

struct Recipe {
    std::string kind;
    std::string role;          // ui | effect | loop | voice | music
    double loudness = 0;       // LUFS target; 0: the role's
    double loopSeconds = 0;    // effects: a seamless loop this long
    std::vector<std::pair<int, std::string>> lines;  // line number, text (header lines excluded)
};

Recipe parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Failure{"cannot read"};
    Recipe r;
    int no = 0;
    for (std::string line; std::getline(in, line);) {
        ++no;
        // '#' starts a comment at the line start or after a space; inside a word it is a sharp (F#5).
        for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
            if (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t') {
                line.erase(h);
                break;
            }
        line = trim(line);
        if (line.empty()) continue;
        auto w = words(line);
        try {
            if (w[0] == "kind" && w.size() == 2) r.kind = w[1];
            else if (w[0] == "role" && w.size() == 2) r.role = w[1];
            else if (w[0] == "loudness" && w.size() == 2) r.loudness = number(w[1], "loudness");
            else if (w[0] == "loop" && w.size() == 2) r.loopSeconds = number(w[1], "loop");
            else r.lines.push_back({no, line});
        } catch (Failure& f) {
            throw Failure{"line " + std::to_string(no) + ": " + f.what};
        }
    }
    if (r.kind != "music" && r.kind != "effect" && r.kind != "voice") throw Failure{"kind must be music, effect or voice"};
    if (r.kind != "effect") {
        if (!r.role.empty() && r.role != r.kind) throw Failure{"only effects take a role"};
        r.role = r.kind;
    } else if (r.role.empty()) {
        r.role = r.loopSeconds > 0 ? "loop" : "effect";
    }
    if (r.role != "ui" && r.role != "effect" && r.role != "loop" && r.role != "voice" && r.role != "music")
        throw Failure{"role must be ui, effect or loop"};
    if ((r.role == "loop") != (r.loopSeconds > 0)) throw Failure{"a loop effect needs 'role loop' and 'loop SECONDS'"};
    if (r.loopSeconds < 0 || r.loopSeconds > 10) throw Failure{"loop SECONDS must be 0..10"};
    if (r.loudness > 0 || r.loudness < -40) throw Failure{"loudness is in LUFS, -40..0"};
    return r;
}

using Settings = std::map<std::string, std::string>;

// Splits at the first '=', so a value may itself contain one. A repeated key keeps its last value.
// Keys aren't checked against a list here; callers look up the ones they use.
Settings settingsOf(const std::vector<std::string>& w, size_t from) {
    Settings s;
    for (size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) throw Failure{"expected key=value, got '" + w[i] + "'"};
        s[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return s;
}

double get(const Settings& s, const std::string& k, double def) {
    auto it = s.find(k);
    return it == s.end() ? def : number(it->second, k);
}

std::string getText(const Settings& s, const std::string& k, const std::string& def) {
    auto it = s.find(k);
    return it == s.end() ? def : it->second;
}

void applyEnvelope(Note& n, const Settings& s) {
    Envelope e = defaultEnvelope(n.instrument);
    bool set = false;
    // The pointers lead into the local e, so writing through field changes the envelope that is
    // copied to the note below.
    for (auto [key, field] : {std::pair{"attack", &e.attack}, {"decay", &e.decay}, {"sustain", &e.sustain},
                              {"release", &e.release}})
        if (s.count(key)) {
            *field = get(s, key, *field);
            set = true;
        }
    if (set) {
        n.env = e;
        n.envSet = true;
    }
}

// One effect line into the mixer. In a loop of `loop` seconds, notes wrap round and their
// frequencies snap to whole cycles of the loop, so the join is continuous.
void effectLine(Mixer& mix, const std::string& line, double loop = 0) {
    auto w = words(line);
    const std::string& op = w[0];
    Settings s = settingsOf(w, 1);
    Note n;
    n.start = get(s, "at", 0);
    n.hold = get(s, "dur", loop > 0 ? loop : 0.2);
    n.volume = get(s, "volume", 0.5);
    n.vibrato = get(s, "vibrato", 0);
    n.instrument = getText(s, "wave", op == "noise" ? "noise" : "bell");
    if (!isKnownInstrument(n.instrument)) throw Failure{"unknown wave '" + n.instrument + "'"};
    applyEnvelope(n, s);
    auto snap = [&](double f, double per) { return std::max(per, std::round(f * loop / per) * per / loop); };
    if (loop > 0) {
        if (op != "tone" && op != "chord") throw Failure{"a loop takes tone and chord lines"};
        if (s.count("to")) throw Failure{"a loop cannot glide"};
        // The pulse of the engine runs at half the note: an even number of cycles keeps it whole.
        n.vibratoHz = snap(n.vibratoHz, 1);
    }
    auto place = [&](Note c) {
        if (loop > 0) c.freq = snap(c.freq, 2);
        mix.add(c, loop > 0);
    };
    if (op == "tone" || op == "sweep") {
        n.freq = pitch(getText(s, op == "sweep" ? "from" : "freq", "A4"));
        if (s.count("to")) n.freqTo = pitch(s.at("to"));
        if (op == "sweep" && !n.freqTo) throw Failure{"a sweep needs to="};
        place(n);
    } else if (op == "chord") {
        auto fs = pitches(getText(s, "notes", "C5+E5+G5"));
        n.volume /= std::sqrt(static_cast<double>(fs.size()));
        const double strum = get(s, "strum", 0);
        for (size_t i = 0; i < fs.size(); ++i) {
            Note c = n;
            c.freq = fs[i];
            c.start += strum * static_cast<double>(i);
            place(c);
        }
    } else if (op == "notes") {
        // An arpeggio: notes=C5,E5,G5 each `step` seconds apart.
        const double step = get(s, "step", 0.1);
        std::stringstream in(getText(s, "notes", ""));
        int i = 0;
        for (std::string p; std::getline(in, p, ',');) {
            for (double f : pitches(p)) {
                Note c = n;
                c.freq = f;
                c.start = n.start + step * i;
                place(c);
            }
            ++i;
        }
        if (i == 0) throw Failure{"notes= is empty"};
    } else if (op == "noise") {
        n.lowpass = get(s, "lowpass", 1500);
        n.lowpassTo = get(s, "to", 0);
        place(n);
    } else {
        throw Failure{"unknown effect line '" + op + "'"};
    }
}

Audio renderEffect(const Recipe& r) {
    Mixer mix(1, r.loopSeconds);
    for (auto& [no, line] : r.lines) {
        try {
            effectLine(mix, line, r.loopSeconds);
        } catch (Failure& f) {
            throw Failure{"line " + std::to_string(no) + ": " + f.what};
        }
    }
    if (mix.frames() == 0 || mix.audio().peak() <= 0) throw Failure{"no sound lines"};
    if (r.loopSeconds <= 0) mix.trimTail(0.005);
    return mix.audio();
}

// Music: sections of tracks chained by a form into one loop.
//   section A                               following track lines belong to A
//   section B like A melody=flute:12 drop=kick,shaker   a variation: instruments (and octaves) swapped, tracks left out
//   form A B A C                            the loop, in order
Audio renderMusic(const Recipe& r) {
    constexpr double kLongest = 180;
    double tempo = 100;
    struct Event {
        std::string label, instrument;
        double volume, pan;
        std::vector<double> freqs;  // empty: rest
        double beat, beats;
    };
    struct Section {
        std::vector<Event> events;
        std::map<std::string, double> position;  // label -> beats so far
        double length() const {
            double b = 0;
            for (auto& [label, at] : position) b = std::max(b, at);
            return b;
        }
    };
    std::map<std::string, Section> sections;
    std::vector<std::string> order, form;
    std::string current;
    auto defaultPan = [](const std::string& in) {
        if (in == "shaker") return -0.35;
        if (in == "bell" || in == "marimba" || in == "pluck" || in == "flute") return 0.2;
        return 0.0;
    };
    for (auto& [no, line] : r.lines) {
        try {
            auto w = words(line);
            if (w[0] == "tempo") {
                if (w.size() != 2) throw Failure{"tempo BPM"};
                tempo = number(w[1], "tempo");
                if (tempo < 30 || tempo > 240) throw Failure{"tempo out of range"};
                continue;
            }
            if (w[0] == "section") {
                if (w.size() < 2 || sections.count(w[1])) throw Failure{"section NAME, each name once"};
                current = w[1];
                Section& sec = sections[current];
                order.push_back(current);
                if (w.size() > 2) {
                    if (w[2] != "like" || w.size() < 4 || !sections.count(w[3]) || w[3] == current)
                        throw Failure{"section NAME like EARLIER [label=instrument[:semitones]] [drop=labels]"};
                    const Section& base = sections.at(w[3]);
                    Settings change = settingsOf(w, 4);
                    std::set<std::string> dropped;
                    if (change.count("drop")) {
                        std::stringstream d(change.at("drop"));
                        for (std::string l; std::getline(d, l, ',');) dropped.insert(l);
                        change.erase("drop");
                    }
                    for (Event e : base.events) {
                        if (dropped.count(e.label)) continue;
                        if (auto it = change.find(e.label); it != change.end()) {
                            const auto colon = it->second.find(':');
                            e.instrument = it->second.substr(0, colon);
                            if (!isKnownInstrument(e.instrument)) throw Failure{"unknown instrument '" + e.instrument + "'"};
                            if (colon != std::string::npos)
                                for (double& f : e.freqs) f *= std::pow(2.0, number(it->second.substr(colon + 1), "semitones") / 12);
                        }
                        sec.events.push_back(e);
                    }
                    for (auto& [label, at] : base.position) sec.position["\x01" + label] = at;  // keeps the length
                }
                continue;
            }
            if (w[0] == "form") {
                form.assign(w.begin() + 1, w.end());
                if (form.empty()) throw Failure{"form lists sections"};
                continue;
            }
            auto colon = line.find(':');
            if (colon == std::string::npos) throw Failure{"track lines are '<label> <instrument> <volume> [pan] : notes'"};
            auto head = words(line.substr(0, colon));
            if (head.size() != 3 && head.size() != 4) throw Failure{"track lines are '<label> <instrument> <volume> [pan] : notes'"};
            if (!isKnownInstrument(head[1])) throw Failure{"unknown instrument '" + head[1] + "'"};
            double vol = number(head[2], "volume");
            double pan = head.size() == 4 ? number(head[3], "pan") : defaultPan(head[1]);
            if (!sections.count(current)) order.push_back(current);
            Section& sec = sections[current];
            double& at = sec.position[head[0]];
            for (auto& tok : words(line.substr(colon + 1))) {
                if (tok == "|") continue;  // bar line, for reading
                auto slash = tok.find('/');
                if (slash == std::string::npos) throw Failure{"note '" + tok + "' needs /beats"};
                std::string p = tok.substr(0, slash);
                double beats = number(tok.substr(slash + 1), "beats");
                Event e{head[0], head[1], vol, pan, {}, at, beats};
                if (p != "R") {
                    if (p == "x") e.freqs = {100};  // drum hit
                    else e.freqs = pitches(p);
                }
                sec.events.push_back(std::move(e));
                at += beats;
            }
        } catch (Failure& f) {
            throw Failure{"line " + std::to_string(no) + ": " + f.what};
        }
    }
    if (form.empty()) form = order;
    double beatsTotal = 0;
    for (auto& name : form) {
        if (!sections.count(name)) throw Failure{"form names an unknown section '" + name + "'"};
        beatsTotal += sections.at(name).length();
    }
    if (beatsTotal <= 0) throw Failure{"no notes"};
    const double beatSec = 60.0 / tempo;
    const double seconds = beatsTotal * beatSec;
    if (seconds > kLongest) throw Failure{"a music loop must stay within 180 s"};
    // A whole number of frames per beat grid is not needed: the loop is as long as it is, and
    // note tails that pass its end wrap round onto its start.
    Mixer mix(2, seconds);
    double offset = 0;
    for (auto& name : form) {
        const Section& sec = sections.at(name);
        for (auto& e : sec.events)
            for (double f : e.freqs) {
                Note n;
                n.instrument = e.instrument;
                n.freq = f;
                n.start = (offset + e.beat) * beatSec;
                n.hold = e.beats * beatSec * 0.92;
                n.volume = e.volume / std::sqrt(static_cast<double>(e.freqs.size()));
                n.pan = e.pan;
                if (e.instrument == "flute") n.vibrato = 0.12;
                mix.add(n, true);
            }
        offset += sec.length();
    }
    return mix.audio();
}

// espeak-ng started without a shell; the text is one argument.
bool speak(const std::string& text, const Settings& s, const fs::path& wav) {
    std::vector<std::string> args{"espeak-ng",
                                  "-v", getText(s, "voice", "cmn-latn-pinyin"),
                                  "-s", getText(s, "speed", "130"),
                                  "-p", getText(s, "pitch", "70"),
                                  "-w", wav.string(), "--", text};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 01, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 01, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// espeak-ng speaks at 22,050 Hz: windowed-sinc interpolation up to the mixer's rate, so no
// images of its band are left above it.
std::vector<double> resample(const std::vector<double>& in, int from) {
    if (from == RATE) return in;
    constexpr double PI = 3.14159265358979323846;
    const double ratio = static_cast<double>(from) / RATE;
    const double cutoff = std::min(1.0, 1 / ratio) * 0.95;  // of the input's Nyquist
    constexpr int taps = 24;
    std::vector<double> out(static_cast<size_t>(static_cast<double>(in.size()) / ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) * ratio;
        const long c = static_cast<long>(std::floor(x));
        double acc = 0;
        for (long k = c - taps + 1; k <= c + taps; ++k) {
            if (k < 0 || k >= static_cast<long>(in.size())) continue;
            const double d = x - static_cast<double>(k);
            const double sinc = std::abs(d) < 1e-9 ? 1 : std::sin(PI * cutoff * d) / (PI * cutoff * d);
            const double win = 0.5 + 0.5 * std::cos(PI * d / taps);
            acc += in[static_cast<size_t>(k)] * cutoff * sinc * win;
        }
        out[i] = acc;
    }
    return out;
}

Audio renderVoice(const Recipe& r, const fs::path& tmpDir, const std::string& name, bool* spoke) {
    std::string text, pinyin;
    Settings s;
    Recipe jingle{"effect", "effect", 0, 0, {}};
    Recipe sparkle{"effect", "effect", 0, 0, {}};
    for (auto& [no, line] : r.lines) {
        auto w = words(line);
        if (w[0] == "text") text = trim(line.substr(4));
        else if (w[0] == "pinyin") pinyin = trim(line.substr(6));
        else if (w[0] == "speech") s = settingsOf(w, 1);
        else if (w[0] == "with") sparkle.lines.push_back({no, trim(line.substr(4))});  // chime under the voice
        else jingle.lines.push_back({no, line});
    }
    if (text.empty()) throw Failure{"a voice needs 'text ...'"};
    if (jingle.lines.empty()) throw Failure{"a voice needs a fallback jingle"};
    fs::path wav = tmpDir / (name + ".speech.wav");
    std::vector<double> speech;
    int rate = 0;
    // The Mandarin voice reads tone-numbered pinyin reliably; characters it lacks would go to English.
    const std::string said = pinyin.empty() ? text : pinyin;
    *spoke = false;
    if (!std::getenv("SOUNDGEN_NO_SPEECH") && speak(said, s, wav) && readWav(wav.string(), speech, rate) &&
        !speech.empty()) {
        std::error_code ec;
        fs::remove(wav, ec);
        Mixer mix;
        for (auto& [no, line] : sparkle.lines) effectLine(mix, line);
        auto& out = mix.audio().ch[0];
        auto voice = resample(speech, rate);
        const size_t offset = static_cast<size_t>(get(s, "at", 0.0) * RATE);
        if (out.size() < voice.size() + offset) mix.ensure(static_cast<double>(voice.size() + offset) / RATE);
        double peak = 0;
        for (double v : voice) peak = std::max(peak, std::abs(v));
        for (size_t i = 0; i < voice.size(); ++i) out[i + offset] += voice[i] / std::max(peak, 1e-6) * 0.9;
        mix.fadeEdges(0.003, 0.03);
        mix.trimTail(0.005);
        *spoke = true;
        return mix.audio();
    }
    std::error_code ec;
    fs::remove(wav, ec);
    std::cerr << "soundgen: " << name << ": no speech (espeak-ng), using its jingle\n";
    return renderEffect(jingle);
}

// The loudness each role is mastered to, and how it is read: a short sound by its loudest
// 400 ms, a long or continuous one over its whole length.
struct Target {
    double lufs;
    bool integrated;
    double ceilingDb;  // true peak
};
Target targetFor(const Recipe& r) {
    // Peaks kept 3 dB under full scale, more than a file alone needs: they leave room for the
    // music and the loops under them in the mix.
    Target t{-15.5, false, -3};
    if (r.role == "ui") t = {-20, false, -3};
    else if (r.role == "loop") t = {-28, true, -6.5};
    else if (r.role == "voice") t = {-16, true, -3};
    else if (r.role == "music") t = {-24, true, -6.5};
    if (r.loudness != 0) t.lufs = r.loudness;
    return t;
}

// Gain to the target; a one-shot whose peaks would pass the ceiling is limited and brought back
// up. A loop is only scaled (a limiter would break its join): over the ceiling, it fails.
void master(Audio& a, const Recipe& r) {
    const Target t = targetFor(r);
    const bool loops = r.role == "music" || r.role == "loop";
    const double ceiling = std::pow(10.0, t.ceilingDb / 20);
    for (int round = 0; round < 10; ++round) {
        auto f = Loudness::measure(a);
        const double now = t.integrated ? f.integrated : f.momentaryMax;
        if (now <= -69) throw Failure{"silent"};
        a.scale(std::pow(10.0, (t.lufs - now) / 20));
        f = Loudness::measure(a);
        if (f.truePeakDb <= t.ceilingDb) {
            const double got = t.integrated ? f.integrated : f.momentaryMax;
            if (std::abs(got - t.lufs) < 0.2) return;
            continue;
        }
        if (loops) {
            std::ostringstream msg;
            msg << "true peak " << f.truePeakDb << " dBTP at " << t.lufs << " LUFS is over " << t.ceilingDb;
            throw Failure{msg.str()};
        }
        // True peaks sit a little above the samples: limit the samples with room to spare.
        // Each round leaves more room, as bringing the loudness back up raises the peaks again.
        const double overshoot = f.truePeakDb - 20 * std::log10(a.peak()) + 0.3 * (round + 1);
        limit(a, ceiling * std::pow(10.0, -overshoot / 20));
    }
    const auto f = Loudness::measure(a);
    std::ostringstream msg;
    msg << "cannot reach " << t.lufs << " LUFS under " << t.ceilingDb << " dBTP (at " << f.momentaryMax << " M, "
        << f.truePeakDb << " dBTP)";
    throw Failure{msg.str()};
}

// Output cache in the build tree: a key of the tool's own bytes and the recipe's.
std::uint64_t fnv(const std::string& bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path cache;
    if (args.size() >= 2 && args[0] == "--cache") {
        cache = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: soundgen [--cache DIR] OUT_DIR RECIPE...\n";
        return 2;
    }
    fs::path out = args[0];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!cache.empty()) fs::create_directories(cache, ec);
    const bool useCache = !cache.empty() && !std::getenv("SOUNDGEN_NO_SPEECH");
    const std::uint64_t tool = useCache ? fnv(slurp("/proc/self/exe")) : 0;
    int failures = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        fs::path recipe = args[i];
        const std::string name = recipe.stem().string();  // "bopkin.s_bg.txt" -> "bopkin.s_bg"
        try {
            Recipe r = parse(recipe.string());
            const std::string ext = r.kind == "music" ? ".ogg" : ".wav";
            const fs::path target = out / (name + ext);
            fs::remove(out / (name + (ext == ".ogg" ? ".wav" : ".ogg")), ec);  // an older build's other format
            char key[17];
            std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(fnv(slurp(recipe), tool)));
            const fs::path cached = cache / (std::string(key) + ext);
            if (useCache && fs::is_regular_file(cached, ec)) {
                fs::copy_file(cached, target, fs::copy_options::overwrite_existing);
                continue;
            }
            bool spoke = true;
            Audio audio = r.kind == "music"  ? renderMusic(r)
                          : r.kind == "voice" ? renderVoice(r, out, name, &spoke)
                                              : renderEffect(r);
            master(audio, r);
            fs::path tmp = out / (name + ext + ".tmp");
            const bool ok = r.kind == "music" ? OggVorbis::write(tmp.string(), audio, 0.1f) : writeWav(tmp.string(), audio);
            if (!ok) throw Failure{"cannot write " + tmp.string()};
            // A voice that fell back to its jingle is not kept: the next build tries speech again.
            if (useCache && spoke) {
                fs::copy_file(tmp, cache / (std::string(key) + ext + ".tmp"), fs::copy_options::overwrite_existing);
                fs::rename(cache / (std::string(key) + ext + ".tmp"), cached);
            }
            fs::rename(tmp, target);
        } catch (Failure& f) {
            std::cerr << recipe.string() << ": " << f.what << "\n";
            ++failures;
        } catch (std::exception& e) {
            std::cerr << recipe.string() << ": " << e.what() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
