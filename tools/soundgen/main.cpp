// soundgen: turns the text recipes in assets/sound/*.txt into 16-bit WAV files.
//   soundgen OUT_DIR RECIPE...      one WAV per recipe, named after the recipe file
//
// Recipe format (docs/sound.md has the full description):
//   kind music|effect|voice
//   music:  tempo BPM, then track lines  "<label> <instrument> <volume> : C5/1 E5/0.5 C4+E4+G4/2 R/1 | ..."
//           (lines with the same label continue one another; the loop is the longest track, tails wrap round)
//   effect: tone|sweep|chord|noise|notes lines of key=value settings (see docs/sound.md)
//   voice:  text <words>, voice/speed/pitch settings, and a fallback jingle as effect lines
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// Lines keep their numbers from the file because comments and blank lines are dropped, and error
// messages still have to point at the right place.
struct Recipe {
    std::string kind;
    std::vector<std::pair<int, std::string>> lines;  // line number, text (kind line excluded)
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
        // If several kind lines appear, the last one wins. A "kind" line without exactly one value
        // is kept as an ordinary line.
        if (w[0] == "kind" && w.size() == 2) r.kind = w[1];
        else r.lines.push_back({no, line});
    }
    if (r.kind != "music" && r.kind != "effect" && r.kind != "voice") throw Failure{"kind must be music, effect or voice"};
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

// One effect line into the mixer.
void effectLine(Mixer& mix, const std::string& line) {
    auto w = words(line);
    const std::string& op = w[0];
    Settings s = settingsOf(w, 1);
    Note n;
    n.start = get(s, "at", 0);
    n.hold = get(s, "dur", 0.2);
    n.volume = get(s, "volume", 0.5);
    n.vibrato = get(s, "vibrato", 0);
    n.instrument = getText(s, "wave", op == "noise" ? "noise" : "bell");
    if (!isKnownInstrument(n.instrument)) throw Failure{"unknown wave '" + n.instrument + "'"};
    applyEnvelope(n, s);
    if (op == "tone" || op == "sweep") {
        n.freq = pitch(getText(s, op == "sweep" ? "from" : "freq", "A4"));
        if (s.count("to")) n.freqTo = pitch(s.at("to"));
        // freqTo 0 means no glide, which a tone may have but a sweep may not; a tone given to=
        // glides as well.
        if (op == "sweep" && !n.freqTo) throw Failure{"a sweep needs to="};
        mix.add(n, false);
    } else if (op == "chord") {
        auto fs = pitches(getText(s, "notes", "C5+E5+G5"));
        // Dividing by the square root of the note count keeps a chord from growing much louder
        // than a single note: four notes at volume 0.5 get 0.25 each.
        n.volume /= std::sqrt(static_cast<double>(fs.size()));
        const double strum = get(s, "strum", 0);
        for (size_t i = 0; i < fs.size(); ++i) {
            Note c = n;
            c.freq = fs[i];
            // Delays each note a little more than the one before: with strum=0.05 the third note
            // starts 0.1 s after the first.
            c.start += strum * static_cast<double>(i);
            mix.add(c, false);
        }
    } else if (op == "notes") {
        // An arpeggio: notes=C5,E5,G5 each `step` seconds apart.
        const double step = get(s, "step", 0.1);
        std::stringstream in(getText(s, "notes", ""));
        int i = 0;
        for (std::string p; std::getline(in, p, ',');) {
            // An entry may itself be a chord. With notes=C5+E5,G5 and step=0.1, C5 and E5 start
            // together and G5 follows 0.1 s later, because i counts entries rather than pitches.
            for (double f : pitches(p)) {
                Note c = n;
                c.freq = f;
                c.start = n.start + step * i;
                mix.add(c, false);
            }
            ++i;
        }
        if (i == 0) throw Failure{"notes= is empty"};
    } else if (op == "noise") {
        n.lowpass = get(s, "lowpass", 1500);
        // Here to= is the target of the filter frequency, whereas for tones and sweeps it is a
        // pitch.
        n.lowpassTo = get(s, "to", 0);
        mix.add(n, false);
    } else {
        throw Failure{"unknown effect line '" + op + "'"};
    }
}

std::vector<double> renderEffect(const Recipe& r) {
    Mixer mix;
    for (auto& [no, line] : r.lines) {
        try {
            effectLine(mix, line);
        } catch (Failure& f) {
            throw Failure{"line " + std::to_string(no) + ": " + f.what};
        }
    }
    if (mix.samples().empty()) throw Failure{"no sound lines"};
    mix.normalize(0.8);
    // The floor is relative to full scale, so trimming has to come after normalize() has settled
    // the level.
    mix.trimTail(0.004);
    return mix.samples();
}

// Events are stored in beats and placed only after all lines are read, so a tempo line applies to
// the whole piece wherever it stands, and the last one wins.
std::vector<double> renderMusic(const Recipe& r) {
    double tempo = 100;
    struct Event {
        std::string instrument;
        double volume;
        std::vector<double> freqs;  // empty: rest
        double beat, beats;
    };
    std::vector<Event> events;
    std::map<std::string, double> position;  // label -> beats so far
    for (auto& [no, line] : r.lines) {
        try {
            auto w = words(line);
            if (w[0] == "tempo") {
                if (w.size() != 2) throw Failure{"tempo BPM"};
                tempo = number(w[1], "tempo");
                if (tempo < 30 || tempo > 240) throw Failure{"tempo out of range"};
                continue;
            }
            auto colon = line.find(':');
            if (colon == std::string::npos) throw Failure{"track lines are '<label> <instrument> <volume> : notes'"};
            auto head = words(line.substr(0, colon));
            if (head.size() != 3) throw Failure{"track lines are '<label> <instrument> <volume> : notes'"};
            if (!isKnownInstrument(head[1])) throw Failure{"unknown instrument '" + head[1] + "'"};
            double vol = number(head[2], "volume");
            // A reference into the map: adding beats below moves the label's position, and a later
            // line with the same label carries on from there. Instrument and volume are read from
            // each line, so they may change between lines.
            double& at = position[head[0]];
            for (auto& tok : words(line.substr(colon + 1))) {
                if (tok == "|") continue;  // bar line, for reading
                auto slash = tok.find('/');
                if (slash == std::string::npos) throw Failure{"note '" + tok + "' needs /beats"};
                std::string p = tok.substr(0, slash);
                double beats = number(tok.substr(slash + 1), "beats");
                // Takes the position before it advances: C5/1 E5/0.5 puts C5 at beat 0, E5 at beat
                // 1 and whatever follows at 1.5. A rest moves the position too but leaves freqs
                // empty, so it adds no notes.
                Event e{head[1], vol, {}, at, beats};
                if (p != "R") {
                    if (p == "x") e.freqs = {100};  // drum hit
                    else e.freqs = pitches(p);
                }
                events.push_back(std::move(e));
                at += beats;
            }
        } catch (Failure& f) {
            throw Failure{"line " + std::to_string(no) + ": " + f.what};
        }
    }
    double beatsTotal = 0;
    for (auto& [label, b] : position) beatsTotal = std::max(beatsTotal, b);
    if (beatsTotal <= 0) throw Failure{"no notes"};
    const double beatSec = 60.0 / tempo;
    // At tempo 120 a beat is 0.5 s, so 32 beats last 16 s; at tempo 90 the same 32 beats take
    // about 21.3 s and are refused.
    const double seconds = beatsTotal * beatSec;
    if (seconds >= 20) throw Failure{"a music loop must stay under 20 s"};
    Mixer mix(seconds);
    for (auto& e : events) {
        for (double f : e.freqs) {
            Note n;
            n.instrument = e.instrument;
            n.freq = f;
            n.start = e.beat * beatSec;
            // Releasing at 92% of the length separates repeated notes: one beat at tempo 120 is
            // held for 0.46 s of its 0.5 s.
            n.hold = e.beats * beatSec * 0.92;
            n.volume = e.volume / std::sqrt(static_cast<double>(e.freqs.size()));
            if (e.instrument == "flute") n.vibrato = 0.12;
            mix.add(n, true);  // tails wrap to the start: the loop joins without a seam
        }
    }
    // No trimTail() here: the buffer has to keep its exact length in beats, or the loop would
    // restart early.
    mix.normalize(0.7);
    return mix.samples();
}

// espeak-ng started without a shell; the text is one argument.
bool speak(const std::string& text, const Settings& s, const fs::path& wav) {
    std::vector<std::string> args{"espeak-ng",
                                  "-v", getText(s, "voice", "cmn"),
                                  "-s", getText(s, "speed", "130"),
                                  "-p", getText(s, "pitch", "70"),
                                  "-w", wav.string(), "--", text};
    std::vector<char*> argv;
    // argv points into the strings in args, so args must not change until the spawn is done. The
    // list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptors 1 and 2 go to /dev/null, which keeps the program's own messages out of the build
    // output.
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

// Linear interpolation between neighbouring samples. From 11025 Hz, output 3 falls at input
// position 1.5, halfway between samples 1 and 2. Past the last sample its value is held.
std::vector<double> resample(const std::vector<double>& in, int from) {
    if (from == RATE) return in;
    std::vector<double> out(static_cast<size_t>(static_cast<double>(in.size()) * RATE / from));
    for (size_t i = 0; i < out.size(); ++i) {
        double x = static_cast<double>(i) * from / RATE;
        size_t a = static_cast<size_t>(x);
        double f = x - a;
        double va = a < in.size() ? in[a] : 0, vb = a + 1 < in.size() ? in[a + 1] : va;
        out[i] = va + (vb - va) * f;
    }
    return out;
}

std::vector<double> renderVoice(const Recipe& r, const fs::path& tmpDir, const std::string& name) {
    std::string text;
    Settings s;
    Recipe jingle{"effect", {}};
    Recipe sparkle{"effect", {}};
    for (auto& [no, line] : r.lines) {
        auto w = words(line);
        if (w[0] == "text") text = trim(line.substr(4));
        else if (w[0] == "speech") s = settingsOf(w, 1);
        else if (w[0] == "with") sparkle.lines.push_back({no, trim(line.substr(4))});  // chime under the voice
        else jingle.lines.push_back({no, line});
    }
    if (text.empty()) throw Failure{"a voice needs 'text ...'"};
    // Required even where speech works, so the recipe can also be built on a machine without the
    // speech program.
    if (jingle.lines.empty()) throw Failure{"a voice needs a fallback jingle"};
    fs::path wav = tmpDir / (name + ".speech.wav");
    std::vector<double> speech;
    int rate = 0;
    // The order matters: speak() creates the file that readWav() then loads. Setting the variable
    // to any value, even an empty one, skips speech altogether.
    if (!std::getenv("SOUNDGEN_NO_SPEECH") && speak(text, s, wav) && readWav(wav.string(), speech, rate) &&
        !speech.empty()) {
        std::error_code ec;
        fs::remove(wav, ec);
        Mixer mix;
        for (auto& [no, line] : sparkle.lines) effectLine(mix, line);
        // A reference to the mixer's own buffer, so the resize and the additions below change the
        // mix directly.
        auto& out = mix.samples();
        auto voice = resample(speech, rate);
        // at= on the speech line delays the voice against the chimes: 0.5 s is 11025 samples.
        const size_t offset = static_cast<size_t>(get(s, "at", 0.0) * RATE);
        if (out.size() < voice.size() + offset) out.resize(voice.size() + offset, 0.0);
        double peak = 0;
        for (double v : voice) peak = std::max(peak, std::abs(v));
        // Brings the voice to a peak of 0.9 before it joins the chimes, so their balance doesn't
        // depend on how loud the speech came out. The lower bound avoids dividing by zero when the
        // speech is silent.
        for (size_t i = 0; i < voice.size(); ++i) out[i + offset] += voice[i] / std::max(peak, 1e-6) * 0.9;
        mix.fadeEdges(0.003, 0.03);
        mix.normalize(0.85);
        mix.trimTail(0.004);
        return mix.samples();
    }
    std::cerr << "soundgen: " << name << ": no speech (espeak-ng), using its jingle\n";
    return renderEffect(jingle);
}

}  // namespace

// Returns 2 for wrong usage, 1 if any recipe failed and 0 otherwise; the remaining recipes are
// still tried after a failure.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: soundgen OUT_DIR RECIPE...\n";
        return 2;
    }
    fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        fs::path recipe = argv[i];
        const std::string name = recipe.stem().string();  // "bopkin.s_bg.txt" -> "bopkin.s_bg"
        try {
            Recipe r = parse(recipe.string());
            std::vector<double> samples = r.kind == "music"  ? renderMusic(r)
                                          : r.kind == "voice" ? renderVoice(r, out, name)
                                                              : renderEffect(r);
            // Written under a temporary name in the same directory and then renamed, so a failed
            // write doesn't leave a partial file under the final name.
            fs::path tmp = out / (name + ".wav.tmp");
            if (!writeWav(tmp.string(), samples)) throw Failure{"cannot write " + tmp.string()};
            fs::rename(tmp, out / (name + ".wav"));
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
