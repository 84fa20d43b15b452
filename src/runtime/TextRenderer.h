#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/Geometry.h"
#include "runtime/LeafCache.h"

namespace rt {

class TextField;
class DisplayObject;

// Text fields as textures: the field's laid-out lines rendered with SDL2_ttf at the field's device scale
// (coarse scale steps while that scale changes from frame to frame, so a growing badge does not render
// every frame), cached by what they show (text, format, box, scale): an unchanged field costs one copy.
// A field remembers its entry while its version, box and scale stay, so the key is not rebuilt per frame.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    struct Entry {
        TexturePtr texture;
        Rect local;          // where the texture goes in the field's local space
        int width = 0, height = 0;  // texture pixels
        std::uint64_t lastUse = 0;
    };
    // nullptr for an empty field or when no font is available.
    const Entry* get(const TextField& field, float worldScale, std::uint64_t frame);
    // Drops textures not used since `frame`.
    void trim(std::uint64_t olderThan);
    std::size_t size() const { return entries_.size(); }
    std::uint64_t renders() const { return renders_; }  // textures made
    std::size_t textureBytes() const;

private:
    std::shared_ptr<Entry> make(const TextField& field, float scale, std::uint64_t frame);
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
    struct Memo {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t version = 0, fonts = 0;  // fonts: FontCache::generation()
        float width = 0, height = 0, scale = 0;
        float seen = -1;  // the world scale asked for last
        bool wrap = false, password = false, multiline = false;
        std::shared_ptr<Entry> entry;
    };
    std::unordered_map<const TextField*, Memo> memo_;
    std::uint64_t renders_ = 0;
};

}  // namespace rt
