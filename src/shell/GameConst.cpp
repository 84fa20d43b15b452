/*
 * Holds the app's changeable settings: two strings fixed at build time that a compiler definition
 * can replace, folder paths derived from one root, and a debug switch read from XML.
 */
#include "shell/GameConst.h"

#include <pugixml.hpp>

#ifndef KV_PRIVATE_KET
#define KV_PRIVATE_KET "gnu_orchard_lamp_sky_738"
#endif
#ifndef KV_TAVREL_KEY
#define KV_TAVREL_KEY "3C7F1D2B9E4A6058C1D3E5F70A2B4C6D"
#endif

namespace shell {

const std::string& GameConst::PRIVATE_KET() {
    static const std::string k = KV_PRIVATE_KET;
    return k;
}

const std::string& GameConst::TAVREL_KEY() {
    static const std::string k = KV_TAVREL_KEY;
    return k;
}

void GameConst::setDIR_ROOT(const std::string& dir) {
    root_ = dir;
    data_ = root_ + "data/";
    que_ = root_ + "que/";
}

void GameConst::readConfig(const pugi::xml_node& root) {
    auto node = root.child("debugMode");
    // The fallback searches the whole tree, so the element may sit at any depth.
    if (!node) node = root.find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "debugMode"; });
    DEBUG_MODE = node && node.attribute("value").as_int(0) != 0;
}

void GameConst::resetDefaults() {
    DEBUG_MODE = false;
    setDIR_ROOT("lib1/");
}

}  // namespace shell
