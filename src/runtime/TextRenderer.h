#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/Geometry.h"
#include "runtime/LeafCache.h"

namespace rt {

class TextField;

// Text fields as textures: the field's laid-out lines rendered with SDL2_ttf at the field's world scale,
// cached by what they show (text, format, box, scale), so an unchanged field costs one copy a frame.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    struct Entry {
        TexturePtr texture;
        Rect local;          // where the texture goes in the field's local space
        std::uint64_t lastUse = 0;
    };
    // nullptr for an empty field or when no font is available.
    const Entry* get(const TextField& field, float worldScale, std::uint64_t frame);
    // Drops textures not used since `frame`.
    void trim(std::uint64_t olderThan);
    std::size_t size() const { return entries_.size(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace rt
