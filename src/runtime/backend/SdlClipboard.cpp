/*
 * Passes clipboard text between the program and SDL, copying what SDL returns and then freeing its
 * buffer, which belongs to the caller.
 */
#include "runtime/backend/SdlClipboard.h"

#include <SDL.h>

#include "runtime/Log.h"

namespace rt {

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* clip = SDL_GetClipboardText();
    if (!clip) return {};
    std::string t = clip;
    SDL_free(clip);
    return t;
}

void SdlClipboard::setText(const std::string& utf8) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0) Log::print(std::string("clipboard: cannot set (") + SDL_GetError() + ")");
}

}  // namespace rt
